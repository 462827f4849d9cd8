# bash completion for sondump: its commands, their options, and song files (*.SON in any case).
_sondump() {
    local cur prev words cword
    _init_completion || return

    local commands="report channels arrangement pattern events bytes midi notes roll render find check diff where fields scan export catalog"
    local command="" word
    for word in "${words[@]:1:cword-1}"; do
        case " $commands " in *" $word "*) command=$word; break ;; esac
    done

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    case $prev in
        --color) COMPREPLY=($(compgen -W "auto always never" -- "$cur")); return ;;
        --text) COMPREPLY=($(compgen -W "auto utf8 raw" -- "$cur")); return ;;
        -o|--output)
            case $command in
                roll) _filedir '@(svg|SVG)' ;;
                render) _filedir '@(wav|WAV)' ;;
                export) _filedir -d ;;
                *) _filedir '@(mid|MID)' ;;
            esac
            return ;;
        --soundfont) _filedir '@(sf2|SF2)'; return ;;
        --start|--page|--length|--entry|--tempo|--beat-width|--key-height|--rate|--gain|--max-length) return ;;
    esac
    if [[ $cur == -* ]]; then
        local options="-h --help"
        case $command in
            report) options+=" --text" ;;
            channels) options+=" --text" ;;
            arrangement) options+=" --text" ;;
            pattern) options+=" --text" ;;
            events) options+=" --text --hide-noteoff" ;;
            bytes) options+=" --start --page --all --length --hex --unchecked --json --color" ;;
            midi) options+=" --entry --song -o --output --tempo --in-place --as-stored" ;;
            notes) options+=" --entry --song --json --as-stored" ;;
            roll) options+=" --entry --song -o --output --beat-width --key-height --in-place --as-stored" ;;
            render) options+=" --entry --song -o --output --soundfont --tempo --rate --gain --max-length --in-place --as-stored" ;;
            where) options+=" --unchecked" ;;
            fields) options+=" --json --unchecked" ;;
            check) options+=" --json" ;;
            find) options+=" --hex --json" ;;
            diff) options+=" --json" ;;
            scan) options+=" --json" ;;
            export) options+=" -o --output --force --midi --wav --svg --patterns --soundfont --rate --gain --max-length" ;;
            catalog) options+=" --json --csv --duplicates" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    if [[ $command == scan || $command == export || $command == catalog ]]; then
        _filedir
    else
        _filedir '@(son|SON|[sS][oO][nN])'
    fi
}
complete -F _sondump sondump
