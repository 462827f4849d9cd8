#!/usr/bin/env bash
# Measures which lines of the loader, the views and the form a fuzz corpus reaches.
# Usage: fuzz/coverage.sh CORPUS_DIR...   (for instance build/fuzz/fuzz-corpus fuzz/seeds)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset fuzz-coverage >/dev/null
cmake --build --preset fuzz-coverage --target song_fuzz >/dev/null
out=build/fuzz-coverage/coverage
rm -rf "$out" && mkdir -p "$out"
LLVM_PROFILE_FILE="$out/fuzz.profraw" build/fuzz-coverage/fuzz/song_fuzz -runs=0 "$@" >/dev/null 2>&1
llvm-profdata merge -sparse "$out/fuzz.profraw" -o "$out/fuzz.profdata"
llvm-cov report build/fuzz-coverage/fuzz/song_fuzz -instr-profile="$out/fuzz.profdata" \
  song/*.cpp views/*.cpp app/form1.cpp toolkit/*.cpp
