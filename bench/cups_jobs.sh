#!/usr/bin/env bash
# 100 jobs queued with lp to one VEXZ queue of a private CUPS whose device is a
# simulator: all must print, in order (each label's QR symbol names its job),
# and the time per job is printed. Needs root and cups (as the spooler test).
#
#   bench/cups_jobs.sh [BUILD] [JOBS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$here/../build}" && pwd)
jobs=${2:-100}
. "$here/../tests/cups/cups_env.sh"
why=$(cups_skip_reason)
[ -z "$why" ] || { echo "skipped: $why"; exit 0; }
trap cups_stop EXIT
cups_start
cups_start_sim vexz sim
"$BUILD/tools/lpsdk/lpsdk" cups-add bench "lpsdk://127.0.0.1:$SIM_PORT?language=vexz" --size 2x1in >/dev/null 2>&1
work=$CUPS_ROOT/jobs
mkdir -p "$work"
for i in $(seq 1 "$jobs"); do
    printf '^XA^PW406^LL203^FO20,20^BQN,2,5^FDQA,JOB-%d^FS^XZ\r\n' "$i" >"$work/$i.prn"
    "$BUILD/tools/lpsdk/lpsdk" preview "$work/$i.prn" -o "$work/$i.png" >/dev/null
done
start=$(date +%s.%N)
for i in $(seq 1 "$jobs"); do
    lp -h "$CUPS_SERVER" -d bench -o fit-to-page "$work/$i.png" >/dev/null 2>&1
done
queued=$(date +%s.%N)
for _ in $(seq 1 6000); do
    n=$(ls "$CUPS_ROOT/sim/sim" | grep -c '^job-.*\.png$' || true)
    [ "$n" -ge "$jobs" ] && break
    sleep 0.05
done
end=$(date +%s.%N)
[ "$n" -ge "$jobs" ] || { echo "only $n of $jobs jobs printed"; exit 1; }
for i in $(seq 1 "$jobs"); do
    got=$(zbarimg -q "$CUPS_ROOT/sim/sim/job-$i.png" || true)
    [ "$got" = "QR-Code:JOB-$i" ] || { echo "job $i printed \"$got\": out of order or lost"; exit 1; }
done
awk -v s="$start" -v q="$queued" -v e="$end" -v n="$jobs" 'BEGIN {
    printf "%d jobs printed in order: %.2f s in all (%.2f s to queue), %.0f ms per job\n",
           n, e - s, q - s, (e - s) * 1000 / n }'
