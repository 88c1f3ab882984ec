#pragma once
// The built-in skin file: its fifteen pictures, the sprite sets, panel labels and
// the key faces of every layout, assembled in the skin file layout.
#include <cstdint>
#include <vector>

#include <QString>

namespace tbgen {

// The skin's bytes; when `previewDir` is not empty, sample screens of every mode
// are written there as PNG files to look at. Empty on failure (reported on stderr).
std::vector<std::uint8_t> buildSkin(const QString& previewDir);

} // namespace tbgen
