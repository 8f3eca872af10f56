#!/usr/bin/env bash
# Compares the dynamic symbols the library defines with the list of what it is
# meant to export. Prints both differences on failure.
set -euo pipefail
lib=$1
list=$2
actual=$(nm -D --defined-only -C "$lib" | awk '{ $1=""; $2=""; sub(/^  /, ""); print }' | sort -u)
expected=$(grep -v '^#' "$list" | sed '/^[[:space:]]*$/d' | sort -u)
if [ "$actual" != "$expected" ]; then
    echo "exported symbols differ from $list"
    echo "--- only in the library:"
    comm -23 <(echo "$actual") <(echo "$expected")
    echo "--- only in the list:"
    comm -13 <(echo "$actual") <(echo "$expected")
    exit 1
fi
echo "$(echo "$expected" | wc -l) exported symbols match"
