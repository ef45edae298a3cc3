#!/usr/bin/env bash
# What --script and --prefs accept: a regular file (or - for the script; a
# store not made yet, or a folder, which the store plays on in memory); a
# device is the usage error, and nothing is written beside it. --seed takes
# no negative number.
#   command_line.sh GAME
set -u
game=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
emulator=()
[ -n "${DRAGRACE_EMULATOR:-}" ] && read -ra emulator <<<"$DRAGRACE_EMULATOR"
printf 'expect scene == menu\n' >"$d/ok.script"
mkdir "$d/folder"
mkfifo "$d/fifo"
fail=0
# what | arguments (@ is the scratch folder) | exit status | a text of the output
while IFS='|' read -r what args want text; do
  args=${args//@/$d} text=${text//@/$d}
  # shellcheck disable=SC2086
  out=$(timeout 60 "${emulator[@]}" "$game" --headless $args </dev/null 2>&1)
  status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: $what: exit status $status (expected $want), output:"
    tail -3 <<<"$out"
    fail=1
  else
    echo "ok: $what"
  fi
done <<'CASES'
a script that is a folder|--prefs @/p.sqlite3 --script @/folder|2|--script: @/folder is not a regular file
a script that is a device|--prefs @/p.sqlite3 --script /dev/zero|2|--script: /dev/zero is not a regular file
a script that is missing|--prefs @/p.sqlite3 --script @/none.script|2|cannot read script @/none.script
a regular script|--prefs @/p.sqlite3 --script @/ok.script|0|
a store that is a device|--prefs /dev/null --script @/ok.script|2|--prefs: /dev/null is not a regular file
a store that is a fifo|--prefs @/fifo --script @/ok.script|2|--prefs: @/fifo is not a regular file
a store not made yet|--prefs @/new/p.sqlite3 --script @/ok.script|0|
a negative seed|--prefs @/p.sqlite3 --seed -1 --script @/ok.script|2|--seed: "-1" is not a valid value
the largest seed|--prefs @/p.sqlite3 --seed 4294967295 --script @/ok.script|0|
CASES
# The store's journal is never made beside a device or in the folder.
for f in /dev/null-journal /dev/null-wal "$d/fifo-journal" "$d/fifo-wal"; do
  [ -e "$f" ] && { echo "FAIL: $f was made"; fail=1; }
done
# A script on standard input is read up to its bound, not until memory runs out.
out=$(head -c 80000000 /dev/zero | timeout 60 "${emulator[@]}" "$game" --headless --prefs "$d/p.sqlite3" --script - 2>&1)
status=$?
if [ "$status" -ne 2 ] || ! grep -qF "script on standard input is longer than 64 MB" <<<"$out"; then
  echo "FAIL: an endless standard input: exit status $status: $out"
  fail=1
else
  echo "ok: an endless standard input"
fi
exit $fail
