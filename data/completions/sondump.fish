# fish completion for sondump: its commands, their options, and song files.
set -l commands report channels arrangement pattern events bytes scan
complete -c sondump -f
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a report -d 'the load report'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a channels -d 'the channel-instrument table'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a arrangement -d 'the arrangement rows'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a pattern -d 'the pattern view of a row'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a events -d 'the event list of a track'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a bytes -d 'the byte map of a kilobyte'
complete -c sondump -n "not __fish_seen_subcommand_from $commands" -a scan -d 'which song files open'
complete -c sondump -n "__fish_seen_subcommand_from $commands" -F
complete -c sondump -n "__fish_seen_subcommand_from events" -l hide-noteoff -d 'leave out the NoteOff rows'
complete -c sondump -n "__fish_seen_subcommand_from bytes" -l start -x -d 'first position'
complete -c sondump -n "__fish_seen_subcommand_from bytes" -l page -x -d 'page'
complete -c sondump -n "__fish_seen_subcommand_from bytes scan" -l json -d 'JSON output'
complete -c sondump -n "__fish_seen_subcommand_from bytes" -l color -x -a 'auto always never' -d 'colour the map'
