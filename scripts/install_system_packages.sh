#!/usr/bin/env bash
# Installs the Debian packages the build needs. Safe to run again: apt-get
# only installs what is missing. Needs root, or sudo without a prompt.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libre2-dev libtbb-dev nlohmann-json3-dev libtomlplusplus-dev libyaml-cpp-dev
  libexpat1-dev libfmt-dev libmd-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format-14
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

run_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi; }
export DEBIAN_FRONTEND=noninteractive
run_root apt-get update -q
run_root apt-get install -y -q --no-install-recommends "${missing[@]}"
