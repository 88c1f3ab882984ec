#!/usr/bin/env bash
# Checks that the core includes nothing of the desktop: no Qt, no platform/, no
# controls/, no skin/ outside skin/format/, no gui (app/gui/, gui/, statistics/gui/).
# Prints one line per offending include and exits 1 when there is any.
#   check_layers.sh [ROOT]     (default: the top of this tree)
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2

core=(engine modes statistics app/core skin/format resources)

# Sets `why` to what a header is, when the core may not include it.
refusal()
{
  why=
  case $1 in
    Q[A-Za-z_]*) why="Qt" ;;
    skin/format/*) ;;
    platform/* | controls/* | skin/*) why="${1%%/*}/" ;;
    app/gui/* | gui/* | statistics/gui/*) why="the gui" ;;
  esac
}
include_re='include[[:space:]]*[<"]([^>"]*)[>"]'

found=0
for folder in "${core[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    case $file in statistics/gui/*) continue ;; esac # the drawing half of statistics
    rest=${hit#*:}
    line=${rest%%:*}
    [[ ${rest#*:} =~ $include_re ]] || continue
    header=${BASH_REMATCH[1]}
    refusal "$header"
    [ -n "$why" ] || continue
    echo "$file:$line: includes \"$header\": the core ($folder/) may not include $why"
    found=1
  done < <(find "$folder" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inc' \) \
             -print0 | sort -z | xargs -0 -r grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]')
done
[ "$found" -eq 0 ] && echo "layers: the core (${core[*]}) includes nothing of the desktop"
exit "$found"
