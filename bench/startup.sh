#!/bin/sh
# Start-up and key-press figures of the program against two floors, on one
# virtual X server (xvfb-run), watched from outside through X Damage:
#   - exec to the first paint, and to settled (the last paint before 300 ms
#     without any);
#   - RSS and PSS 1 s after the first paint (/proc/PID/smaps_rollup);
#   - a key press (XTest) to the repaint.
# The floors are built here: a bare Qt window of the program's window size that
# paints two filled rectangles, and the same linked with every shared library
# the program links. Runs are interleaved (program, floor, floor + libraries);
# each round rotates the order; the figures are medians, the ratios last.
# Usage: bench/startup.sh [path/to/tallybrook] [runs] [key presses per run] [another build]
# Another build of the program, when given, runs interleaved with the rest and is
# compared with the first (an A/B of a change).
# Needs: xvfb, g++, pkg-config, qt6-base-dev, libxdamage-dev, libxtst-dev.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-build/gui/tallybrook}
runs=${2:-15}
presses=${3:-30}
other=${4:-}
[ -z "$other" ] || [ -x "$other" ] || { echo "startup.sh: no program at $other" >&2; exit 2; }
[ -x "$exe" ] || { echo "startup.sh: no program at $exe" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "startup.sh: xvfb-run is missing" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cc -O2 -Wall -o "$work/observer" "$here/startup/observer.c" $(pkg-config --cflags --libs x11 xdamage xtst)
qt=$(pkg-config --cflags --libs Qt6Widgets)
g++ -std=c++17 -O2 -fPIC -o "$work/bare" "$here/startup/bare_window.cpp" $qt
# The program's own list of shared libraries, each kept even though unused.
libs=$(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/-l:\1/p')
g++ -std=c++17 -O2 -fPIC -o "$work/bare-linked" "$here/startup/bare_window.cpp" $qt -Wl,--no-as-needed $libs

xvfb-run -a -s "-screen 0 1024x768x24" python3 "$here/startup_runs.py" \
    "$work/observer" "$exe" "$work/bare" "$work/bare-linked" "$runs" "$presses" ${other:+"$other"}
