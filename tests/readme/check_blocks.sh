#!/usr/bin/env bash
# Compiles every C and C++ code block of the README (```c as C99, ```cpp as
# C++17) against the public header and the built library, and runs each in an
# empty folder of its own. Any failure to compile or a non-zero exit fails.
set -euo pipefail
readme=$1 include=$2 libdir=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
awk -v dir="$work" '
    /^```(c|cpp)$/ { n++; lang = substr($0, 4); file = dir "/block" n "." lang; inside = 1; next }
    /^```/ && inside { inside = 0; close(file); next }
    inside { print > file }
' "$readme"
count=0
for src in "$work"/block*.c "$work"/block*.cpp; do
    [ -e "$src" ] || continue
    count=$((count + 1))
    name=$(basename "$src")
    run="$work/run-${name%.*}"
    mkdir -p "$run"
    case $src in
    *.c) cc -std=c99 -Wall -Wextra -Werror -I "$include" "$src" -o "$run/prog" \
            -L "$libdir" -lLabelPrinterSDK -Wl,-rpath,"$libdir" ;;
    *.cpp) c++ -std=c++17 -Wall -Wextra -Werror -I "$include" "$src" -o "$run/prog" \
            -L "$libdir" -lLabelPrinterSDK -Wl,-rpath,"$libdir" ;;
    esac
    if ! (cd "$run" && timeout 120 ./prog >"$run/output.txt" 2>&1); then
        echo "README $name failed:"
        cat "$run/output.txt"
        exit 1
    fi
    echo "README $name: compiled and ran"
done
# Every Java block is part of an example program that a Java test runs: its
# lines, in their order, stand in one file of java/examples.
examples="$(dirname "$readme")/java/examples"
awk -v dir="$work" '
    /^```java$/ { n++; file = dir "/java-block" n ".txt"; inside = 1; next }
    /^```/ && inside { inside = 0; close(file); next }
    inside { print > file }
' "$readme"
for block in "$work"/java-block*.txt; do
    [ -e "$block" ] || continue
    found=""
    for example in "$examples"/*.java; do
        if awk '
            function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
            NR == FNR { t = trim($0); if (t != "") line[++n] = t; next }
            { t = trim($0); if (t == "") next
              while (++i <= n && line[i] != t) {}
              if (i > n) { missing = 1; exit } }
            END { exit missing }
        ' "$example" "$block"; then
            found=$example
            break
        fi
    done
    if [ -z "$found" ]; then
        echo "README $(basename "$block" .txt) is not, line by line and in order, part of a program in $examples:"
        cat "$block"
        exit 1
    fi
    echo "README $(basename "$block" .txt): part of $(basename "$found")"
done

if [ "$count" -eq 0 ]; then
    echo "no C or C++ blocks found in $readme"
    exit 1
fi
