#!/usr/bin/env bash
# The manual pages render without a single groff warning, and lpsdk(1) names
# every command and option that `lpsdk --help` lists, lpsdk-sim(1) every
# option of `lpsdk-sim --help`.
#   check_man_pages.sh MAN-DIR LPSDK LPSDK-SIM [EMULATOR...]
set -uo pipefail
man_dir=$1 lpsdk=$2 sim=$3
shift 3
emu=("$@")
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
for page in lpsdk.1 lpsdk-sim.1; do
    warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z "$man_dir/$page" 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
# The words a page must hold: its program's commands and options, as the
# program's own help lists them (groff writes "-" as "\-").
check_names() {
    local page=$1 help=$2 name
    local text
    text=$(sed 's/\\-/-/g; s/\\f[BIRP]//g' "$man_dir/$page")
    for name in $(grep -oE -- '(^|[ [|])--?[a-z][a-z-]*' <<<"$help" | grep -oE -- '--?[a-z][a-z-]*' | sort -u); do
        grep -qF -- "$name" <<<"$text" || fail "$page does not name the option $name"
    done
}
help=$("${emu[@]}" "$lpsdk" --help) || fail "lpsdk --help failed"
check_names lpsdk.1 "$help"
for command in $(sed -n '/^Commands:/,/^$/p' <<<"$help" | awk 'NR > 1 && /^  [a-z]/ { print $1 }'); do
    grep -qE "^\.B(I|R)? \"?$(sed 's/-/\\\\-/g' <<<"$command")" "$man_dir/lpsdk.1" ||
        fail "lpsdk.1 has no entry for the command $command"
done
sim_help=$("${emu[@]}" "$sim" --help) || fail "lpsdk-sim --help failed"
check_names lpsdk-sim.1 "$sim_help"
if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "manual pages: no warnings, every command and option named"
