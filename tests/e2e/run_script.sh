#!/usr/bin/env bash
# Runs one automation script through the real game binary, headless, from a
# fresh preference store, and checks its exit status and, optionally, that
# its output holds a text.
#   run_script.sh DRAGRACE SCRIPT EXPECTED_STATUS [TEXT] [extra dragrace args...]
set -u
bin=$1 script=$2 want=$3 text=${4:-}
shift 4 2>/dev/null || shift $#
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# DRAGRACE_EMULATOR: how to start a game built for another machine (qemu).
out=$(${DRAGRACE_EMULATOR:-} "$bin" --headless --prefs "$dir/prefs.sqlite3" --script "$script" "$@" 2>&1)
status=$?
echo "$out"
if [ "$status" -ne "$want" ]; then
  echo "FAIL: exit status $status, expected $want"
  exit 1
fi
if [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; then
  echo "FAIL: the output does not contain: $text"
  exit 1
fi
exit 0
