#!/usr/bin/env bash
# Builds and runs the downstream project of this folder against the SDK.
#   run.sh installed  <sdk-build-dir> <work-dir>   install into a prefix, then find_package and pkg-config
#   run.sh subproject <sdk-source-dir> <work-dir>  add_subdirectory of the source tree
set -euo pipefail
mode=$1 from=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
# A file trace path has 63 bytes at most, so the programs are given names
# relative to the work folder, however deep the build folder is.
cd "$work"
jobs=$(nproc 2>/dev/null || echo 2)
case $mode in
installed)
    prefix="$work/prefix"
    cmake --install "$from" --prefix "$prefix" >/dev/null
    cmake -S "$here" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$work/build" -j "$jobs" >/dev/null
    "$work/build/print_label" cmake.prn
    "$work/build/c_linkage" c_linkage.prn
    # The same program through pkg-config, as a Makefile user would build it.
    libdir=$(ls -d "$prefix"/lib*/pkgconfig | head -n1)
    export PKG_CONFIG_PATH="$libdir"
    cc -std=c99 -Wall -Werror "$here/print_label.c" -o "$work/print_label_pc" \
        $(pkg-config --cflags --libs LabelPrinterSDK) -Wl,-rpath,"$(pkg-config --variable=libdir LabelPrinterSDK)"
    "$work/print_label_pc" pkgconfig.prn
    cmp cmake.prn pkgconfig.prn
    ;;
subproject)
    cmake -S "$here" -B "$work/build" -DLPSDK_SOURCE_DIR="$from" >/dev/null
    cmake --build "$work/build" -j "$jobs" >/dev/null
    # A subproject builds the library alone: no tests, benchmarks or examples.
    if [ -e "$work/build/sdk/tests" ] || [ -e "$work/build/sdk/bench" ]; then
        echo "the subproject built its tests or benchmarks" >&2
        exit 1
    fi
    "$work/build/print_label" subproject.prn
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
