#!/usr/bin/env bash
# Checks the built tables (units, currencies, constants) against the committed
# digests, so that a change of a table source or of its compiler shows.
#   check_tables.sh GENERATED_DIR DIGESTS
set -euo pipefail
generated=$1
digests=$2
count=$(grep -c . "$digests")
[ "$count" -gt 0 ] || { echo "no digests in $digests"; exit 1; }
if ! (cd "$generated" && sha256sum --check --strict --quiet "$digests"); then
  echo "if the change is intended: (cd build/generated && sha256sum table_*.bin) > resources/tables/digests.sha256"
  exit 1
fi
echo "$count tables as recorded"
