#!/usr/bin/env bash
# Checks that every C++ source is laid out as .clang-format says, then
# builds and runs every test: the C++ unit tests through ctest as shipped,
# again under AddressSanitizer+UndefinedBehaviorSanitizer, the concurrency
# tests under ThreadSanitizer, a short run of each fuzz target, then the
# Python tests through pytest against the installed module. Each build
# configuration has its own directory and is built once; the module is built
# with the plain configuration's library, not compiled again. The closing
# lines of every step are repeated at the end.
#   ZANTIBREL_JOBS     parallel build and test jobs (default: every core)
#   ZANTIBREL_FUZZ_SECONDS  length of each fuzz run (default 60; 0 skips them)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build_configs.sh

jobs=${ZANTIBREL_JOBS:-$(nproc)}
fuzz_seconds=${ZANTIBREL_FUZZ_SECONDS:-60}
fuzz_targets=(compress_fuzzer decompress_fuzzer parallel_road_fuzzer plugins_fuzzer)
logs=build/test-logs
mkdir -p "$logs"
rm -f "$logs"/*.log
export UBSAN_OPTIONS=print_stacktrace=1
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan_suppressions.txt"

# Runs a step with its output shown and kept in $logs/NAME.log.
step() {
  local name=$1
  shift
  echo "=== $name"
  "$@" 2>&1 | tee "$logs/$name.log"
  return "${PIPESTATUS[0]}"
}

# Build output is long; it is shown only when the build fails.
quiet_build() {
  local config=$1
  shift
  "$@" >"$logs/build-$config.txt" 2>&1 || { cat "$logs/build-$config.txt"; return 1; }
}

build() {
  local config=$1
  configure_build "$config"
  quiet_build "$config" cmake --build "$(build_dir "$config")" -j "$jobs"
}

# pip builds the plain configuration, its unit tests included, and installs
# the module from it.
build_plain_and_module() {
  CMAKE_BUILD_PARALLEL_LEVEL=$jobs quiet_build plain bash scripts/setup_venv.sh $(plain_pip_settings)
}

run_ctest() {
  local config=$1
  shift
  step "ctest-$config" ctest --test-dir "$(build_dir "$config")" --output-on-failure -j "$jobs" "$@"
}

count_tests() {  # CONFIG FILTER
  ctest --test-dir "$(build_dir "$1")" -N -R "$2" | sed -n 's/^Total Tests: //p'
}

# The thread configuration builds only the test files that name a
# concurrency test; one named elsewhere must not go unrun in silence.
check_thread_test_count() {
  local expected actual
  expected=$(count_tests plain "$concurrent_tests")
  actual=$(count_tests thread "$concurrent_tests")
  if [ "$actual" != "$expected" ]; then
    echo "the thread configuration has $actual of the $expected tests matching '$concurrent_tests':" \
      "name each such test on its TEST line" >&2
    return 1
  fi
}

# The fuzz targets run side by side, as many at once as there are jobs; each
# run's output is shown when it ends.
fuzz() {
  .venv/bin/python fuzz/make_seeds.py build/fuzz-seeds
  local status=0
  printf '%s\n' "${fuzz_targets[@]}" |
    xargs -P "$jobs" -I{} bash -c 'bash scripts/run_fuzz.sh --prepared {} "$0" >"$1/fuzz-{}.log" 2>&1' \
      "$fuzz_seconds" "$logs" || status=$?
  for target in "${fuzz_targets[@]}"; do
    echo "=== fuzz-$target"
    cat "$logs/fuzz-$target.log"
  done
  return "$status"
}

summary() {
  echo
  echo "=== summary"
  for log in "$logs"/*.log; do
    echo "--- $(basename "$log" .log)"
    grep -E 'tests passed|tests failed|Total Test time|without a finding|finding \(|[0-9]+ (passed|failed)|drifted' \
      "$log" | tail -n 3 || true
  done
}
trap summary EXIT

# The format check needs clang-format before the first build installs it.
bash scripts/install_system_packages.sh
step format bash scripts/check_format.sh
build_plain_and_module
run_ctest plain
build sanitize
run_ctest sanitize
build thread
check_thread_test_count
run_ctest thread -R "$concurrent_tests"
if [ "$fuzz_seconds" -gt 0 ]; then
  fuzz
fi
step pytest .venv/bin/python -m pytest -q tests/python
