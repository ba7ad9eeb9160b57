#!/usr/bin/env bash
# Builds the sanitized test build and runs every test; then builds the benchmarks (Release)
# without running them, so they keep compiling.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZQ_SANITIZE=ON -DZQ_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 300
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZQ_BUILD_TESTS=OFF \
  -DZQ_BUILD_BENCH=ON -DZQ_WERROR=ON
cmake --build build/bench -j "$jobs"
if [ -x scripts/fuzz.sh ]; then scripts/fuzz.sh; fi
