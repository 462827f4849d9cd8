# fish completion for sondump: its commands, their options, and song files.
set -l commands report channels arrangement pattern events bytes midi where fields scan
complete -c sondump -f
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a report -d 'the load report'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a channels -d 'the channel-instrument table'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a arrangement -d 'the arrangement rows'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a pattern -d 'the pattern view of a row'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a events -d 'the event list of a track'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a bytes -d 'the byte map of a kilobyte'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a midi -d 'a track or a pattern as a MIDI file'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a where -d 'the field that holds a position'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a fields -d 'the field of every position'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a scan -d 'which song files open'
complete -c sondump -n "__fish_seen_subcommand_from $commands" -F
complete -c sondump -n "__fish_seen_subcommand_from $commands" -s h -l help -d 'show help'
complete -c sondump -n "__fish_seen_subcommand_from report channels arrangement pattern events" -l text -x -a 'auto utf8 raw' -d 'how song text is written'
complete -c sondump -n "__fish_seen_subcommand_from events" -l hide-noteoff -d 'leave out the NoteOff rows'
complete -c sondump -n "__fish_seen_subcommand_from bytes" -l start -x -d 'first position'
complete -c sondump -n "__fish_seen_subcommand_from bytes" -l page -x -d 'page'
complete -c sondump -n "__fish_seen_subcommand_from bytes fields scan" -l json -d 'JSON output'
complete -c sondump -n "__fish_seen_subcommand_from bytes" -l color -x -a 'auto always never' -d 'colour the map'
complete -c sondump -n "__fish_seen_subcommand_from midi" -l entry -x -d 'the arrangement row whose pattern to export'
complete -c sondump -n "__fish_seen_subcommand_from midi" -s o -l output -r -d 'the MIDI file, or - for stdout'
complete -c sondump -n "__fish_seen_subcommand_from midi" -l tempo -x -d 'beats a minute, 3.5763 to 60000000'
