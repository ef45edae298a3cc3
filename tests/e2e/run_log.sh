#!/usr/bin/env bash
# The log of the last windowed run (last-run.log under XDG_STATE_HOME),
# through the game binary in a window (DISPLAY: the tests' Xvfb):
#   run_log.sh BINARY VERSION
# Each case is a situation and what the log must then say.
set -uo pipefail
bin=$1 version=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
printf 'frames 3\n' >"$d/short.script"
printf 'frames 1000000\n' >"$d/long.script"
failures=0
bad() { echo "FAIL: $case: $*"; failures=$((failures + 1)); }

# windowed STATE_HOME HOME SCRIPT [SIGNAL]: a windowed run on the player's
# own store (in a folder of the test's); with SIGNAL, sent once the run's log
# has its head. Sets status and err.
windowed() {
  local state=$1 home=$2 script=$3 sig=${4:-}
  local log=$state/dragrace/last-run.log
  [ "${state:0:1}" = / ] || log=$home/.local/state/dragrace/last-run.log
  env XDG_STATE_HOME="$state" HOME="$home" XDG_DATA_HOME="$d/data" "$bin" --script "$d/$script" \
    >"$d/out" 2>"$d/err" &
  local pid=$!
  if [ -n "$sig" ]; then
    for _ in $(seq 300); do grep -q '^command: ' "$log" 2>/dev/null && break; sleep 0.1; done
    kill -s "$sig" "$pid"
  fi
  wait "$pid"
  status=$?
  err=$(cat "$d/err")
}

# case | state home | script | signal | exit status | the log's last lines hold
while IFS='|' read -r case state script sig want holds; do
  [ -z "$case" ] && continue
  rm -rf "$d/state" "$d/home"
  mkdir -p "$d/home"
  [ "$state" = abs ] && state=$d/state || state=relative/state
  log=$state/dragrace/last-run.log
  [ "${state:0:1}" = / ] || log=$d/home/.local/state/dragrace/last-run.log
  windowed "$state" "$d/home" "$script" "$sig"
  [ "$status" = "$want" ] || bad "exit status $status, not $want ($err)"
  [ -f "$log" ] || { bad "no log at $log"; continue; }
  head -1 "$log" | grep -q "^Redline $version, started 20" || bad "the head is '$(head -1 "$log")'"
  grep -q "^command: $bin --script" "$log" || bad "the command line is missing: $(cat "$log")"
  grep -q -- "$holds" "$log" || bad "the log lacks '$holds': $(cat "$log")"
  [ "$(stat -c %a "$log")" = 600 ] || bad "the log is readable by others ($(stat -c %a "$log"))"
  if [ -n "$sig" ]; then
    # Frames of the game itself, as offsets addr2line resolves.
    grep -q "^$bin(+0x[0-9a-f]*)" "$log" || bad "no frame of the game in the backtrace: $(cat "$log")"
    [[ $err == *"crashed; the log of this run, with a backtrace, is in $log"* ]] || bad "stderr does not name the log: $err"
  else
    tail -1 "$log" | grep -q 'exit status 0$' || bad "the last line is '$(tail -1 "$log")'"
  fi
done <<'CASES'
a run to its end|abs|short.script||0|, exit status 0
a crash on a bad memory access|abs|long.script|SEGV|139|^crashed: signal 11 (SIGSEGV
an abort|abs|long.script|ABRT|134|^crashed: signal 6 (SIGABRT
a relative XDG_STATE_HOME (ignored: HOME's .local/state)|rel|short.script||0|, exit status 0
CASES

case="a headless run leaves the last windowed run's log alone"
rm -rf "$d/state"
windowed "$d/state" "$d/home" short.script
cp "$d/state/dragrace/last-run.log" "$d/before"
XDG_STATE_HOME=$d/state XDG_DATA_HOME=$d/data "$bin" --headless --script "$d/short.script" >/dev/null 2>&1 ||
  bad "the headless run failed"
cmp -s "$d/before" "$d/state/dragrace/last-run.log" || bad "the log changed"

case="a run on a store of its own (--prefs, as the tests run) leaves the log alone"
XDG_STATE_HOME=$d/state "$bin" --prefs "$d/p.sqlite3" --script "$d/short.script" >/dev/null 2>&1 || bad "the run failed"
cmp -s "$d/before" "$d/state/dragrace/last-run.log" || bad "the log changed"

case="a link in the log's place is never written through"
rm -rf "$d/state"
mkdir -p "$d/state/dragrace"
ln -s "$d/target" "$d/state/dragrace/last-run.log"
windowed "$d/state" "$d/home" short.script
[ "$status" = 0 ] || bad "the game did not run to its end ($status): $err"
[ ! -e "$d/target" ] || bad "the link's target was written"

if [ $failures -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "run log: every case as expected"
