#!/usr/bin/env bash
# Runs a command and checks its exit status and that its output holds a text.
#   expect_status.sh STATUS TEXT COMMAND [ARGS...]
set -u
want=$1 text=$2
shift 2
# DRAGRACE_EMULATOR: how to start a game built for another machine (qemu).
emulator=()
[ "$(basename "$1")" = dragrace ] && [ -n "${DRAGRACE_EMULATOR:-}" ] && read -ra emulator <<<"$DRAGRACE_EMULATOR"
out=$("${emulator[@]}" "$@" 2>&1)
status=$?
echo "$out"
[ "$status" -eq "$want" ] || { echo "FAIL: exit status $status, expected $want"; exit 1; }
if [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; then
  echo "FAIL: the output does not contain: $text"
  exit 1
fi
