#!/usr/bin/env bash
# The layering check against a small tree of known offences and allowed includes.
#   check_layers_test.sh CHECKER
set -euo pipefail
checker=$1
tree=$(mktemp -d "${TMPDIR:-/tmp}/tb-layers.XXXXXX")
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{engine,modes,statistics/gui,app/core,app/gui,skin/format,resources,platform}

# Allowed: the standard library, other core folders, the skin format, the gui
# half of statistics and the gui itself.
printf '#include <string>\n#include "engine/Mode.h"\n#include "skin/format/DibImage.h"\n' >"$tree/engine/Fine.h"
printf '#include <QWidget>\n#include "platform/Drawing.h"\n' >"$tree/statistics/gui/Plot.h"
printf '#include <QString>\n#include "skin/Keypad.h"\n' >"$tree/app/gui/Window.cpp"
printf '// #include <QString> in a comment\n#include "modes/TipMode.h"\n' >"$tree/modes/Fine.cpp"
# Refused.
printf '#pragma once\n#include <QString>\n' >"$tree/engine/Bad.h"
printf '#include <vector>\n  #  include "platform/UiTexts.h"\n' >"$tree/modes/Bad.cpp"
printf '#include "skin/SkinFile.h"\n#include "controls/TextFit.h"\n' >"$tree/skin/format/Bad.cpp"
printf '#include "app/gui/MainWindow.h"\n#include <QtCore/qglobal.h>\n' >"$tree/app/core/Bad.cpp"
printf '#include "statistics/gui/Plot.h"\n' >"$tree/statistics/Bad.cpp"
printf '#include "gui/pages/Page.h"\n' >"$tree/resources/Bad.cpp"

expected='engine/Bad.h:2: includes "QString": the core (engine/) may not include Qt
modes/Bad.cpp:2: includes "platform/UiTexts.h": the core (modes/) may not include platform/
statistics/Bad.cpp:1: includes "statistics/gui/Plot.h": the core (statistics/) may not include the gui
app/core/Bad.cpp:1: includes "app/gui/MainWindow.h": the core (app/core/) may not include the gui
app/core/Bad.cpp:2: includes "QtCore/qglobal.h": the core (app/core/) may not include Qt
skin/format/Bad.cpp:1: includes "skin/SkinFile.h": the core (skin/format/) may not include skin/
skin/format/Bad.cpp:2: includes "controls/TextFit.h": the core (skin/format/) may not include controls/
resources/Bad.cpp:1: includes "gui/pages/Page.h": the core (resources/) may not include the gui'

status=0
actual=$(bash "$checker" "$tree") || status=$?
if [ "$status" -ne 1 ] || [ "$actual" != "$expected" ]; then
  echo "the check gave status $status (1 expected) and:"
  echo "$actual"
  echo "expected:"
  echo "$expected"
  exit 1
fi

# Without the offences, the same tree passes.
find "$tree" -name 'Bad*' -delete
bash "$checker" "$tree" >/dev/null || { echo "the check refuses a clean tree"; exit 1; }
echo "the check reports each offence of the fixture and passes it once they are gone"
