#!/usr/bin/env bash
# A private CUPS scheduler for the printing tests, on a socket of its own in
# its own folder, with one queue whose device is a file in that folder: a
# document printed on the queue comes out, as sent, in that file. (A queue
# without a driver finishes its jobs without writing a file device, so the
# queue's driver is a pass-through filter of the scheduler's own folder.)
#
#   scripts/cups-test-server.sh start DIR   creates DIR/cups afresh, starts the
#                                           scheduler, adds the queue and writes
#                                           DIR/cups/env (CUPS_SERVER, the queue's
#                                           name VDO_CUPS_QUEUE, its output file
#                                           VDO_CUPS_OUTPUT)
#   scripts/cups-test-server.sh stop DIR    stops the scheduler started there
#
# It needs cupsd (cups-daemon) and lpadmin (cups-client); exit 3 when they
# are missing.
set -euo pipefail

action=${1:-}
base=${2:-}
if [ -z "$action" ] || [ -z "$base" ]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi
dir=$(mkdir -p "$base" && cd "$base" && pwd)/cups
pid_file=$dir/cupsd.pid
# A short socket path: a Unix socket's name is at most about 100 bytes.
sock_file=${TMPDIR:-/tmp}/vdo-cups-$(printf '%s' "$dir" | cksum | cut -d' ' -f1).sock
queue=vdo_test_queue

stop_server() {
  [ -f "$pid_file" ] || return 0
  local pid
  pid=$(cat "$pid_file")
  if kill "$pid" 2>/dev/null; then
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -f "$pid_file" "$sock_file"
}

case "$action" in
  stop)
    stop_server
    ;;
  start)
    if ! command -v cupsd >/dev/null && [ ! -x /usr/sbin/cupsd ]; then
      echo "cupsd is not installed (cups-daemon)" >&2
      exit 3
    fi
    if ! command -v lpadmin >/dev/null && [ ! -x /usr/sbin/lpadmin ]; then
      echo "lpadmin is not installed (cups-client)" >&2
      exit 3
    fi
    export PATH=$PATH:/usr/sbin
    stop_server
    rm -rf "$dir"
    mkdir -p "$dir"/{spool/tmp,cache,state,log,out,bin/filter}
    # The jobs' filters run as the scheduler's user, who must reach the
    # folder (a private temporary folder is its owner's alone) and writes
    # the output.
    chmod a+x "$(dirname "$dir")"
    chmod 0777 "$dir/out"
    chmod 0755 "$dir"
    cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/bin
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice Yes
Sandboxing relaxed
CONF
    cat >"$dir/cupsd.conf" <<CONF
Listen $sock_file
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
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
    Order deny,allow
  </Limit>
</Policy>
CONF
    # The pass-through driver: the job's file (or its input) copied as it is.
    cat >"$dir/bin/filter/vdo-pass" <<'FILTER'
#!/bin/sh
if [ -n "$6" ]; then exec cat "$6"; else exec cat; fi
FILTER
    chmod 0755 "$dir/bin" "$dir/bin/filter" "$dir/bin/filter/vdo-pass"
    # The scheduler starts its filters through its own helpers.
    ln -s /usr/lib/cups/daemon "$dir/bin/daemon"
    cat >"$dir/vdo-pass.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VDOPASS.PPD"
*Manufacturer: "Test"
*Product: "(Test File Queue)"
*ModelName: "Test File Queue"
*ShortNickName: "Test File Queue"
*NickName: "Test File Queue"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*cupsFilter: "application/pdf 0 vdo-pass"
*cupsFilter: "application/vnd.cups-raw 0 vdo-pass"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Letter/Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
PPD
    setsid cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 </dev/null &
    echo $! >"$pid_file"
    export CUPS_SERVER=$sock_file
    for _ in $(seq 100); do
      lpstat -r >/dev/null 2>&1 && break
      kill -0 "$(cat "$pid_file")" 2>/dev/null || break
      sleep 0.1
    done
    if ! lpstat -r >/dev/null 2>&1; then
      echo "cupsd did not start; its log:" >&2
      cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
      stop_server
      exit 1
    fi
    lpadmin -p "$queue" -E -v "file://$dir/out/$queue.out" -P "$dir/vdo-pass.ppd"
    cat >"$dir/env" <<ENV
export CUPS_SERVER=$sock_file
export VDO_CUPS_QUEUE=$queue
export VDO_CUPS_OUTPUT=$dir/out/$queue.out
ENV
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
