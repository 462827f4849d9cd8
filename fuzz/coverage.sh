#!/usr/bin/env bash
# Measures which lines of the loader, the views, the form and sondump a fuzz corpus reaches,
# through the deep target and the sondump target.
# Usage: fuzz/coverage.sh CORPUS_DIR...   (for instance build/fuzz/fuzz-corpus fuzz/seeds)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset fuzz-coverage >/dev/null
cmake --build --preset fuzz-coverage --target song_fuzz sondump_fuzz >/dev/null
out=build/fuzz-coverage/coverage
rm -rf "$out" && mkdir -p "$out"
for target in song_fuzz sondump_fuzz; do
  LLVM_PROFILE_FILE="$out/$target.profraw" build/fuzz-coverage/fuzz/$target -runs=0 "$@" >/dev/null 2>&1
done
llvm-profdata merge -sparse "$out"/*.profraw -o "$out/fuzz.profdata"
llvm-cov report build/fuzz-coverage/fuzz/song_fuzz -object build/fuzz-coverage/fuzz/sondump_fuzz \
  -instr-profile="$out/fuzz.profdata" song/*.cpp views/*.cpp midi/*.cpp app/*.cpp toolkit/*.cpp tools/sondump/*.cpp
