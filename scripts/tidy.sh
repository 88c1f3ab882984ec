#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the core's sources, in parallel, from the
# compile commands of a build; any finding fails. Builds nothing itself: the
# build folder must be configured (scripts/build.sh does it).
#   scripts/tidy.sh [BUILD_DIR]     (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
[ -f "$dir/compile_commands.json" ] || { echo "tidy: no $dir/compile_commands.json; run scripts/build.sh first" >&2; exit 2; }
root=$(pwd)
# The core's own sources, as the compile commands name them (not the generated tables).
mapfile -t files < <(grep -oE "\"file\": *\"$root/(engine|modes|statistics|app/core|skin/format|resources)/[^/\"]+\.cpp\"" \
  "$dir/compile_commands.json" | sed -E 's/.*"([^"]+)"$/\1/' | sort -u)
[ ${#files[@]} -gt 0 ] || { echo "tidy: no core sources in $dir/compile_commands.json" >&2; exit 2; }
log=$(mktemp "${TMPDIR:-/tmp}/tb-tidy.XXXXXX")
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 1 clang-tidy -p "$dir" --quiet >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -qE '(warning|error):' "$log"; then
  # A header's finding comes once for each file that includes it.
  grep -E '(warning|error|note):' "$log" | sed "s|$root/||; s|$dir/include/[^/]*/||" | awk '!seen[$0]++'
  echo "tidy: $(grep -E '(warning|error):' "$log" | sed "s|$dir/include/[^/]*/||" | sort -u | wc -l) findings in the core" >&2
  exit 1
fi
echo "tidy: ${#files[@]} core sources, no findings"
