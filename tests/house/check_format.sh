#!/usr/bin/env bash
# Checks that every C++ source of the project (src/, tests/, tools/; .cpp and .h) is laid out as
# the repository's .clang-format says. Prints the files that are not, and how to fix them.
# Usage: check_format.sh SOURCE_ROOT [CLANG_FORMAT]
set -euo pipefail
root="${1:?usage: check_format.sh SOURCE_ROOT [CLANG_FORMAT]}"
clang_format="${2:-clang-format}"
cd "$root"
[ -f .clang-format ] || { echo "no .clang-format in $root" >&2; exit 1; }

folders=()
for folder in src tests tools; do [ -d "$folder" ] && folders+=("$folder"); done
files=()
if [ ${#folders[@]} -ne 0 ]; then
  mapfile -d '' files < <(find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ sources under $root" >&2
  exit 1
fi
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
if "$clang_format" --dry-run --Werror "${files[@]}" 2>"$report"; then
  echo "${#files[@]} files checked, all formatted"
  exit 0
fi
# clang-format's own messages say where; the list below says which files to reformat.
head -n 40 "$report"
echo
echo "Not formatted as .clang-format says (fix with: clang-format -i FILE, or cmake --build build --target format):"
sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/  \1/p' "$report" | sort -u
exit 1
