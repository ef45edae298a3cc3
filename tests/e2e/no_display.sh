#!/usr/bin/env bash
# With no display to reach, a windowed start says so on one line, suggests
# --headless and exits 2, leaving the store free; SDL's invisible drivers run
# only when SDL_VIDEODRIVER asks for them.
#   no_display.sh GAME
set -u
game=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
printf 'frames 2\nexpect scene == menu\n' >"$d/two_frames.script"
# A display number with no server behind it.
n=4000
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
fail=0
# what | environment | exit status | a text of the output
while IFS='|' read -r what envs want text; do
  # The timeout only ends a run that would never stop by itself.
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY $envs ALSOFT_DRIVERS=null timeout 60 "$game" --prefs "$d/p.sqlite3" \
    --script "$d/two_frames.script" 2>&1)
  status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: $what: exit status $status (expected $want), output:"
    echo "$out" | tail -5
    fail=1
    continue
  fi
  if [ "$want" -eq 2 ] && [ "$(grep -c -- '(the game can still run with --headless)$' <<<"$out")" -ne 1 ]; then
    echo "FAIL: $what: the --headless line is not said once"
    fail=1
  fi
  # The store is free at once for the next start.
  if ! printf 'expect scene == menu\n' | timeout 60 "$game" --headless --prefs "$d/p.sqlite3" --script - >/dev/null 2>&1; then
    echo "FAIL: $what: the store was not free afterwards"
    fail=1
  fi
  echo "ok: $what"
done <<CASES
no DISPLAY at all|XDG_SESSION_TYPE=x11|2|no display to open a window on
a display nobody serves|DISPLAY=:$n|2|no display to open a window on (x11: 
offscreen asked for by SDL_VIDEODRIVER|SDL_VIDEODRIVER=offscreen|0|
CASES
exit $fail
