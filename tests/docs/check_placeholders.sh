#!/usr/bin/env bash
# No configuration placeholder (@NAME@) survives in a document the project
# ships (the Markdown files, LICENSE, docs/ but for its *.in templates) or in
# any text file `cmake --install` puts into a prefix.
#   check_placeholders.sh SOURCE-DIR BUILD-DIR WORK-DIR
set -euo pipefail
source=$1 build=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
# A placeholder stands alone: "A@B@", a list of names, is not one.
pattern='(^|[^A-Za-z0-9_])@[A-Za-z_][A-Za-z0-9_]*@'
found=0
# CMake's package helper names its own placeholder in a comment it writes.
generated='Expanded from @PACKAGE_INIT@ by configure_package_config_file'
report() {
    local hits
    hits=$(grep -rnIHE "$pattern" "$1" 2>/dev/null | grep -vF "$generated" || true)
    [ -z "$hits" ] && return 0
    echo "FAIL: a placeholder survives: ${hits//"$2"\//}" | head -5
    found=1
}
report "$work/prefix" "$work/prefix"
while IFS= read -r -d '' file; do
    report "$file" "$source"
done < <(find "$source" -path "$source/build*" -prune -o -path "$source/.git" -prune -o \
    \( -name '*.md' -o -name LICENSE -o -path "$source/docs/*" \) -type f ! -name '*.in' -print0)
[ "$found" -eq 0 ] || exit 1
echo "no placeholder in the installed tree ($(find "$work/prefix" -type f | wc -l) files) or the shipped documents"
