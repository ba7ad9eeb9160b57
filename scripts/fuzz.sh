#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each for 30 seconds on the
# seeds in fuzz/corpus/<target>/. New inputs go to build/fuzz/corpus, crash inputs to
# build/fuzz/artifacts; a crash makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ZQ_FUZZ_SECONDS:-30}
targets=(amf_fuzz rtmp_chunk_fuzz)

CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZQ_FUZZ=ON -DZQ_BUILD_TESTS=OFF -DZQ_SANITIZE=ON -DZQ_WERROR=OFF
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]}"

mkdir -p build/fuzz/artifacts
for target in "${targets[@]}"; do
  seeds=fuzz/corpus/${target%_fuzz}
  corpus=build/fuzz/corpus/${target%_fuzz}
  mkdir -p "$corpus"
  echo "fuzzing $target for ${seconds}s"
  build/fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/"$target"- "$corpus" "$seeds"
done
