#pragma once
// The key click and the menu pop, synthesised as 16-bit mono PCM WAV files.
#include <QString>

namespace tbgen {

bool writeSounds(const QString& outDir);

} // namespace tbgen
