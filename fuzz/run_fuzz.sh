#!/usr/bin/env bash
# Runs one fuzz target from its seed corpus.
#   run_fuzz.sh TARGET FUZZ_DIR short        a few seconds (./dev test)
#   run_fuzz.sh TARGET FUZZ_DIR long [RUNS]  RUNS executions (./dev fuzz, default 10^6),
#                                             shared by FUZZ_WORKERS processes (default 1)
# Fails on any finding; the crashing input is left in the work folder and
# named in the output. Prints "TARGET: N executions". FUZZ_CORPUS_OUT=DIR
# keeps the corpus the run grew in DIR/TARGET (to measure its coverage).
set -u
bin=$1 dir=$2 kind=$3 runs=${4:-1000000}
name=$(basename "$bin")
if [ ! -x "$bin" ]; then
  echo "FAIL: $bin is not built (./dev test and ./dev fuzz build it with clang)"
  exit 1
fi
dir=$(cd "$dir" && pwd)
bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
seeds=$dir/corpus/${name%_fuzz}
work=$(mktemp -d "${TMPDIR:-/tmp}/dragrace-$name-XXXXXX")
mkdir -p "$work/corpus"
# A store of the game's own is two 4 KB pages or more: room for that and its journal.
maxLen=4096
[ "$name" = store_fuzz ] && maxLen=32768
args=(-artifact_prefix="$work/" -max_len=$maxLen -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
[ -f "$dir/$name.dict" ] && args+=(-dict="$dir/$name.dict")
workers=${FUZZ_WORKERS:-1}
if [ "$kind" = short ]; then
  args+=(-max_total_time=4 -seed=1)
  workers=1
elif [ "$workers" -gt 1 ]; then
  # Each worker runs its share and writes fuzz-N.log in the work folder.
  args+=(-runs=$(( (runs + workers - 1) / workers )) -jobs="$workers" -workers="$workers")
else
  args+=(-runs="$runs")
fi
corpus=$work/corpus
(cd "$work" && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "$bin" "${args[@]}" "$corpus" "$seeds") >"$work/log" 2>&1
status=$?
execs=0
logs=("$work/log")
[ "$workers" -gt 1 ] && logs=("$work"/fuzz-*.log)
for f in "${logs[@]}"; do
  [ -f "$f" ] || continue
  n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$f" | grep -o '[0-9]*$' | tail -1)
  execs=$(( execs + ${n:-0} ))
  grep -q 'ERROR: \|SUMMARY: \|deadly signal' "$f" && status=1
done
echo "$name: $execs executions in $workers process(es), exit status $status"
if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/log"
  for f in "$work"/fuzz-*.log; do [ -f "$f" ] && grep -A30 'ERROR: ' "$f" | head -60; done
  echo "FAIL: $name found a fault; the input is in $work"
  exit 1
fi
if [ -n "${FUZZ_CORPUS_OUT:-}" ]; then
  mkdir -p "$FUZZ_CORPUS_OUT/$name"
  cp -r "$corpus/." "$FUZZ_CORPUS_OUT/$name/"
fi
rm -rf "$work"
exit 0
