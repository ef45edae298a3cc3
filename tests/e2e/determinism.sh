#!/usr/bin/env bash
# The same race in two processes, twice in each: the printed positions,
# headings and speeds agree to the last digit, run against run and process
# against process.
#   determinism.sh DRAGRACE SCRIPT
set -u
bin=$1 script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for p in a b; do
  # DRAGRACE_EMULATOR: how to start a game built for another machine (qemu).
  if ! ${DRAGRACE_EMULATOR:-} "$bin" --headless --seed 7 --prefs "$dir/$p.sqlite3" --script "$script" >"$dir/$p.out" 2>&1; then
    cat "$dir/$p.out"
    echo "FAIL: process $p did not run the script to the end"
    exit 1
  fi
done
cat "$dir/a.out"
lines=$(wc -l <"$dir/a.out")
if [ "$lines" -lt 14 ]; then echo "FAIL: expected two runs of 7 printed values"; exit 1; fi
half=$((lines / 2))
if ! diff <(head -n "$half" "$dir/a.out") <(tail -n +"$((half + 1))" "$dir/a.out"); then
  echo "FAIL: the second race in one process differs from the first"
  exit 1
fi
if ! diff "$dir/a.out" "$dir/b.out"; then
  echo "FAIL: two processes ran different races"
  exit 1
fi
echo "same race in both runs of both processes"
