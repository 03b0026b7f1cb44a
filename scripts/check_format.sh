#!/usr/bin/env bash
# Fails when a C++ source has drifted from .clang-format: the layout is the
# one clang-format 14 gives (`clang-format-14 -i FILE` mends a file).
#   ZANTIBREL_JOBS  files checked at once (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.hpp' 'tests/*.cpp' 'tests/*.hpp' 'fuzz/*.cpp' 'fuzz/*.hpp')
mapfile -t drifted < <(printf '%s\0' "${files[@]}" |
  xargs -0 -P "${ZANTIBREL_JOBS:-$(nproc)}" -I{} \
    sh -c 'clang-format-14 --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} | sort)
if [ ${#drifted[@]} -gt 0 ]; then
  printf 'drifted from .clang-format: %s\n' "${drifted[@]}" >&2
  echo "clang-format: ${#files[@]} files checked, ${#drifted[@]} drifted" >&2
  exit 1
fi
echo "clang-format: ${#files[@]} files checked, none drifted"
