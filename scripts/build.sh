#!/usr/bin/env bash
# Configures and builds Tallybrook into build/ (or $TB_BUILD_DIR). Arguments go to
# cmake; warnings are errors only when asked (-DTB_WERROR=ON, as CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${TB_BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTB_WERROR=OFF "$@" >/dev/null
cmake --build "$dir" -j "$jobs"
