#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs them all at once, each on the
# seeds in fuzz/corpus/<name>/ (the target's name without "_fuzz"): 40 seconds each by default
# ($ZQ_FUZZ_SECONDS), or `--long MINUTES` each. New inputs go to build/fuzz/corpus, crash
# inputs to build/fuzz/artifacts, each run's output to build/fuzz/logs; a crash makes the script
# fail and shows the end of that target's log. $ZQ_JOBS bounds the build's jobs (default: all
# cores).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ZQ_FUZZ_SECONDS:-40}
if [ "${1:-}" = "--long" ]; then
  if ! [[ "${2:-}" =~ ^[0-9]+$ ]] || [ "$2" -eq 0 ]; then
    echo "usage: scripts/fuzz.sh [--long MINUTES]" >&2
    exit 2
  fi
  seconds=$(($2 * 60))
elif [ $# -gt 0 ]; then
  echo "usage: scripts/fuzz.sh [--long MINUTES]" >&2
  exit 2
fi
targets=(amf_fuzz rtmp_chunk_fuzz rtmp_url_fuzz sealed_store_fuzz picture_fuzz style_sheet_fuzz
  data_xml_fuzz api_reply_fuzz script_fuzz devserver_form_fuzz devserver_cookie_fuzz
  devserver_remoting_fuzz devserver_questions_fuzz)

CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZQ_FUZZ=ON -DZQ_BUILD_TESTS=OFF -DZQ_SANITIZE=ON -DZQ_WERROR=OFF
cmake --build build/fuzz -j "${ZQ_JOBS:-$(nproc)}" --target "${targets[@]}"

mkdir -p build/fuzz/artifacts build/fuzz/logs
echo "fuzzing ${#targets[@]} targets for ${seconds}s each, in parallel"
# libFuzzer keeps inputs to 4 KB unless told otherwise: API replies may grow to 256 KB, so that
# their nesting can reach depths that once overflowed the stack.
options_of() {
  case "$1" in
    api_reply_fuzz) echo "-max_len=262144" ;;
    # The largest picture allowed takes 64 MB: one allocation far beyond it is a fault.
    picture_fuzz) echo "-malloc_limit_mb=512" ;;
  esac
}
pids=()
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  mkdir -p "build/fuzz/corpus/$name"
  # stdout and stderr of the code under test are closed; libFuzzer reports on its own copy.
  build/fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    $(options_of "$target") -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/artifacts/"$target"- \
    "build/fuzz/corpus/$name" "fuzz/corpus/$name" >"build/fuzz/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "build/fuzz/logs/$target.log" |
      grep -o '[0-9]*$' || echo "?")
    echo "$target: no crash in $runs runs"
  else
    failed=1
    echo "$target FAILED; the end of build/fuzz/logs/$target.log:"
    tail -n 40 "build/fuzz/logs/$target.log"
  fi
done
exit "$failed"
