#!/usr/bin/env bash
# Usage: check_man_page.sh PROGRAM MAN_PAGE
# The man page and the program's --help name the same options (--NAME) and the
# same NAME:ARG tokens, so that neither is left behind when the other changes.
set -euo pipefail
program=$1 page=$2
options() { grep -oE -- '--[a-z][a-z-]*[a-z]' || true; }
tokens() { grep -oE '(^|[ ,])[a-z][a-z-]*:[A-Z]' | sed -E 's/^[ ,]//; s/[A-Z]$//' || true; }

help=$("$program" --help)
# Every program takes --help, whether its usage says so or not.
in_help=$( (options <<<"$help"; tokens <<<"$help"; echo --help) | sort -u)
# The roff source writes a minus as \- and a token as the tag of an item
# (`.TP` then `.BI name: ARG`); the examples may call other programs.
roff=$(sed -E '/^\.SH EXAMPLES/,/^\.SH [^E]/d; s/\\-/-/g' "$page")
in_page=$( (options <<<"$roff"
            awk 'tag { print } { tag = ($0 == ".TP") }' <<<"$roff" |
              sed -E 's/^\.[A-Z]+ //; s/"//g; s/([a-z]:) +([A-Z])/\1\2/g' | tokens) | sort -u)

status=0
while read -r w; do
  grep -qxF -- "$w" <<<"$in_page" || { echo "$page does not name $w, which $(basename "$program") --help does"; status=1; }
done <<<"$in_help"
while read -r w; do
  grep -qxF -- "$w" <<<"$in_help" || { echo "$page names $w, which $(basename "$program") --help does not"; status=1; }
done <<<"$in_page"
exit $status
