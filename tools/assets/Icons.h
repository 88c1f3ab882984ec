#pragma once
// The program's own icons and pre-drawn texts of the window chrome: the
// application icon at every size the desktop asks for, the menu strip's tool
// icons and the strip's menu-button captions in both languages, at 1x and 2x.
#include <QString>

namespace tbgen {

bool writeIcons(const QString& outDir, const QString& previewDir);

} // namespace tbgen
