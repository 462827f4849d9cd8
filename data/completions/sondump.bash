# bash completion for sondump: its commands, their options, and song files (*.SON in any case).
_sondump() {
    local cur prev words cword
    _init_completion || return

    local commands="report channels arrangement pattern events bytes scan"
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
        --start|--page) return ;;
    esac
    if [[ $cur == -* ]]; then
        local options="--help"
        case $command in
            events) options+=" --hide-noteoff" ;;
            bytes) options+=" --start --page --json --color" ;;
            scan) options+=" --json" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    if [[ $command == scan ]]; then
        _filedir
    else
        _filedir '@(son|SON|[sS][oO][nN])'
    fi
}
complete -F _sondump sondump
