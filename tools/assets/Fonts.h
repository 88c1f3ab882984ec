#pragma once
// The six digit-font strips and the monochrome captions, at 1x and 2x.
#include <QString>

namespace tbgen {

bool writeFonts(const QString& outDir, const QString& previewDir);

} // namespace tbgen
