#!/usr/bin/env bash
# The daily reward claimed, then the game left while the coins still show:
# the next start finds the claim and the 100 both stored.
#   daily_reward_quit.sh GAME
set -u
game=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
emulator=()
[ -n "${DRAGRACE_EMULATOR:-}" ] && read -ra emulator <<<"$DRAGRACE_EMULATOR"
run() { "${emulator[@]}" "$game" --headless --prefs "$d/p.sqlite3" --script - 2>&1; }
fail=0
# how the game is left | the commands after the press
while IFS='|' read -r how after; do
  rm -f "$d"/p.sqlite3*
  out=$(printf 'clock set 2026-12-23T10:00:00\nframes 2\nkey return\nframes 1\nclick path:Canvas/Menu/DailyReward\n%b' "$after" | run)
  [ $? -eq 0 ] || { echo "FAIL: $how: the first run failed: $out"; fail=1; continue; }
  out=$(printf 'expect pref:Currency == 100\nexpect pref:LastTimeOpen != none\n' | run)
  if [ $? -ne 0 ]; then
    echo "FAIL: $how: $out"
    fail=1
  else
    echo "ok: $how"
  fi
done <<'CASES'
the script ends half a second after the press|seconds 0.5\n
Play pressed at once|key return\nframes 2\n
the coins shown to the end|seconds 2\n
CASES
exit $fail
