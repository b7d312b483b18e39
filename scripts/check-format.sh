#!/usr/bin/env bash
# Checks C++ layout against .clang-format (clang-format --dry-run -Werror): the files named, or every C++
# file of engine/ and host/. Fails when any differs, listing them.
#   scripts/check-format.sh [--count] [FILE...]   --count prints only how many differ and never fails
set -euo pipefail
cd "$(dirname "$0")/.."
count_only=0
if [ "${1:-}" = "--count" ]; then count_only=1; shift; fi
if [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'engine/*.cpp' 'engine/*.hpp' 'host/*.cpp' 'host/*.hpp' 'host/*.h')
fi
off=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || off+=("$f")
done
if [ "$count_only" = 1 ]; then
  echo "clang-format: ${#off[@]} of ${#files[@]} files differ from .clang-format (not yet enforced)"
  exit 0
fi
if [ "${#off[@]}" -gt 0 ]; then
  printf 'clang-format: %s of %s files differ from .clang-format:\n' "${#off[@]}" "${#files[@]}"
  printf '  %s\n' "${off[@]}"
  echo "  (clang-format -i FILE rewrites one; clang-format --dry-run FILE shows what changes)"
  exit 1
fi
echo "clang-format: ${#files[@]} files follow .clang-format"
