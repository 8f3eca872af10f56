#!/usr/bin/env bash
# The lpsdk-sim executable from the outside: its first line, its control
# commands on standard input, a label and a status request over loopback TCP,
# its pseudo-terminal, and refusing bad command lines and non-loopback
# addresses.
#   sim_executable.sh "EMULATOR" path/to/lpsdk-sim WORKDIR
# EMULATOR is the cross build's program runner (empty on a native build).
set -uo pipefail
emulator=$1
sim=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Starts the simulator with the given options: its standard input is a fifo
# written through fd 7, its standard output a file; waits for the first line.
start() {
    rm -f "$work/in" "$work/out" "$work/err"
    mkfifo "$work/in"
    # shellcheck disable=SC2086
    $emulator "$sim" "$@" <"$work/in" >"$work/out" 2>"$work/err" &
    pid=$!
    exec 7>"$work/in"
    for _ in $(seq 1 300); do
        [ -s "$work/out" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    first=$(head -n 1 "$work/out")
}
# Waits until the output holds a line matching the pattern.
wait_for() {
    for _ in $(seq 1 300); do
        grep -qE "$1" "$work/out" && return 0
        sleep 0.1
    done
    return 1
}
stop() {
    echo quit >&7 2>/dev/null
    exec 7>&-
    wait "$pid"
    status=$?
}

# ---- TCP, control commands, a label and a status request
start --language vexz --address 127.0.0.1 --port 0 --no-reply --out "$work/labels"
if [[ ! $first =~ ^lpsdk-sim\ vexz\ listening\ on\ 127\.0\.0\.1:([0-9]+)$ ]]; then
    fail "first line: '$first' ($(cat "$work/err"))"
else
    port=${BASH_REMATCH[1]}
    printf 'state\npaper-out on\nsplit 0\ndelay 0\nbogus\nstate\n' >&7
    wait_for '^error unknown command: bogus$' || fail "no answer to bogus: $(cat "$work/out")"
    # A control line of 10000 bytes is refused once, and no piece of it runs.
    { head -c 10000 /dev/zero | tr '\0' 'x'; printf '\nstate\n'; } >&7
    wait_for '^error command line too long' || fail "no answer to a long line: $(cat "$work/out")"
    [ "$(grep -c '^error command line too long' "$work/out")" -eq 1 ] ||
        fail "a long line was answered more than once: $(cat "$work/out")"
    grep -q '^error unknown command: x' "$work/out" && fail "a piece of a long line ran as a command"
    wait_for 'paper-out=on' || fail "state after paper-out on: $(cat "$work/out")"
    grep -qE '^ok language=vexz paper-out=off .* no-reply=on ' "$work/out" ||
        fail "--no-reply is not in the first state line: $(cat "$work/out")"
    grep -qx 'ok paper-out on' "$work/out" || fail "paper-out answer: $(cat "$work/out")"
    # The first reply is not sent (--no-reply); the second one is, with
    # paper out in the second field of its first line.
    exec 8<>"/dev/tcp/127.0.0.1/$port"
    printf '~HS\r\n' >&8
    sleep 0.5
    printf '~HS\r\n' >&8
    IFS= read -r -t 10 line1 <&8 || fail "no status reply"
    [[ $line1 == $'\x02'030,1,* ]] || fail "status line 1: $(printf '%q' "$line1")"
    printf '^XA^PW200^LL100^FO10,10^GB50,50,2^FS^PQ1,,2^XZ\r\n' >&8
    wait_for '^job 1: 1 label\(s\), 2 copies' || fail "job line: $(cat "$work/out")"
    grep -qx "job 1: 1 label(s), 2 copies -> $work/labels/job-1.png" "$work/out" ||
        fail "job line without its picture: $(cat "$work/out")"
    [ -s "$work/labels/job-1.png" ] || fail "no picture $work/labels/job-1.png"
    # The job line lists every distinct command the picture left out, with its count.
    printf '^XA^QQ1^FO1,1^GB5,5,5^FS^QQ2^YY^XZ\r\n' >&8
    wait_for '^job 2: ' || fail "no second job line: $(cat "$work/out")"
    grep -qE "^job 2: .* -> $work/labels/job-2.png \(not understood: \^QQ \(2\), \^YY \(1\)\)$" \
        "$work/out" || fail "job line without the commands not understood: $(cat "$work/out")"
    exec 8>&-
    wait_for '^disconnected' || fail "no disconnect line: $(cat "$work/out")"
    # A second client after the first one has gone.
    exec 8<>"/dev/tcp/127.0.0.1/$port"
    printf '~WN00@ini,r,PrinterName~\r\n' >&8
    IFS= read -r -t 10 name <&8 || fail "no name reply"
    [[ $name == LPSDK-SIM$'\r' ]] || fail "name reply: $(printf '%q' "$name")"
    exec 8>&-
    stop
    [ "$status" -eq 0 ] || fail "quit exit status $status"
    grep -qx 'ok quit' "$work/out" || fail "no answer to quit"
fi

# ---- The pseudo-terminal
start --language vexz --serial --head-open
if [[ ! $first =~ ^lpsdk-sim\ vexz\ listening\ on\ (/dev/[^ ]+)$ ]]; then
    fail "serial first line: '$first' ($(cat "$work/err"))"
else
    pty=${BASH_REMATCH[1]}
    exec 8<>"$pty"
    printf '~HS\r\n' >&8
    IFS= read -r -t 10 line1 <&8 || fail "no status reply on $pty"
    IFS= read -r -t 10 line2 <&8 || fail "no status line 2 on $pty"
    [[ $line2 == $'\x02'001,0,1,* ]] || fail "head open not in line 2: $(printf '%q' "$line2")"
    exec 8>&-
    stop
    [ "$status" -eq 0 ] || fail "serial quit exit status $status"
fi

# ---- Every fault of the command line is set from the start
start --language=vexz --port 0 --paper-out --head-open --delay 5 --split=3 --no-reply \
    --drop-mid-reply --long-reply --dpi 300
echo state >&7
wait_for '^ok language=' || fail "no state line: $(cat "$work/out")"
grep -qE '^ok language=vexz paper-out=on head-open=on .* delay=5 split=3 no-reply=on drop-mid-reply=on long-reply=on ' \
    "$work/out" || fail "faults of the command line: $(cat "$work/out")"
stop

# ---- Refused command lines: a one-line reason and a non-zero exit
refused() {
    local expect=$1
    shift
    # shellcheck disable=SC2086
    timeout 60 $emulator "$sim" "$@" </dev/null >"$work/out" 2>"$work/err"
    local code=$?
    [ "$code" -eq "$expect" ] || fail "'$*' exit code $code, expected $expect"
    [ ! -s "$work/out" ] || fail "'$*' wrote to standard output: $(cat "$work/out")"
    grep -q '^lpsdk-sim: ' "$work/err" || fail "'$*' gave no reason: $(cat "$work/err")"
}
refused 1 --language vexz --address 192.0.2.1 --port 0
grep -q 'loopback' "$work/err" || fail "non-loopback refusal: $(cat "$work/err")"
refused 1 --language vexz --address 0.0.0.0 --port 0
refused 2 --language vexq
refused 2 --port 0
refused 2 --language vexz --port 70000
refused 2 --language vexz --delay soon
refused 2 --language vexz --dpi 250
refused 2 --language vexz --frobnicate
refused 2 --language vexz --serial=yes
# The help names the resolutions the preview draws at.
timeout 60 $emulator "$sim" --help </dev/null >"$work/out" 2>&1 || fail "--help exit code $?"
grep -qF -- '[--dpi 203|300|600]' "$work/out" || fail "help without the resolutions: $(cat "$work/out")"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all simulator executable checks passed"
