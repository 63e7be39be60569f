#!/usr/bin/env bash
# Checks that every C and C++ source of the project in $1 is formatted as its .clang-format says, with the
# clang-format in $2; lists the files that are not.
set -euo pipefail
source=$1
clang_format=$2
command -v "$clang_format" >/dev/null ||
  { echo "FAIL: clang-format is not installed (scripts/setup --tests installs it)" >&2; exit 1; }
mapfile -t files < <(find "$source/src" "$source/tests" "$source/bench" "$source/fuzz" -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | sort)
[ "${#files[@]}" -gt 0 ] || { echo "FAIL: no sources found under $source" >&2; exit 1; }
unformatted=()
for f in "${files[@]}"; do
  "$clang_format" --dry-run --Werror "$f" 2>/dev/null || unformatted+=("${f#"$source"/}")
done
if [ "${#unformatted[@]}" -gt 0 ]; then
  printf 'FAIL: not formatted (clang-format -i FILE): %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "${#files[@]} sources formatted"
