#!/usr/bin/env bash
# Fails when a C++ file of the tree drifts from .clang-format, naming each file that does.
# scripts/check-format.sh [--fix]   --fix formats those files in place instead.
set -euo pipefail
source "$(dirname "$0")/help.sh"
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (scripts/setup.sh)" >&2; exit 2; }
mapfile -t files < <(find bench content engine game shell tests tools \
  \( -name node_modules -o -name build \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
drifting=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || drifting+=("$f")
done
if [ ${#drifting[@]} -gt 0 ]; then
  printf 'not formatted with .clang-format: %s\n' "${drifting[@]}" >&2
  echo "run scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
