#!/bin/sh
# Start-up and key-press figures of the program under xvfb-run:
#   - exec to the first painted screen, median of several runs (the data folder
#     already holds its state files, as on every start but the first);
#   - resident memory right after that first paint;
#   - a tap on a keypad key to the repainted screen, median of 300 taps.
# Usage: bench/startup.sh [path/to/tallybrook] [runs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-build/gui/tallybrook}
runs=${2:-11}
[ -x "$exe" ] || { echo "startup.sh: no program at $exe" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "startup.sh: xvfb-run is missing" >&2; exit 2; }
exec xvfb-run -a -s "-screen 0 1024x768x24" python3 "$here/startup_runs.py" "$exe" "$runs"
