#pragma once
// The skin registry: "skins.ini" in the data folder, section [Skins], one line
// per installed skin, display name = full path of the skin file (UTF-8). The
// window reads it, `tallybrook-skin` edits it; both through this reader, which
// takes regular files of at most 1 MiB only and keeps the lines it does not
// know when it rewrites the file.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/FileIo.h"
#include "engine/IniFile.h"

namespace tb {

struct SkinRegistryItem {
    std::string name; // display name, as registered
    std::string path; // full path of the skin file
};

struct SkinRegistryRead {
    ReadStatus status = ReadStatus::Missing;
    std::vector<SkinRegistryItem> items; // empty unless the file was read
};

class SkinRegistryFile {
public:
    static constexpr const char* kFileName = "skins.ini";
    static constexpr const char* kSection = "Skins";
    static constexpr std::size_t kMaxFileSize = 1u << 20;

    enum class Edit { Done, Unreadable, Unwritable, BadEntry };

    static std::string filePath(const std::string& dataFolder);
    // The registered skins in file order (the first of equal names; lines with
    // an empty path skipped). A registry that is missing, too large or not a
    // file gives none; the status says which.
    static SkinRegistryRead read(const std::string& dataFolder);
    static std::vector<SkinRegistryItem> items(const IniFile& file);
    // An empty registry when there is none; false when it cannot be made.
    static bool createWhenMissing(const std::string& dataFolder);
    // Registers or replaces `name`; refuses to rewrite a registry it cannot read.
    static Edit add(const std::string& dataFolder, const std::string& name, const std::string& path);
    static Edit remove(const std::string& dataFolder, const std::string& name);
};

} // namespace tb
