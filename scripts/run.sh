#!/usr/bin/env bash
# Installs what is missing, builds and starts Tallybrook. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -x build/gui/tallybrook ]; then
  exec build/gui/tallybrook "$@"
fi
exec build/app/tallybrook-keys --help
