#pragma once
// A skin as an author edits it: a folder of PNG pictures and one commented INI
// description (skin.ini) of everything else a skin file holds. `unpack` writes
// such a folder from a skin file; `build` reads it back through the one writer.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "skin/format/SkinWriter.h"

namespace tb {

inline constexpr const char* kSkinDescriptionFile = "skin.ini";
inline constexpr int kSkinDescriptionVersion = 1;

// The file name of each picture in an unpacked folder.
const char* skinPictureFileName(SkinPicture picture);

struct SkinFolderResult {
    bool ok = false;
    std::string message; // why it failed: the file, the field or line, and the rule
};

// Writes the pictures and skin.ini of `skin` into `folder` (made if missing).
SkinFolderResult unpackSkin(std::span<const std::uint8_t> skin, const std::string& folder);

// Reads an unpacked folder into the parts of a skin file, checking every rule the
// reader and the program rely on.
SkinFolderResult readSkinFolder(const std::string& folder, SkinParts& parts);

// Reads `folder` and writes the skin file `out` atomically (nothing is written
// when the folder is refused, and the file written always passes the reader).
SkinFolderResult buildSkin(const std::string& folder, const std::string& out);

} // namespace tb
