#!/usr/bin/env bash
# Prints the path of a Python 3.12 interpreter: the one on PATH if it is 3.12,
# else the newest 3.12 under pyenv.
set -euo pipefail
# A pyenv shim is on PATH even when 3.12 is not the selected version, so the
# candidate must actually start.
if command -v python3.12 >/dev/null 2>&1 && python3.12 -c '' >/dev/null 2>&1; then
  command -v python3.12
  exit 0
fi
root=$(pyenv root 2>/dev/null || echo "${PYENV_ROOT:-$HOME/.pyenv}")
candidate=$(ls -d "$root"/versions/3.12.* 2>/dev/null | sort -V | tail -n 1)
if [ -n "$candidate" ] && [ -x "$candidate/bin/python3" ]; then
  echo "$candidate/bin/python3"
  exit 0
fi
echo "no Python 3.12 found (tried python3.12 on PATH and pyenv under $root)" >&2
exit 1
