#!/usr/bin/env bash
# Runs the fuzzer for a bounded time from the seed songs; new inputs collect in the work corpus.
# Given a SEED, the run starts from an empty work corpus with that random seed, so that the
# same build makes the same inputs in the same order; without one, every run is fresh and the
# corpus grows from run to run.
# Usage: run-fuzz.sh FUZZER SECONDS WORK_CORPUS SEEDS DICT [SEED]
set -euo pipefail
fuzzer=$1 seconds=$2 corpus=$3 seeds=$4 dict=$5 seed=${6:-}
seeded=()
if [ -n "$seed" ]; then
  rm -rf "$corpus"
  seeded=(-seed="$seed")
fi
mkdir -p "$corpus"
exec "$fuzzer" "${seeded[@]}" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -dict="$dict" -print_final_stats=1 -artifact_prefix="$corpus/../" "$corpus" "$seeds"
