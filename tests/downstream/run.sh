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
    # The licence and the changes are installed with the library.
    for doc in LICENSE CHANGELOG.md; do
        if [ ! -s "$prefix/share/doc/LabelPrinterSDK/$doc" ]; then
            echo "$doc is not installed into share/doc/LabelPrinterSDK" >&2
            exit 1
        fi
    done
    cmake -S "$here" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$work/build" -j "$jobs" >/dev/null
    "$work/build/print_label" cmake.prn
    "$work/build/c_linkage" c_linkage.prn
    "$work/build/zint_first_c" zint_c.prn
    "$work/build/zint_first_cxx" zint_cxx.prn
    cmp zint_c.prn zint_cxx.prn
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
    # A subproject builds the library alone: no tests, benchmarks, examples,
    # programs, jar or static library unless the parent asks.
    for made in tests bench examples tools/lpsdk/lpsdk tools/lpsdk-sim/lpsdk-sim \
        LabelPrinterSDK.jar liblpsdk_static.a; do
        if [ -e "$work/build/sdk/$made" ]; then
            echo "the subproject built $made, which nobody asked for" >&2
            exit 1
        fi
    done
    [ -e "$work/build/sdk/libLabelPrinterSDK.so" ] || { echo "the subproject built no library" >&2; exit 1; }
    # Asked for, the programs and the static library are built.
    cmake -S "$here" -B "$work/build" -DLPSDK_BUILD_TOOLS=ON -DLPSDK_BUILD_STATIC=ON >/dev/null
    cmake --build "$work/build" -j "$jobs" --target lpsdk lpsdk-sim lpsdk_static >/dev/null
    for made in tools/lpsdk/lpsdk tools/lpsdk-sim/lpsdk-sim liblpsdk_static.a; do
        [ -e "$work/build/sdk/$made" ] || { echo "asked for, $made was not built" >&2; exit 1; }
    done
    "$work/build/print_label" subproject.prn
    "$work/build/zint_first_c" zint_c.prn
    "$work/build/zint_first_cxx" zint_cxx.prn
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
