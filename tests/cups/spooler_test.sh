#!/usr/bin/env bash
# The SDK behind a real CUPS: a private scheduler on a loopback port, one
# queue per language whose device is a simulator of that language, a PNG and
# a one-page PDF printed with lp; each simulator must draw a job whose picture
# holds the same barcodes. Then paper out: the printer state shows in lpstat,
# the job waits, and prints once the paper is back.
#
# Last, the backend run without arguments (as lpinfo -v runs it) lists the
# printer that answers discovery inside a private pair of network namespaces.
#
#   spooler_test.sh BUILD WORK RESPONDER
set -euo pipefail
BUILD=$(cd "$1" && pwd)
WORK=$2
RESPONDER=$3
. "$(dirname "$0")/cups_env.sh"

why=$(cups_skip_reason)
if [ -n "$why" ]; then
    echo "skipped: $why"
    exit 0
fi
trap cups_stop EXIT
fail() {
    echo "FAIL: $*"
    echo "--- what the filters and backends said (cupsd error_log)"
    grep -E '\[Job [0-9]+\] (STATE:|INFO:|WARNING:|ERROR:|PAGE:|waiting|Started|PID |Job completed|Backend)' \
        "$CUPS_ROOT/log/error_log" 2>/dev/null | tail -60 || true
    for log in "$CUPS_ROOT"/sim/*.log; do
        echo "--- $log"
        tail -20 "$log"
    done
    exit 1
}
if ! cups_start >"$BUILD/cups-start.log" 2>&1; then
    echo "skipped: $(cat "$BUILD/cups-start.log")"
    exit 0
fi
rm -rf "$WORK" && mkdir -p "$WORK"

# The test picture: the SDK's own test label, previewed (a QR symbol and a
# Code 128 barcode), and the same picture as a one-page PDF.
# The trace path holds at most 63 bytes: the label is written in the work
# folder under a short relative name, however deep the build folder is.
(cd "$WORK" && "$BUILD/tools/lpsdk/lpsdk" test-label --port-type file label.prn >/dev/null)
"$BUILD/tools/lpsdk/lpsdk" preview "$WORK/label.prn" -o "$WORK/label.png" >/dev/null
expected=$(zbarimg -q "$WORK/label.png" 2>/dev/null | sort)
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
    "$BUILD/tools/lpsdk/lpsdk" cups-add "q-$language" "$uri" --size 4x6in >/dev/null 2>"$WORK/lp.err" ||
        fail "cups-add q-$language: $(cat "$WORK/lp.err")"
    jobs=0
    for file in label.png label.pdf; do
        lp -h "$CUPS_SERVER" -d "q-$language" -o fit-to-page "$WORK/$file" >/dev/null 2>"$WORK/lp.err" ||
            fail "lp $file to q-$language: $(cat "$WORK/lp.err")"
        jobs=$((jobs + 1))
        picture=$(wait_jobs "$language" "$jobs") ||
            fail "$language: the simulator drew no job for $file ($(tail -3 "$CUPS_ROOT/sim/$language.log"))"
        got=$(zbarimg -q "$picture" 2>/dev/null | sort || true)
        [ "$got" = "$expected" ] ||
            fail "$language, $file: the printed label reads \"$got\", not \"$expected\""
        echo "ok: $language $file: $(echo "$got" | tr '\n' ' ')"
    done
done

# Paper out on the VEXZ printer: the state reaches lpstat and the job waits.
cups_sim_control vexz "paper-out on"
lp -h "$CUPS_SERVER" -d q-vexz -o fit-to-page "$WORK/label.png" >/dev/null 2>"$WORK/lp.err" ||
    fail "lp: $(cat "$WORK/lp.err")"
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
got=$(zbarimg -q "$picture" 2>/dev/null | sort || true)
[ "$got" = "$expected" ] || fail "the resumed job reads \"$got\""
for _ in $(seq 1 50); do
    lpstat -h "$CUPS_SERVER" -l -p q-vexz | grep -q 'media-empty' || break
    sleep 0.1
done
lpstat -h "$CUPS_SERVER" -l -p q-vexz | grep -q 'media-empty' && fail "media-empty stayed after the paper came back"
echo "ok: the job printed once the paper was back"

# Discovery: printers found by the SDK are listed as device URIs.
host=lpsdk-cups-h$$ printers=lpsdk-cups-p$$
cleanup_ns() {
    [ -n "${responder_pid:-}" ] && kill "$responder_pid" 2>/dev/null
    ip netns del "$host" 2>/dev/null || true
    ip netns del "$printers" 2>/dev/null || true
}
trap 'cleanup_ns; cups_stop' EXIT
made=yes
for step in "ip netns add $host" "ip netns add $printers" \
    "ip -n $host link add va type veth peer name vb netns $printers" \
    "ip -n $host addr add 10.233.0.1/24 dev va" "ip -n $printers addr add 10.233.0.2/24 dev vb" \
    "ip -n $host link set lo up" "ip -n $printers link set lo up" \
    "ip -n $host link set va up" "ip -n $printers link set vb up" \
    "ip -n $host route add default dev va"; do
    $step >/dev/null 2>&1 || { made=""; break; }
done
if [ -z "$made" ]; then
    echo "skipped part: no private network namespaces here, the listing is not checked"
else
    ip netns exec "$printers" "$RESPONDER" 10.233.0.2 60 >"$WORK/responder.log" 2>&1 &
    responder_pid=$!
    for _ in $(seq 1 200); do grep -q ready "$WORK/responder.log" && break; sleep 0.05; done
    LPSDK_BACKEND_DISCOVERY_MS=1000 timeout 60 ip netns exec "$host" \
        "$BUILD/tools/cups/backend/lpsdk" >"$WORK/devices.txt" 2>"$WORK/devices.err" ||
        fail "the backend's listing failed: $(cat "$WORK/devices.err")"
    grep -q '^network lpsdk "Unknown"' "$WORK/devices.txt" || fail "no scheme line: $(cat "$WORK/devices.txt")"
    grep -q '^network lpsdk://10.233.0.2/?language=vexz "' "$WORK/devices.txt" ||
        fail "the discovered printer is not listed: $(cat "$WORK/devices.txt")"
    echo "ok: the backend lists the discovered printer"
fi
echo "all spooler checks passed"
