#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds:
#   bash scripts/run_fuzz.sh [--prepared] TARGET SECONDS
# TARGET: compress_fuzzer, decompress_fuzzer, parallel_road_fuzzer or plugins_fuzzer
# It builds the target and writes the seeds first, unless --prepared says that
# both are done (the test command does so once, then runs the targets side by
# side). The corpus grows in build/fuzz-corpus/TARGET between runs; a finding
# is written to build/fuzz-findings/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build_configs.sh
usage='usage: run_fuzz.sh [--prepared] TARGET SECONDS'
prepared=
if [ "${1:-}" = --prepared ]; then
  prepared=1
  shift
fi
target=${1:?$usage}
seconds=${2:?$usage}
build=$(build_dir sanitize)

if [ -z "$prepared" ]; then
  configure_build sanitize
  cmake --build "$build" --target "$target" -j "${ZANTIBREL_JOBS:-$(nproc)}"
  python=python3
  [ -x .venv/bin/python ] && python=.venv/bin/python
  "$python" fuzz/make_seeds.py build/fuzz-seeds
fi
corpus=build/fuzz-corpus/$target
mkdir -p "$corpus" build/fuzz-findings

options=()
case "$target" in
  decompress_fuzzer) options+=(-dict=fuzz/decompress.dict) ;;
  compress_fuzzer | parallel_road_fuzzer) options+=(-dict=fuzz/text.dict) ;;
esac
# -timeout catches a hang on one input, -rss_limit_mb unbounded memory; both
# leave room for a legitimate restore near the 1 GiB bound under the sanitizers.
# The progress lines are left out; the findings and final statistics stay.
set +e
ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$target" "${options[@]}" \
  -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -max_len=16384 \
  -print_final_stats=1 -artifact_prefix="build/fuzz-findings/$target-" \
  "$corpus" "build/fuzz-seeds/$target" 2>&1 | grep -v '^#[0-9]'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "$target: finding (exit $status); the input is under build/fuzz-findings/" >&2
  exit "$status"
fi
echo "$target: $seconds s without a finding"
