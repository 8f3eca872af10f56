# bash completion for lpsdk-sim: options and their values.
_lpsdk_sim() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=""
    [ "$COMP_CWORD" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $prev in
    --language) mapfile -t COMPREPLY < <(compgen -W "vexz vexe vexc vext vexa" -- "$cur"); return ;;
    --dpi) mapfile -t COMPREPLY < <(compgen -W "203 300 600" -- "$cur"); return ;;
    --out) mapfile -t COMPREPLY < <(compgen -d -- "$cur"); return ;;
    --address | --port | --delay | --split | --name) COMPREPLY=(); return ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "--language --address --port --serial --allow-remote --out
        --dpi --name --paper-out --head-open --delay --split --no-reply --drop-mid-reply
        --long-reply -h --help --version" -- "$cur")
}
complete -o filenames -F _lpsdk_sim lpsdk-sim
