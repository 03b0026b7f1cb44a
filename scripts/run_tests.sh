#!/usr/bin/env bash
# Builds and runs every test: the C++ unit tests through ctest as shipped,
# again under AddressSanitizer+UndefinedBehaviorSanitizer, the concurrent
# parts under ThreadSanitizer, a short run of each fuzz target, then the
# Python tests through pytest against the installed module. Each build
# configuration has its own directory and is built once. The closing lines of
# every step are repeated at the end.
#   ZANTIBREL_JOBS     parallel build and test jobs (default: every core)
#   ZANTIBREL_FUZZ_SECONDS  length of each fuzz run (default 60; 0 skips them)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build_configs.sh
bash scripts/setup_venv.sh

jobs=${ZANTIBREL_JOBS:-$(nproc)}
fuzz_seconds=${ZANTIBREL_FUZZ_SECONDS:-60}
logs=build/test-logs
mkdir -p "$logs"
rm -f "$logs"/*.log
# The tests that run threads at once on shared structures: the dictionary
# manager and the line repeat cache, which the parallel road's chunk workers
# share. The parallel road's own tests are left out here (they run under the
# other two configurations): Debian's oneTBB runtime is not built with the
# sanitizer, so the hand-over of work into and out of its worker threads is
# invisible to it and every result a worker writes reads as a race.
concurrent_tests='DictionaryManager|CacheFixture|Concurren'
export UBSAN_OPTIONS=print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# Runs a step with its output shown and kept in $logs/NAME.log.
step() {
  local name=$1
  shift
  echo "=== $name"
  "$@" 2>&1 | tee "$logs/$name.log"
  return "${PIPESTATUS[0]}"
}

build() {
  local config=$1
  configure_build "$config"
  # Build output is long; it is shown only when the build fails.
  cmake --build "$(build_dir "$config")" -j "$jobs" >"$logs/build-$config.txt" 2>&1 ||
    { cat "$logs/build-$config.txt"; return 1; }
}

unit_tests() {
  local config=$1
  shift
  build "$config"
  step "ctest-$config" ctest --test-dir "$(build_dir "$config")" --output-on-failure -j "$jobs" "$@"
}

summary() {
  echo
  echo "=== summary"
  for log in "$logs"/*.log; do
    echo "--- $(basename "$log" .log)"
    grep -E 'tests passed|tests failed|Total Test time|without a finding|finding \(|[0-9]+ (passed|failed)' \
      "$log" | tail -n 3 || true
  done
}
trap summary EXIT

unit_tests plain
unit_tests sanitize
unit_tests thread -R "$concurrent_tests"
if [ "$fuzz_seconds" -gt 0 ]; then
  for target in compress_fuzzer decompress_fuzzer parallel_road_fuzzer plugins_fuzzer; do
    step "fuzz-$target" bash scripts/run_fuzz.sh "$target" "$fuzz_seconds"
  done
fi
step pytest .venv/bin/python -m pytest -q tests/python
