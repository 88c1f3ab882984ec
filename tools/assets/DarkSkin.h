#pragma once
// The second shipped skin ("Dusk"): the built-in skin's layout and pictures
// recoloured into a dark case, written as an unpacked folder that CMake builds
// with `tallybrook-skin build`.
#include <cstdint>
#include <span>

#include <QString>

namespace tbgen {

inline constexpr std::uint16_t kDarkSkinId = 1;

// From the built-in skin's bytes; false on failure (reported on stderr).
bool writeDarkSkinFolder(std::span<const std::uint8_t> builtinSkin, const QString& folder);

} // namespace tbgen
