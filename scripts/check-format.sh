#!/usr/bin/env bash
# Fails when a C++ source is not formatted as .clang-format says. With a git
# revision as argument, only the sources changed since it are checked;
# without, every tracked source (a second or two).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=AMR "$1" -- '*.cpp' '*.h')
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
[ ${#files[@]} -eq 0 ] && exit 0
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "Sources above are not formatted: run clang-format -i on them." >&2
  exit 1
fi
