#!/usr/bin/env bash
# Runs the fuzzer for a bounded time from the seed songs; new inputs collect in the work corpus.
# Usage: run-fuzz.sh FUZZER SECONDS WORK_CORPUS SEEDS DICT
set -euo pipefail
fuzzer=$1 seconds=$2 corpus=$3 seeds=$4 dict=$5
mkdir -p "$corpus"
exec "$fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -dict="$dict" -print_final_stats=1 -artifact_prefix="$corpus/../" "$corpus" "$seeds"
