#!/usr/bin/env bash
# Configures and builds Tallybrook into build/ (or $TB_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${TB_BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j "$jobs"
