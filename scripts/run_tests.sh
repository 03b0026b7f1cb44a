#!/usr/bin/env bash
# Builds and runs every test: the C++ unit tests through ctest, then the
# Python tests through pytest against the installed module.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup_venv.sh

jobs=$(nproc)
cmake -S . -B build/tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZANTIBREL_BUILD_TESTS=ON -DZANTIBREL_BUILD_MODULE=OFF
cmake --build build/tests -j "$jobs"
ctest --test-dir build/tests --output-on-failure -j "$jobs"

.venv/bin/python -m pytest -q tests/python
