#!/usr/bin/env bash
# Installs everything and compresses the sample log.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup_venv.sh
.venv/bin/python examples/demo.py examples/sample.log
