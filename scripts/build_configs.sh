# Sourced by the test and fuzz scripts: one build directory per
# configuration, each configured the same way wherever it is built.
#   plain     GCC, the unit tests as shipped
#   sanitize  clang with AddressSanitizer, UndefinedBehaviorSanitizer and
#             coverage feedback: the unit tests and the fuzz targets
#   thread    GCC with ThreadSanitizer: the unit tests
build_dir() { echo "build/$1"; }

configure_build() {
  local config=$1 extra=()
  case "$config" in
    plain) extra=() ;;
    sanitize) extra=(-DCMAKE_CXX_COMPILER=clang++ -DZANTIBREL_SANITIZE=address,undefined -DZANTIBREL_BUILD_FUZZERS=ON) ;;
    thread) extra=(-DZANTIBREL_SANITIZE=thread) ;;
    *) echo "unknown build configuration: $config" >&2; return 1 ;;
  esac
  cmake -S . -B "$(build_dir "$config")" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZANTIBREL_BUILD_TESTS=ON -DZANTIBREL_BUILD_MODULE=OFF "${extra[@]}" >/dev/null
}
