#!/usr/bin/env bash
# Renders the screen of all seven modes at scale 1 and 2 into a folder (default
# screenshots/), without a display: scripts/screenshots.sh [FOLDER] [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/screenshots}"
build="${2:-$root/build}"
exe="$build/gui/tallybrook"
if [[ ! -x "$exe" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DTB_BUILD_GUI=ON >/dev/null
    cmake --build "$build" --target tallybrook
fi
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
for mode in simple engineering statistics units currency mortgage tip; do
    for scale in 1 2; do
        "$exe" --screenshot "$out/$mode-$scale.png" --mode "$mode" --scale "$scale"
    done
done
echo "screenshots in $out"
