#!/usr/bin/env bash
# run-fuzzer.sh HARNESS CORPUS SECONDS [SEEDS]: runs one libFuzzer harness for a fixed time.
# New inputs go to CORPUS; the seed folder is only read.
set -euo pipefail
harness=$1 corpus=$2 seconds=$3 seeds=${4:-}
mkdir -p "$corpus"
dirs=("$corpus")
[ -n "$seeds" ] && [ -d "$seeds" ] && dirs+=("$seeds")
exec "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${dirs[@]}"
