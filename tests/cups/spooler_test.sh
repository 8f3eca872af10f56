#!/usr/bin/env bash
# The SDK behind a real CUPS: a private scheduler on a loopback port, one
# queue per language whose device is a simulator of that language, a PNG and
# a one-page PDF printed with lp; each simulator must draw a job whose picture
# holds the same barcodes. Then paper out: the printer state shows in lpstat,
# the job waits, and prints once the paper is back.
#
#   spooler_test.sh BUILD WORK
set -euo pipefail
BUILD=$(cd "$1" && pwd)
WORK=$2
. "$(dirname "$0")/cups_env.sh"

why=$(cups_skip_reason)
if [ -n "$why" ]; then
    echo "skipped: $why"
    exit 0
fi
trap cups_stop EXIT
fail() {
    echo "FAIL: $*"
    echo "--- cupsd error_log (tail)"
    tail -40 "$CUPS_ROOT/log/error_log" 2>/dev/null || true
    exit 1
}
if ! cups_start >"$BUILD/cups-start.log" 2>&1; then
    echo "skipped: $(cat "$BUILD/cups-start.log")"
    exit 0
fi
rm -rf "$WORK" && mkdir -p "$WORK"

# The test picture: the SDK's own test label, previewed (a QR symbol and a
# Code 128 barcode), and the same picture as a one-page PDF.
"$BUILD/tools/lpsdk/lpsdk" test-label --port-type file "$WORK/label.prn" >/dev/null
"$BUILD/tools/lpsdk/lpsdk" preview "$WORK/label.prn" -o "$WORK/label.png" >/dev/null
expected=$(zbarimg -q "$WORK/label.png" | sort)
[ -n "$expected" ] || fail "the test picture holds no readable barcode"
PPD= /usr/lib/cups/filter/imagetopdf 1 test test 1 "" "$WORK/label.png" >"$WORK/label.pdf" 2>/dev/null
head -c 5 "$WORK/label.pdf" | grep -q '%PDF' || fail "imagetopdf made no PDF"

# Waits until simulator $1 has drawn $2 jobs; prints the newest picture.
wait_jobs() {
    local name=$1 count=$2 dir=$CUPS_ROOT/sim/$1
    for _ in $(seq 1 600); do
        local n
        n=$(ls "$dir" 2>/dev/null | grep -c '^job-.*\.png$' || true)
        if [ "$n" -ge "$count" ]; then
            sleep 0.2
            ls -t "$dir"/job-*.png | head -1
            return 0
        fi
        sleep 0.1
    done
    return 1
}

for language in vexz vexe vexc vext vexa; do
    cups_start_sim "$language" "$language" || fail "simulator $language"
    uri="lpsdk://127.0.0.1:$SIM_PORT?language=$language"
    "$BUILD/tools/lpsdk/lpsdk" cups-add "q-$language" "$uri" --size 4x6in >/dev/null ||
        fail "cups-add q-$language"
    jobs=0
    for file in label.png label.pdf; do
        lp -h "$CUPS_SERVER" -d "q-$language" -o fit-to-page "$WORK/$file" >/dev/null ||
            fail "lp $file to q-$language"
        jobs=$((jobs + 1))
        picture=$(wait_jobs "$language" "$jobs") ||
            fail "$language: the simulator drew no job for $file ($(tail -3 "$CUPS_ROOT/sim/$language.log"))"
        got=$(zbarimg -q "$picture" | sort || true)
        [ "$got" = "$expected" ] ||
            fail "$language, $file: the printed label reads \"$got\", not \"$expected\""
        echo "ok: $language $file: $(echo "$got" | tr '\n' ' ')"
    done
done

# Paper out on the VEXZ printer: the state reaches lpstat and the job waits.
cups_sim_control vexz "paper-out on"
lp -h "$CUPS_SERVER" -d q-vexz -o fit-to-page "$WORK/label.png" >/dev/null
shown=""
for _ in $(seq 1 100); do
    if lpstat -h "$CUPS_SERVER" -l -p q-vexz | grep -q 'media-empty'; then
        shown=yes
        break
    fi
    sleep 0.1
done
[ -n "$shown" ] || fail "paper out did not show in lpstat: $(lpstat -h "$CUPS_SERVER" -l -p q-vexz)"
sleep 1
n=$(ls "$CUPS_ROOT/sim/vexz" | grep -c '^job-.*\.png$' || true)
[ "$n" -eq 2 ] || fail "a job printed while the paper was out"
lpstat -h "$CUPS_SERVER" -o q-vexz | grep -q q-vexz || fail "the waiting job left the queue"
echo "ok: paper out shows as media-empty in lpstat and the job waits"
cups_sim_control vexz "paper-out off"
picture=$(wait_jobs vexz 3) || fail "the job did not print after the paper came back"
got=$(zbarimg -q "$picture" | sort || true)
[ "$got" = "$expected" ] || fail "the resumed job reads \"$got\""
for _ in $(seq 1 50); do
    lpstat -h "$CUPS_SERVER" -l -p q-vexz | grep -q 'media-empty' || break
    sleep 0.1
done
lpstat -h "$CUPS_SERVER" -l -p q-vexz | grep -q 'media-empty' && fail "media-empty stayed after the paper came back"
echo "ok: the job printed once the paper was back"
echo "all spooler checks passed"
