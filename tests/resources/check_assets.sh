#!/usr/bin/env bash
# Regenerates the built-in assets into a scratch folder and compares them byte for
# byte with the committed ones, so that resources/assets/ is what the generator
# under tools/assets/ makes (and nobody edits a picture by hand).
#   check_assets.sh GENERATOR COMMITTED_DIR
set -euo pipefail
generator=$1
committed=$2
out=$(mktemp -d "${TMPDIR:-/tmp}/tb-assets.XXXXXX")
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$generator" "$out" >/dev/null

status=0
made=0
for f in "$out"/*; do
  name=$(basename "$f")
  made=$((made + 1))
  if [ ! -f "$committed/$name" ]; then
    echo "$name: made by the generator but not committed"
    status=1
  elif ! cmp -s "$f" "$committed/$name"; then
    echo "$name: differs from the committed file ($(cmp "$f" "$committed/$name" 2>&1 | head -n 1))"
    status=1
  fi
done
for f in "$committed"/*; do
  name=$(basename "$f")
  case $name in *.cmake) continue ;; esac # the list of ids, written by hand
  [ -f "$out/$name" ] || { echo "$name: committed but no longer made by the generator"; status=1; }
done
if [ "$made" -eq 0 ]; then
  echo "the generator made nothing"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "if the change is intended: bash tools/assets/generate.sh, and commit resources/assets/"
  exit 1
fi
echo "$made assets, each the same as committed"
