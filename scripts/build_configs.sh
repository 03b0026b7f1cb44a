# Sourced by the test and fuzz scripts: one build directory per
# configuration, each configured the same way wherever it is built.
#   plain     GCC with the module's own flags: the unit tests as shipped, and
#             the module, built once in the same directory by pip
#   sanitize  clang with AddressSanitizer, UndefinedBehaviorSanitizer and
#             coverage feedback: the unit tests and the fuzz targets
#   thread    GCC with ThreadSanitizer: the concurrency tests, and only the
#             test files that define them
# The sanitizer configurations optimise less and keep line tables only: that
# halves their compile time, and a report still names every file and line.
build_dir() { echo "build/$1"; }

# The tests that run threads at once on shared structures (the dictionary
# manager, which the parallel road's chunk workers share, the per-thread
# instances of compiled patterns, ...) and the module's calls from several
# threads at once. The parallel road's own tests are left out of the thread
# configuration (they run under the other two): Debian's oneTBB runtime is
# not built with the sanitizer, so the hand-over of work into and out of its
# worker threads is invisible to it and every result a worker writes reads as
# a race.
concurrent_tests='DictionaryManager|Concurren'

# Where pip builds the module when the test command asks it to build the
# plain configuration's tests beside it.
plain_pip_settings() {
  echo "--config-settings=build-dir=$(build_dir plain)"
  echo "--config-settings=cmake.define.ZANTIBREL_BUILD_TESTS=ON"
}

configure_build() {
  local config=$1 extra=()
  case "$config" in
    sanitize)
      extra=(-DCMAKE_CXX_COMPILER=clang++ -DZANTIBREL_SANITIZE=address,undefined -DZANTIBREL_BUILD_FUZZERS=ON
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG") ;;
    thread)
      extra=(-DZANTIBREL_SANITIZE=thread "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
        "-DZANTIBREL_TEST_FILTER=$concurrent_tests") ;;
    *) echo "unknown build configuration: $config" >&2; return 1 ;;
  esac
  cmake -S . -B "$(build_dir "$config")" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZANTIBREL_BUILD_TESTS=ON -DZANTIBREL_BUILD_MODULE=OFF "${extra[@]}" >/dev/null
}
