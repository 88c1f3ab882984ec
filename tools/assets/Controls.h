#pragma once
// The field-box strip, the drop-down arrows and the check-box picture, at 1x and 2x.
#include <QString>

namespace tbgen {

bool writeControls(const QString& outDir, const QString& previewDir);

} // namespace tbgen
