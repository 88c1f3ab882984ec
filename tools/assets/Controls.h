#pragma once
// The field-box strip, the drop-down arrows, the check-box picture and the skin
// preview's command-bar images, at 1x and 2x.
#include <QString>

namespace tbgen {

bool writeControls(const QString& outDir, const QString& previewDir);

} // namespace tbgen
