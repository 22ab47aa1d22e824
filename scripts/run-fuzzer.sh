#!/usr/bin/env bash
# run-fuzzer.sh HARNESS WORKDIR SECONDS RUNS CORPUS: runs one libFuzzer harness from its kept
# corpus until it has made RUNS executions or SECONDS have passed, whichever comes first.
# Everything the run leaves (its log, the inputs it found, crash artefacts) stays in WORKDIR in
# the build folder; the kept CORPUS is only read during the run. Inputs that reach code the kept
# corpus does not are merged into it afterwards (-merge=1), so the next run starts from them.
set -euo pipefail
harness=$1 work=$2 seconds=$3 runs=$4 corpus=$5
mkdir -p "$work/found" "$work/artifacts" "$corpus"
cd "$work"  # libFuzzer writes its own files into the current folder
log=$work/fuzz.log

status=0
"$harness" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/found" "$corpus" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 120 "$log"
  echo "$(basename "$harness") failed; artefacts in $work/artifacts, full log in $log"
  exit "$status"
fi
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$log" || true

if [ -n "$(ls -A "$work/found")" ]; then
  before=$(ls "$corpus" | wc -l)
  "$harness" -merge=1 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/artifacts/" \
    "$corpus" "$work/found" >"$work/merge.log" 2>&1
  echo "kept corpus: $before -> $(ls "$corpus" | wc -l) inputs in $corpus"
  rm -rf "$work/found"
fi
