#!/usr/bin/env bash
# The bash completion of lpsdk and lpsdk-sim: what a Tab offers after each
# command line of the table.
#   check_completion.sh COMPLETION-DIR
set -uo pipefail
dir=$1
# shellcheck disable=SC1091
source "$dir/lpsdk.bash" && source "$dir/lpsdk-sim.bash" || { echo "FAIL: cannot load the completion"; exit 1; }
failures=0
# function|words before the cursor, the last one being completed|what it offers
while IFS='|' read -r function line want; do
    [ -z "$function" ] && continue
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    "$function"
    got="${COMPREPLY[*]}"
    if [ "$got" != "$want" ]; then
        echo "FAIL: '$line<Tab>' offers '$got', expected '$want'"
        failures=$((failures + 1))
    fi
done <<'TABLE'
_lpsdk|lpsdk st|status
_lpsdk|lpsdk d|discover doctor
_lpsdk|lpsdk --language |vexz vexe vexc vext vexa
_lpsdk|lpsdk --port-type s|serial
_lpsdk|lpsdk print --method d|diffusion dither
_lpsdk|lpsdk --dpi |203 300 600
_lpsdk|lpsdk --json --language vexc i|info
_lpsdk|lpsdk help te|test-label
_lpsdk|lpsdk --qu|--quiet
_lpsdk|lpsdk status 127.0.0.1 |
_lpsdk|lpsdk --timeout |
_lpsdk_sim|lpsdk-sim --l|--language --long-reply
_lpsdk_sim|lpsdk-sim --language |vexz vexe vexc vext vexa
_lpsdk_sim|lpsdk-sim --language vexa --v|--version
_lpsdk_sim|lpsdk-sim --dpi 3|300
TABLE
if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "bash completion: every line offers what it should"
