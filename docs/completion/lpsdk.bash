# bash completion for lpsdk: commands, options and their values, and file
# names where a command takes a file.
_lpsdk() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=""
    [ "$COMP_CWORD" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commands="discover status info print test-label preview files doctor ppd cups-add help"
    local options="--language --port-type --timeout --method --threshold --copies -o --output
        --dpi --size -q --quiet --verbose --json -h --help --version"
    case $prev in
    --language) mapfile -t COMPREPLY < <(compgen -W "vexz vexe vexc vext vexa" -- "$cur"); return ;;
    --port-type) mapfile -t COMPREPLY < <(compgen -W "net serial usb bluetooth file" -- "$cur"); return ;;
    --method) mapfile -t COMPREPLY < <(compgen -W "otsu threshold diffusion dither" -- "$cur"); return ;;
    --dpi) mapfile -t COMPREPLY < <(compgen -W "203 300 600" -- "$cur"); return ;;
    -o | --output) mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return ;;
    --timeout | --threshold | --copies | --size) COMPREPLY=(); return ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    # The command is the first word that is neither an option nor a value.
    local i command="" words=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        --language | --port-type | --timeout | --method | --threshold | --copies | -o | --output | --dpi | --size) ((i++)) ;;
        -*) ;;
        *) if [ -z "$command" ]; then command=${COMP_WORDS[i]}; else ((words++)); fi ;;
        esac
    done
    case $command in
    "") mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur") ;;
    help) [ "$words" -eq 0 ] && mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur") ;;
    preview) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
    print) [ "$words" -eq 1 ] && mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
    *) COMPREPLY=() ;;
    esac
}
complete -o filenames -F _lpsdk lpsdk
