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
# The Java block is the example program's body, which a Java test runs: every
# line of it must stand in java/examples/PrintLabel.java.
example="$(dirname "$readme")/java/examples/PrintLabel.java"
awk '/^```java$/ { inside = 1; next } /^```/ && inside { inside = 0; next } inside { print }' \
    "$readme" >"$work/java-block.txt"
while IFS= read -r line; do
    trimmed=$(echo "$line" | sed 's/^[[:space:]]*//')
    [ -z "$trimmed" ] && continue
    if ! grep -qF -- "$trimmed" "$example"; then
        echo "README Java line not in $example: $trimmed"
        exit 1
    fi
done <"$work/java-block.txt"

if [ "$count" -eq 0 ]; then
    echo "no C or C++ blocks found in $readme"
    exit 1
fi
