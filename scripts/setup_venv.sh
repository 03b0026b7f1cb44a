#!/usr/bin/env bash
# Makes .venv from Python 3.12 and installs the module into it. Arguments are
# passed on to pip's install of the module (the test command names the build
# directory and asks for the unit tests too).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_system_packages.sh
if [ ! -x .venv/bin/python ]; then
  "$(bash scripts/python.sh)" -m venv .venv
fi
.venv/bin/python -m pip install -q --upgrade pip
.venv/bin/python -m pip install -q "scikit-build-core>=0.8" "pytest>=7" pyyaml
.venv/bin/python -m pip install -q --no-build-isolation "$@" .
