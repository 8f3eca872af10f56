# A private CUPS scheduler and simulated printers for the spooler tests and
# benchmarks (sourced). Everything lives in one temporary root: the
# scheduler's configuration, spool, logs and program folders (the system's
# filters and backends linked, the SDK's copied with its library), and the
# simulators' pictures. The scheduler listens on one loopback port only.
#
# Needs: BUILD (the build folder). Sets: CUPS_ROOT, CUPS_SERVER.

cups_skip_reason() {
    command -v cupsd >/dev/null || { echo "cupsd is not installed (scripts/install-deps installs cups)"; return; }
    command -v lpadmin >/dev/null && command -v lp >/dev/null ||
        { echo "the CUPS client programs are not installed (cups-client, cups-bsd)"; return; }
    [ "$(id -u)" -eq 0 ] || { echo "the private cupsd must start as root to run its filters as lp"; return; }
    id lp >/dev/null 2>&1 || { echo "there is no lp user to run the filters"; return; }
    [ -x "$BUILD/tools/cups/backend/lpsdk" ] || { echo "the backend was not built (no libcups)"; return; }
}

cups_free_port() {
    local port
    for _ in $(seq 1 50); do
        port=$((20000 + RANDOM % 40000))
        if ! (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then echo "$port"; return; fi
    done
    return 1
}

cups_start() {
    CUPS_ROOT=$(mktemp -d /tmp/lpsdk-cups.XXXXXX)
    chmod 755 "$CUPS_ROOT"
    local r=$CUPS_ROOT
    mkdir -p "$r"/{conf,spool,spool/tmp,cache,state,log,lib,sim,bin/backend,bin/filter}
    for d in cgi-bin daemon driver monitor notifier; do
        [ -e /usr/lib/cups/$d ] && ln -s /usr/lib/cups/$d "$r/bin/$d"
    done
    for f in /usr/lib/cups/filter/*; do ln -s "$f" "$r/bin/filter/"; done
    for f in /usr/lib/cups/backend/*; do ln -s "$f" "$r/bin/backend/"; done
    install -m 755 "$BUILD/tools/cups/backend/lpsdk" "$r/bin/backend/lpsdk"
    install -m 755 "$BUILD/tools/cups/filter/rastertolpsdk" "$r/bin/filter/rastertolpsdk"
    cp -P "$BUILD"/libLabelPrinterSDK.so* "$BUILD"/libTraceModule.so "$BUILD"/libIniProfile.so "$r/lib/"
    chown -R lp:lp "$r/spool" "$r/cache" "$r/state" "$r/log" "$r/sim"
    chown root:lp "$r/conf"
    chmod 775 "$r/conf"
    local port
    port=$(cups_free_port)
    CUPS_SERVER=127.0.0.1:$port
    export CUPS_SERVER
    cat >"$r/conf/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
LogLevel debug
JobRetryInterval 1
MaxJobs 1000
PreserveJobHistory No
SetEnv LD_LIBRARY_PATH $r/lib
SetEnv LPSDK_BACKEND_POLL_MS 300
SetEnv LPSDK_BACKEND_RETRY_MS 1000
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
    cat >"$r/conf/cups-files.conf" <<CONF
ServerRoot $r/conf
RequestRoot $r/spool
TempDir $r/spool/tmp
CacheDir $r/cache
StateDir $r/state
ServerBin $r/bin
DataDir /usr/share/cups
AccessLog $r/log/access_log
ErrorLog $r/log/error_log
PageLog $r/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup root
CONF
    cupsd -f -c "$r/conf/cupsd.conf" -s "$r/conf/cups-files.conf" >"$r/log/cupsd.out" 2>&1 &
    CUPS_PID=$!
    for _ in $(seq 1 100); do
        if lpstat -h "$CUPS_SERVER" -r 2>/dev/null | grep -q 'is running'; then return 0; fi
        kill -0 "$CUPS_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "cupsd did not start: $(tail -3 "$r/log/cupsd.out" "$r/log/error_log" 2>/dev/null)"
    return 1
}

# Starts a simulator of language $1 under the name $2; its control input is
# the FIFO $CUPS_ROOT/sim/$2.ctl, its pictures go to $CUPS_ROOT/sim/$2/.
# Sets SIM_PORT.
cups_start_sim() {
    local language=$1 name=$2 dir=$CUPS_ROOT/sim/$2
    mkdir -p "$dir"
    mkfifo "$CUPS_ROOT/sim/$name.ctl"
    "$BUILD/tools/lpsdk-sim/lpsdk-sim" --language "$language" --address 127.0.0.1 --port 0 \
        --out "$dir" <"$CUPS_ROOT/sim/$name.ctl" >"$CUPS_ROOT/sim/$name.log" 2>&1 &
    eval "SIM_PID_$name=$!"
    # Holds the FIFO open so the simulator's input stays open between commands.
    exec {fd}>"$CUPS_ROOT/sim/$name.ctl"
    eval "SIM_CTL_$name=$fd"
    for _ in $(seq 1 100); do
        SIM_PORT=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$CUPS_ROOT/sim/$name.log")
        [ -n "$SIM_PORT" ] && return 0
        sleep 0.05
    done
    echo "the $language simulator did not start: $(cat "$CUPS_ROOT/sim/$name.log")"
    return 1
}

# Sends a control command to simulator $1.
cups_sim_control() {
    local fd
    eval "fd=\$SIM_CTL_$1"
    echo "$2" >&"$fd"
}

cups_stop() {
    [ -n "${CUPS_PID:-}" ] && kill "$CUPS_PID" 2>/dev/null && wait "$CUPS_PID" 2>/dev/null
    for v in $(compgen -v SIM_PID_); do kill "${!v}" 2>/dev/null; done
    wait 2>/dev/null
    [ -n "${CUPS_ROOT:-}" ] && [ -z "${LPSDK_KEEP_CUPS_ROOT:-}" ] && rm -rf "$CUPS_ROOT"
    return 0
}
