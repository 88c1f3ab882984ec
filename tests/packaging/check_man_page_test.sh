#!/usr/bin/env bash
# Usage: check_man_page_test.sh CHECK PROGRAM MAN_PAGE
# The man page check refuses a page that lost an option or a token of --help and
# one that names an option the program no longer has.
set -euo pipefail
check=$1 program=$2 page=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
expect_refused() {
  local name=$1 edit=$2 want=$3
  sed -E "$edit" "$page" >"$scratch/$name.1"
  if out=$(bash "$check" "$program" "$scratch/$name.1"); then
    echo "the check passes a page with $name"; exit 1
  fi
  grep -qF -- "$want" <<<"$out" || { echo "the check on a page with $name says: $out"; exit 1; }
}
expect_refused "a lost option" 's/\\-\\-help/\\-\\-hlep/g' "does not name --help"
expect_refused "an option too many" 's/^\.SH OPTIONS/&\n.TP\n.B \\-\\-gone/' "names --gone"
if grep -qE '^\.BI [a-z-]+:' "$page"; then
  expect_refused "a renamed token" '0,/^\.BI ([a-z-]+):/s//.BI \1x:/' "x:, which"
fi
echo "the man page check finds each fault"
