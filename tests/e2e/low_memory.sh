#!/usr/bin/env bash
# Under a memory limit the game either runs its script to the end (a worker
# that cannot start runs its job inline; the sound stays off when OpenAL has
# no room) or stops with the one line that says it ran out of memory (exit
# status 3): never an abort or a crash.
#   low_memory.sh GAME
set -u
game=$1
if ldd "$game" 2>/dev/null | grep -q 'libasan\|libtsan'; then
  echo "skipped: a sanitizer's shadow memory does not fit under a limit"
  exit 0
fi
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
printf 'load level1\nbot shift perfect\nframes 120\nload menu\nframes 5\nexpect scene == menu\n' >"$d/race.script"
fail=0
ran=0 stopped=0
# Limits of the address space in kB, from plenty down to little.
for kb in 400000 120000 90000 80000 70000 60000 50000 46000 40000 36000 32000 28000 26000 24000; do
  out=$( (ulimit -v "$kb" && ALSOFT_DRIVERS=null "$game" --headless --prefs "$d/p$kb.sqlite3" --script "$d/race.script") 2>&1)
  status=$?
  if [ "$status" -eq 0 ]; then
    ran=$((ran + 1))
  elif [ "$status" -eq 3 ] && [ "$(grep -vc 'warning: audio' <<<"$out")" -eq 1 ] &&
    [ "$(tail -1 <<<"$out")" = "dragrace: out of memory; the game stops" ]; then
    stopped=$((stopped + 1))
  else
    echo "FAIL: under $kb kB: exit status $status, output:"
    tail -5 <<<"$out"
    fail=1
  fi
done
echo "ran to the end $ran times, stopped with the line $stopped times"
exit $fail
