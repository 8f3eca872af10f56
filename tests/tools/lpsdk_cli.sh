#!/usr/bin/env bash
# The lpsdk tool driven as a user drives it: against the lpsdk-sim simulator
# on a loopback address, on a pseudo-terminal, inside a private network
# namespace pair for discovery, and with bad input.
#
#   lpsdk_cli.sh CASE WORK SOURCE LPSDK SIM RESPONDER [EMULATOR...]
#
# CASE: bad-input | sim-LANGUAGE | serial | other-port | conventions | discover |
# readme. Every program of the build is started through EMULATOR (empty on a
# native build). A printer
# address is 127.X.Y.N with X.Y from this shell's process id, so that suites
# running at once on one machine do not meet; port 9100, the library's
# default, except where the test is a printer on another port.
set -uo pipefail
case_name=$1 work=$2 source=$3 lpsdk=$4 sim=$5 responder=$6
shift 6
emu=("$@")

rm -rf "$work" && mkdir -p "$work"
cd "$work" || exit 1
failures=0
ip_base="127.$((($$ >> 8) & 255)).$(($$ & 255))"

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run EXIT ARGS...: runs lpsdk with ARGS (bounded by a hang guard far above
# any time-out the tool uses) and checks its exit code. The output is in
# out.txt and err.txt. A failing run must say why in exactly one line that
# starts "lpsdk: " and holds no trace of a crash.
run() {
    local want=$1
    shift
    timeout 60 "${emu[@]}" "$lpsdk" "$@" <"${stdin_file:-/dev/null}" >out.txt 2>err.txt
    local got=$?
    if [ "$got" -eq 124 ]; then
        fail "lpsdk $* hung (stopped after 60 s)"
        return 1
    fi
    if [ "$got" -ne "$want" ]; then
        fail "lpsdk $* exited $got, expected $want; stdout: $(head -c 600 out.txt); stderr: $(head -c 600 err.txt)"
        return 1
    fi
    if [ "$want" -ne 0 ] && [ "$want" -ne 6 ]; then
        local lines
        lines=$(wc -l <err.txt)
        if [ "$lines" -ne 1 ] || ! grep -q '^lpsdk: ' err.txt; then
            fail "lpsdk $* should explain its failure in one 'lpsdk: ' line, wrote: $(cat err.txt)"
            return 1
        fi
    fi
    if grep -qiE 'terminate called|what\(\)|Segmentation|Aborted|AddressSanitizer|runtime error' err.txt; then
        fail "lpsdk $* crashed: $(cat err.txt)"
        return 1
    fi
    return 0
}

# expect FILE PATTERN: the output file holds the extended regular expression.
expect() {
    if ! grep -qE -- "$2" "$1"; then
        fail "expected /$2/ in $1 of the last run, got: $(head -c 800 "$1")"
    fi
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$case_name: $failures failure(s)"
        exit 1
    fi
    echo "$case_name: all checks passed"
    exit 0
}

# ---- the simulator --------------------------------------------------------
sim_pid=""
answers=0
# launch_sim LANGUAGE ARGS...: starts the simulator with its control input on
# descriptor 3 and waits for its first line; false when it did not start.
launch_sim() {
    local language=$1
    shift
    rm -f sim.in sim.log
    mkfifo sim.in
    "${emu[@]}" "$sim" --language "$language" --out "$work/labels" "$@" <sim.in >sim.log 2>sim.err &
    sim_pid=$!
    exec 3>sim.in
    answers=0
    wait_lines 'listening on' 1
}
# start_sim LANGUAGE ARGS...: the same, and a simulator that did not start
# ends the test.
start_sim() {
    if ! launch_sim "$@"; then
        echo "the simulator did not start: $(cat sim.log sim.err)"
        exit 1
    fi
}
stop_sim() {
    [ -n "$sim_pid" ] || return 0
    echo quit >&3 2>/dev/null
    exec 3>&-
    for _ in $(seq 1 100); do
        kill -0 "$sim_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$sim_pid" 2>/dev/null
    wait "$sim_pid" 2>/dev/null
    sim_pid=""
}
trap stop_sim EXIT

# wait_lines PATTERN COUNT: waits (at most 30 s) until the simulator's log
# holds COUNT lines matching PATTERN.
wait_lines() {
    for _ in $(seq 1 600); do
        [ "$(grep -cE -- "$1" sim.log 2>/dev/null)" -ge "$2" ] && return 0
        sleep 0.05
    done
    return 1
}

# control COMMAND: one control command, answered by one "ok" line.
control() {
    echo "$1" >&3
    answers=$((answers + 1))
    if ! wait_lines '^(ok|error)' "$answers"; then
        fail "the simulator did not answer the control command '$1'"
    elif [ "$(grep -E '^(ok|error)' sim.log | sed -n "${answers}p" | cut -c1-2)" != "ok" ]; then
        fail "the simulator refused '$1': $(grep -E '^(ok|error)' sim.log | sed -n "${answers}p")"
    fi
}

# A label of the language as the library writes it, composed by lpsdk itself
# through the file trace (a VEXC printer is asked for its media first: the
# input file answers 2, labels with gaps).
label_file() {
    local language=$1 out=$2
    printf '\002' >media.in
    run 0 test-label --language "$language" --port-type file "$out|media.in" ||
        fail "cannot compose a $language label through the file trace"
}

# noise_bmp FILE: a 1600 x 1600 8-bit BMP of noise (2.5 MB), which no
# compression shrinks.
noise_bmp() {
    python3 -c 'import os, struct, sys
w = h = 1600
palette = b"".join(bytes([i, i, i, 0]) for i in range(256))
pixels = os.urandom(w * h)
start = 14 + 40 + len(palette)
header = b"BM" + struct.pack("<IHHI", start + len(pixels), 0, 0, start)
header += struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
open(sys.argv[1], "wb").write(header + palette + pixels)' "$1"
}

sim_case() {
    local lang=$1 address=$2
    start_sim "$lang" --address "$address" --port 9100
    expect sim.log "^lpsdk-sim $lang listening on $address:9100\$"
    local opts=(--language "$lang")

    # Every command against a healthy printer.
    run 0 status "${opts[@]}" "$address" && expect out.txt "^$address:9100 \($lang\): ready"
    run 0 status --json "${opts[@]}" "$address" && expect out.txt '"ready":true'
    # --verbose: the library's own log on standard error, the output unchanged.
    run 0 status --verbose "${opts[@]}" "$address" && expect err.txt 'GetPrinterStatus' &&
        expect out.txt "^$address:9100 \($lang\): ready"
    run 0 info "${opts[@]}" "$address" && expect out.txt '^name +[^ ]'
    run 0 info --json "${opts[@]}" "$address" && expect out.txt '"name":"[^"]+"'
    run 0 files "${opts[@]}" "$address" && expect out.txt '^memory +[a-z]+_free [0-9]+ bytes'
    run 0 files --json "${opts[@]}" "$address" && expect out.txt '"images":'
    run 0 doctor "${opts[@]}" "$address" && expect out.txt '^No problem found\.'
    run 0 doctor --json "${opts[@]}" "$address" && expect out.txt '"ok":true'

    local jobs=0
    printf 'not a label\n' >plain.txt
    label_file "$lang" label.prn
    run 0 print "${opts[@]}" "$address" label.prn && expect out.txt "^sent [0-9]+ bytes"
    jobs=$((jobs + 1))
    wait_lines '^job ' "$jobs" || fail "the simulator logged no job for the command file"
    run 0 print "${opts[@]}" --method dither "$address" "$source/examples/logo.png" &&
        expect out.txt '^printed .*logo\.png \([0-9]+x[0-9]+ dots'
    jobs=$((jobs + 1))
    wait_lines '^job ' "$jobs" || fail "the simulator logged no job for the image"
    run 0 test-label "${opts[@]}" "$address" && expect out.txt '^printed a test label'
    jobs=$((jobs + 1))
    wait_lines '^job ' "$jobs" || fail "the simulator logged no job for the test label"
    # A large image: its conversion, then its transfer, each on standard error.
    noise_bmp noise.bmp
    if run 0 print "${opts[@]}" "$address" noise.bmp; then
        jobs=$((jobs + 1))
        expect err.txt '^lpsdk: converting noise\.bmp \(1600x1600 dots, [0-9]+ bytes\)$'
        expect err.txt '^lpsdk: converted noise\.bmp in [0-9]+ ms: [0-9]+ bytes of commands$'
        expect err.txt '^lpsdk: sent ([0-9]+) of \1 bytes \(100%\)$'
        [ "$(grep -c '^lpsdk: sent ' err.txt)" -ge 4 ] || fail "too few progress lines: $(cat err.txt)"
        wait_lines '^job ' "$jobs" || fail "the simulator logged no job for the large image"
    fi
    # A large command file (the label, then 300 KiB of blank lines): its
    # progress on standard error while it goes.
    { cat label.prn; head -c 307200 /dev/zero | tr '\0' '\n'; } >large.prn
    if run 0 print "${opts[@]}" "$address" large.prn; then
        expect err.txt '^lpsdk: sent 3[0-9]+ of 3[0-9]+ bytes \(100%\)$'
        [ "$(grep -c '^lpsdk: sent ' err.txt)" -ge 4 ] || fail "too few progress lines: $(cat err.txt)"
    fi
    run 0 status "${opts[@]}" "$address"

    # preview renders the command file without a printer, in the languages
    # whose interpreter this tree has (LPSDK_CLI_PREVIEW_LANGUAGES).
    if [[ " ${LPSDK_CLI_PREVIEW_LANGUAGES:-} " == *" $lang "* ]]; then
        run 0 preview "${opts[@]}" label.prn -o label.png && expect out.txt '^1 label\(s\), 1 page\(s\) -> label.png$'
        [ "$(head -c 4 label.png | od -An -c | tr -d ' ')" = "211PNG" ] || fail "preview wrote no PNG picture"
        run 0 preview --json --dpi 300 "${opts[@]}" label.prn -o label300.png && expect out.txt '"pages":1'
        run 3 preview "${opts[@]}" plain.txt -o plain.png && expect err.txt 'prints no label'
        if [ "$lang" = vexz ]; then
            # Every distinct command not understood, with its count.
            printf '^XA^QQ1^FO1,1^GB5,5,5^FS^QQ2^YY^XZ' >odd.prn
            run 0 preview "${opts[@]}" odd.prn -o odd.png &&
                expect out.txt '^not understood: \^QQ \(2\), \^YY \(1\)$'
        fi
        [ -e plain.png ] && fail "a failed preview left a picture behind"
        # An output path that is not a regular file is refused and left as it is.
        mkdir -p taken.png
        run 3 preview "${opts[@]}" label.prn -o taken.png && expect err.txt 'taken.png exists and is not a regular file'
        [ -d taken.png ] || fail "a refused preview removed the folder at its output path"
    else
        echo "note: no $lang preview interpreter in this tree: preview not checked"
    fi

    # Faults: each is reported, and the printer is fine again once it ends.
    control "paper-out on"
    run 6 status "${opts[@]}" "$address" && expect out.txt 'not ready.*paper out'
    run 6 doctor "${opts[@]}" "$address" && expect out.txt 'problem +The printer is out of labels'
    control "paper-out off"
    control "head-open on"
    run 6 status --json "${opts[@]}" "$address" && expect out.txt '"head_open":true'
    run 6 doctor "${opts[@]}" "$address" && expect out.txt 'The print head is open'
    control "head-open off"
    run 0 status "${opts[@]}" "$address"

    control "delay 1500"
    run 5 status --timeout 300 "${opts[@]}" "$address" && expect err.txt 'no status from'
    run 5 doctor --timeout 300 "${opts[@]}" "$address" &&
        expect out.txt 'gave no whole answer to the status request within 300 ms'
    control "delay 0"
    control "split 3"
    run 0 status "${opts[@]}" "$address"
    run 0 info "${opts[@]}" "$address"
    control "split 0"
    # One reply spoilt once. VEXE reads its status digits before the cut and
    # still answers; VEXA asks again after a reply that brought nothing or
    # too much, and gets the next one whole. Every other case is a question
    # left unanswered.
    local fault want faults=0
    for fault in no-reply drop-mid-reply long-reply; do
        case "$lang/$fault" in
        vexe/drop-mid-reply | vexa/no-reply | vexa/long-reply) want=0 ;;
        *) want=5 ;;
        esac
        control "$fault"
        faults=$((faults + 1))
        run "$want" status --timeout 500 "${opts[@]}" "$address" &&
            if [ "$want" -eq 5 ]; then expect err.txt '^lpsdk: no status from'; fi
        wait_lines '^fault: ' "$faults" || fail "the simulator did not apply $fault"
        run 0 status "${opts[@]}" "$address" || fail "the printer did not recover after $fault"
    done
    # A question left unanswered: info says which, stops asking, and fails.
    if [ "$lang" != vexa ]; then
        control "no-reply"
        run 5 info --timeout 500 "${opts[@]}" "$address" &&
            expect out.txt 'no answer: Communication error' &&
            expect out.txt 'not asked: the printer did not answer an earlier question'
    fi
    stop_sim
    # Nobody listens any more: a one-line refusal, no hang.
    run 4 status "${opts[@]}" "$address" && expect err.txt "^lpsdk: cannot connect to $address:9100"
}

bad_input() {
    local nobody="$ip_base.250"
    printf 'not an image\n' >plain.txt
    printf '\211PNG\r\n\032\n' >truncated.png
    # exit  arguments                                 what the message says
    while IFS='|' read -r want args message; do
        [ -z "$want" ] && continue
        # shellcheck disable=SC2086
        run "$want" $args && expect err.txt "$message"
    done <<EOF
2||no command given
2|frobnicate 127.0.0.1|unknown command "frobnicate"
2|status --frob 127.0.0.1|unknown option "--frob"
2|status|usage: lpsdk status ADDRESS
2|print 127.0.0.1|usage: lpsdk print ADDRESS FILE
2|status 127.0.0.1 extra|usage: lpsdk status ADDRESS
2|status --timeout soon 127.0.0.1|--timeout needs a number
2|status --timeout 0 127.0.0.1|--timeout needs a number
2|status --language vexq 127.0.0.1|unknown language "vexq"
2|status --port-type pigeon 127.0.0.1|unknown port type "pigeon"
2|print --method blur 127.0.0.1 plain.txt|unknown method "blur"
2|print --threshold 300 127.0.0.1 plain.txt|--threshold needs a gray level
2|status --json=yes 127.0.0.1|--json takes no value
2|status 127.0.0.1:http|the port in "127.0.0.1:http" is not a number
2|status [::1|lacks its closing
2|status :9100|names no host
2|preview plain.txt|preview needs the picture to write
2|preview --dpi 250 plain.txt -o x.png|--dpi needs a resolution of 203, 300 or 600 \(see
2|preview --dpi 99999999999 plain.txt -o x.png|--dpi needs a resolution of 203, 300 or 600 \(see
2|discover --port-type serial|serial lines and trace files cannot be discovered
7|discover --port-type usb --timeout 200|discovery over usb is not available here
3|print 127.0.0.1 missing.prn|cannot read "missing.prn"
3|print 127.0.0.1 truncated.png|looks like an image but its size cannot be read
3|preview missing.prn -o x.png|cannot read "missing.prn"
4|status $nobody|cannot connect to $nobody:9100: .*refused
4|status $nobody:9101|cannot connect to $nobody:9101: .*refused
4|info $nobody|cannot connect to $nobody:9100
4|files $nobody|cannot connect to $nobody:9100
4|test-label $nobody|cannot connect to $nobody:9100
4|print $nobody plain.txt|cannot connect to $nobody:9100
4|status /dev/lpsdk-no-such-port|cannot connect to /dev/lpsdk-no-such-port
4|status --port-type usb lpsdk-none|USB and Bluetooth printers are reached through the SDK's Java layer
EOF
    # The check of a printer that is not there says what to look at.
    run 4 doctor "$nobody" && expect out.txt "problem +Nothing accepts connections at $nobody:9100"
    run 4 doctor --json "$nobody" && expect out.txt '"ok":false'
    run 0 --help && expect out.txt '^Exit codes:' && expect out.txt ' 203 \(default\), 300 or 600 dpi$'
    run 0 help preview && expect out.txt '--dpi 203\|300\|600;'
}

serial_case() {
    start_sim vext --serial
    local path
    path=$(sed -n 's/^lpsdk-sim vext listening on \(\/.*\)$/\1/p' sim.log)
    [ -n "$path" ] || { fail "the simulator printed no pseudo-terminal: $(cat sim.log)"; return; }
    run 0 status --language vext "$path" && expect out.txt "^$path \(vext\): ready"
    label_file vext label.prn
    run 0 print --language vext "$path" label.prn
    wait_lines '^job ' 1 || fail "the simulator logged no job over the serial line"
    control "paper-out on"
    run 6 status --language vext --port-type serial "$path" && expect out.txt 'paper out'
    stop_sim
}

# A printer on a port other than 9100: the tool hands the library
# "address:port" or "[IPv6]:port".
other_port_case() {
    local address="$ip_base.30"
    start_sim vexz --address "$address" --port 0
    local port
    port=$(sed -n "s/^lpsdk-sim vexz listening on $address:\([0-9]*\)\$/\1/p" sim.log)
    [ -n "$port" ] && [ "$port" != 9100 ] || { fail "no free port chosen: $(cat sim.log)"; return; }
    run 0 status "$address:$port" && expect out.txt "^$address:$port \(vexz\): ready"
    run 0 info --json "$address:$port" && expect out.txt '"name":"[^"]+"'
    label_file vexz label.prn
    run 0 print "$address:$port" label.prn && expect out.txt "^sent [0-9]+ bytes of label.prn to $address:$port"
    wait_lines '^job ' 1 || fail "the simulator logged no job on port $port"
    run 0 doctor "$address:$port" && expect out.txt '^No problem found\.'
    # The printer's faults pass through: a cut reply and a closed connection.
    control "drop-mid-reply"
    run 5 status --timeout 500 "$address:$port" && expect err.txt '^lpsdk: no status from'
    control "paper-out on"
    run 6 status "$address:$port" && expect out.txt 'paper out'
    stop_sim
    run 4 status "$address:$port" && expect err.txt "^lpsdk: cannot connect to $address:$port: .*refused"
    # The same over IPv6 loopback, where the machine has it.
    if launch_sim vexz --address ::1 --port 0; then
        port=$(sed -n 's/^lpsdk-sim vexz listening on \[::1\]:\([0-9]*\)$/\1/p' sim.log)
        [ -n "$port" ] || { fail "no IPv6 port chosen: $(cat sim.log)"; return; }
        run 0 status "[::1]:$port" && expect out.txt "^\[::1\]:$port \(vexz\): ready"
        run 0 print "[::1]:$port" label.prn
        wait_lines '^job ' 1 || fail "the simulator logged no job on [::1]:$port"
        stop_sim
    else
        echo "note: no IPv6 loopback here ($(cat sim.err)): [::1]:PORT not checked"
        stop_sim
    fi
}

# json_valid FILE: the file is one JSON object in valid UTF-8.
json_valid() {
    python3 -c 'import json, sys
value = json.loads(open(sys.argv[1], "rb").read().decode("utf-8", "strict"))
sys.exit(0 if isinstance(value, dict) else 1)' "$1" 2>/dev/null
}

# The conventions users expect of a command-line program, against a
# simulator whose name holds bytes that are not UTF-8 and JSON's own quote.
conventions_case() {
    local a="$ip_base.40" nobody="$ip_base.250"
    start_sim vexz --address "$a" --port 9100 --name $'DESK"\xff\xfe\x01 7\xc3\xa9'
    label_file vexz label.prn
    mkfifo fifo.prn
    mkdir -p folder
    local jobs=0
    # exit|standard input|arguments|where the pattern is: out, err, json (a
    # valid JSON object on standard output holding it) or empty (no output)|pattern
    while IFS='|' read -r want input args where pattern; do
        [ -z "$want" ] && continue
        # shellcheck disable=SC2086
        stdin_file=${input:-/dev/null} run "$want" $args || continue
        case $where in
        json)
            json_valid out.txt || fail "lpsdk $args: not one valid JSON object: $(head -c 400 out.txt)"
            expect out.txt "$pattern"
            ;;
        empty) if [ -s out.txt ] || [ -s err.txt ]; then fail "lpsdk $args wrote under --quiet: $(cat out.txt err.txt)"; fi ;;
        *) expect "$where.txt" "$pattern" ;;
        esac
        if [[ " $args " == *" print "* && " $args " != *" --help "* ]] && [ "$want" -eq 0 ]; then
            jobs=$((jobs + 1))
        fi
    done <<EOF
0|label.prn|print $a -|out|^sent [0-9]+ bytes of standard input to $a:9100\$
0|$source/examples/logo.png|print $a -|out|^printed standard input \([0-9]+x[0-9]+ dots
0|label.prn|preview - -o stdin.png|out|^1 label\(s\), 1 page\(s\) -> stdin.png\$
0||preview label.prn -o -|err|^1 label\(s\), 1 page\(s\) -> standard output\$
0||-q print $a label.prn|empty|
0||status --quiet $a|empty|
0||help|out|^usage: lpsdk \[options\] COMMAND
0||help status|out|^usage: lpsdk \[options\] status ADDRESS\$
0||print --help|out|^usage: lpsdk \[options\] print ADDRESS FILE
0||doctor -h $a|out|^usage: lpsdk \[options\] doctor ADDRESS\$
2||help frobnicate|err|unknown command "frobnicate"
0||--version|out|^lpsdk [0-9.]+ \(LabelPrinterSDK [0-9.]+\)\$
0||info --json $a|json|"name":"DESK\\\\"\\\\u00ff\\\\u00fe\\\\u0001 7
0||status --json $a|json|"status":\{"ready":true
0||files --json $a|json|"memory":\{"flash_free":[0-9]+,"ram_free":[0-9]+\}
0||doctor --json $a|json|"ok":true
4||status --json $nobody|json|"exit_code":4,"result_code":1,"error":"cannot connect to $nobody:9100
2||status --json --frob $a|json|"exit_code":2,"result_code":null,"error":"unknown option
3||preview --json missing.prn -o x.png|json|"exit_code":3,"result_code":null,"error":"cannot read
3||preview fifo.prn -o fifo.png|err|cannot read "fifo.prn": not a regular file
3||print $a fifo.prn|err|cannot read "fifo.prn": not a regular file
3||print $a folder|err|cannot read "folder": it is a folder
EOF
    wait_lines '^job ' "$jobs" || fail "the simulator logged $(grep -c '^job ' sim.log) of $jobs jobs"
    run 0 preview label.prn -o - &&
        [ "$(head -c 4 out.txt | od -An -c | tr -d ' ')" = "211PNG" ] || fail "preview -o - wrote no PNG picture"
    # The text names the flags as --json does.
    run 0 status "$a" && expect out.txt '^ready yes, paper_out no, head_open no, ribbon_out no, paused no'
    # Standard output that cannot be written is a failure.
    local cmd got
    for cmd in "--help" "help print" "status $a" "--version"; do
        # shellcheck disable=SC2086
        timeout 60 "${emu[@]}" "$lpsdk" $cmd >/dev/full 2>err.txt </dev/null
        got=$?
        [ "$got" -eq 3 ] || fail "lpsdk $cmd >/dev/full exited $got, expected 3"
        expect err.txt '^lpsdk: cannot write to standard output: '
    done
    timeout 60 "${emu[@]}" "$sim" --version >sim-version.txt 2>&1 || fail "lpsdk-sim --version failed"
    expect sim-version.txt '^lpsdk-sim [0-9.]+ \(LabelPrinterSDK [0-9.]+\)$'
    timeout 60 "${emu[@]}" "$sim" --help >/dev/full 2>err.txt && fail "lpsdk-sim --help >/dev/full succeeded"
    expect err.txt '^lpsdk-sim: cannot write to standard output'
    stop_sim
}

discover_case() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "skipped: network namespaces need root"
        exit 0
    fi
    # Not local: the exit trap that removes them runs after this function.
    host="lpsdkcli$$-host" printers="lpsdkcli$$-prn" alone="lpsdkcli$$-alone"
    ns_sim_pids=()
    cleanup_ns() {
        [ -n "${responder_pid:-}" ] && kill "$responder_pid" 2>/dev/null && wait "$responder_pid" 2>/dev/null
        local p
        for p in "${ns_sim_pids[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
        ip netns del "$host" 2>/dev/null
        ip netns del "$printers" 2>/dev/null
        ip netns del "$alone" 2>/dev/null
    }
    trap cleanup_ns EXIT
    local step
    for step in "ip netns add $host" "ip netns add $printers" \
        "ip -n $host link add va type veth peer name vb netns $printers" \
        "ip -n $host addr add 10.232.0.1/24 dev va" "ip -n $printers addr add 10.232.0.2/24 dev vb" \
        "ip -n $host link set lo up" "ip -n $printers link set lo up" \
        "ip -n $host link set va up" "ip -n $printers link set vb up" \
        "ip -n $host route add default dev va"; do
        if ! $step >/dev/null 2>&1; then
            echo "skipped: cannot set up network namespaces (\`$step\` failed)"
            exit 0
        fi
    done
    # A namespace no route leaves: the probe cannot be sent, which is a
    # failure with the reason, not an empty network.
    if ip netns add "$alone" >/dev/null 2>&1 && ip -n "$alone" link set lo up >/dev/null 2>&1; then
        timeout 60 ip netns exec "$alone" "${emu[@]}" "$lpsdk" discover --port-type net --timeout 300 \
            >out.txt 2>err.txt
        local got=$?
        [ "$got" -eq 4 ] || fail "discover without a route exited $got, expected 4: $(cat out.txt err.txt)"
        expect err.txt '^lpsdk: net discovery failed: .*IPv4 broadcast to 255\.255\.255\.255:3000: Network is unreachable'
        [ "$(wc -l <err.txt)" -eq 1 ] || fail "discover without a route wrote more than one line: $(cat err.txt)"
    else
        fail "cannot set up the namespace without routes"
    fi
    # Nothing answers yet.
    timeout 60 ip netns exec "$host" "${emu[@]}" "$lpsdk" discover --timeout 300 >out.txt 2>err.txt ||
        fail "discover without printers failed: $(cat err.txt)"
    expect out.txt '^no network printer answered within 300 ms'
    expect out.txt 'USB and Bluetooth discovery are not available here'
    ip netns exec "$printers" "${emu[@]}" "$responder" 10.232.0.2 60 >responder.log 2>&1 &
    responder_pid=$!
    for _ in $(seq 1 200); do grep -q ready responder.log && break; sleep 0.05; done
    # A fresh link may drop the first probes: a few rounds until one is answered.
    local found=0
    for _ in 1 2 3 4 5; do
        timeout 60 ip netns exec "$host" "${emu[@]}" "$lpsdk" discover --timeout 1000 >out.txt 2>err.txt
        if grep -q '^net 10.232.0.2$' out.txt; then found=1; break; fi
    done
    [ "$found" -eq 1 ] || fail "discover did not list the printer: $(cat out.txt err.txt)"
    timeout 60 ip netns exec "$host" "${emu[@]}" "$lpsdk" discover --json --timeout 1000 >out.txt 2>err.txt
    expect out.txt '"network":\["10\.232\.0\.2"\]'
    kill "$responder_pid" 2>/dev/null && wait "$responder_pid" 2>/dev/null
    responder_pid=""

    # Two simulators on the printers' side answer the probe themselves.
    ip -n "$printers" addr add 10.232.0.3/24 dev vb >/dev/null 2>&1 || fail "cannot add 10.232.0.3"
    local n
    for n in 2 3; do
        rm -f "sim$n.in" && mkfifo "sim$n.in"
        ip netns exec "$printers" "${emu[@]}" "$sim" --language vexz --address "10.232.0.$n" \
            --allow-remote <"sim$n.in" >"sim$n.log" 2>&1 &
        ns_sim_pids+=($!)
        eval "exec $((5 + n))>sim$n.in"
    done
    for n in 2 3; do
        for _ in $(seq 1 200); do grep -q 'answering discovery probes' "sim$n.log" && break; sleep 0.05; done
        grep -q 'answering discovery probes' "sim$n.log" || fail "simulator $n does not answer probes: $(cat "sim$n.log")"
    done
    found=0
    for _ in 1 2 3 4 5; do
        timeout 60 ip netns exec "$host" "${emu[@]}" "$lpsdk" discover --port-type net --timeout 1000 >out.txt 2>err.txt
        if grep -q '^net 10.232.0.2$' out.txt && grep -q '^net 10.232.0.3$' out.txt; then found=1; break; fi
    done
    [ "$found" -eq 1 ] || fail "discover did not list both simulators: $(cat out.txt err.txt)"
    grep -q '^discovery probe from 10\.232\.0\.1:[0-9]* answered$' sim3.log || fail "simulator 3 logged no probe: $(cat sim3.log)"
    # What discovery found is the printer: the tool reaches it there.
    timeout 60 ip netns exec "$host" "${emu[@]}" "$lpsdk" status 10.232.0.3 >out.txt 2>err.txt ||
        fail "status of a discovered simulator failed: $(cat err.txt)"
    expect out.txt '^10\.232\.0\.3:9100 \(vexz\): ready'
    for n in 2 3; do
        eval "echo quit >&$((5 + n)); exec $((5 + n))>&-"
    done
    for n in "${ns_sim_pids[@]}"; do wait "$n" 2>/dev/null; done
    ns_sim_pids=()
}

# The README's shell example, run as it stands with its address replaced by
# this run's own, and the tool and simulator of this build first on the path.
readme_case() {
    mkdir -p bin
    printf '#!/bin/sh\nexec %s %s "$@"\n' "${emu[*]}" "$lpsdk" >bin/lpsdk
    printf '#!/bin/sh\nexec %s %s "$@"\n' "${emu[*]}" "$sim" >bin/lpsdk-sim
    chmod +x bin/lpsdk bin/lpsdk-sim
    awk '/<!-- lpsdk-cli-example -->/ { on = 1; next } /<!-- \/lpsdk-cli-example -->/ { on = 0 }
         on && /^```sh$/ { inside = 1; next } inside && /^```$/ { inside = 0; next }
         inside { print }' "$source/README.md" | sed "s/127\.0\.0\.2/$ip_base.21/g" >example.sh
    [ -s example.sh ] || { fail "the README holds no shell example between its markers"; finish; }
    mkdir -p examples && cp "$source/examples/logo.png" examples/
    if ! PATH="$work/bin:$PATH" timeout 120 bash -e example.sh >example.out 2>&1; then
        fail "the README example failed: $(cat example.out)"
    fi
    cat example.out
}

case $case_name in
bad-input) bad_input ;;
sim-*) sim_case "${case_name#sim-}" "$ip_base.$((10 + $(echo vexz vexe vexc vext vexa | tr ' ' '\n' | grep -n "^${case_name#sim-}$" | cut -d: -f1)))" ;;
serial) serial_case ;;
other-port) other_port_case ;;
conventions) conventions_case ;;
discover) discover_case ;;
readme) readme_case ;;
*) echo "unknown case $case_name" && exit 2 ;;
esac
finish
