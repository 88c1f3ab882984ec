#!/usr/bin/env bash
# Regenerates every built-in asset under resources/assets/ (the skin, digit fonts,
# captions, control pictures, icons and sounds). Builds the generator in $TB_BUILD_DIR
# (default build/) with the gui on and runs it without a display. The shipped dark
# skin is made from the built-in one: add --dark-skin resources/skins/dark to
# refresh its source folder too.
#   tools/assets/generate.sh [--preview DIR] [--dark-skin DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${TB_BUILD_DIR:-build}
cmake -S . -B "$dir" -G Ninja -DTB_BUILD_GUI=ON >/dev/null
cmake --build "$dir" --target tb_assetgen -j "$(nproc)"
QT_QPA_PLATFORM=offscreen "$dir/tools/assets/tb_assetgen" resources/assets "$@"
