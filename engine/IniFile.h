#pragma once
// Small INI files of our own, on bytes: "[section]" lines, "key=value" lines and
// ";" or "#" comments. Keys and values are UTF-8 byte strings, compared exactly;
// white space around them is dropped, and a value in double quotes keeps its
// own. A rewrite keeps every line it did not change, comments and unknown keys
// included, so a file edited by hand or by a newer program survives.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/FileIo.h"

namespace tb {

class IniFile {
public:
    // Larger files are refused whole, as if empty.
    static constexpr std::size_t kMaxFileSize = 1u << 20;

    IniFile() = default;
    static IniFile parse(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> bytes() const;

    // The value of the first `key` in the sections named `section`; null when none.
    const std::string* value(std::string_view section, std::string_view key) const;
    // Every key=value line of the sections named `section`, in file order.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;
    // Sets the first `key` of `section` (adding the key, or the section, at its
    // end when missing). False, and nothing changed, for a name or value that
    // would not read back the same (line breaks, "=" in a key, a key that looks
    // like a comment or a section).
    bool set(std::string_view section, std::string_view key, std::string_view value);
    // Adds a `key` line at the end of `section` even when the key is there
    // already (lists of records); false as for `set`.
    bool append(std::string_view section, std::string_view key, std::string_view value);
    // Adds a "; text" line at the end of `section` (the top of the file for "").
    void comment(std::string_view section, std::string_view text);
    // Removes every `key` line of `section`; false when there was none.
    bool remove(std::string_view section, std::string_view key);

    static bool isWritableKey(std::string_view key);
    static bool isWritableValue(std::string_view value);

private:
    struct Line {
        std::string raw;   // as read, without its line end; rebuilt when edited
        bool entry = false;
        std::string key, value;
    };
    struct Section {
        std::string name; // empty for the lines before the first header
        bool hasHeader = false;
        std::vector<Line> lines;
    };
    static Line entryLine(std::string_view key, std::string_view value);
    Section& sectionForAppend(std::string_view section);

    std::vector<Section> sections_{Section{}};
};

struct IniLoad {
    ReadStatus status = ReadStatus::Missing;
    IniFile file; // empty unless Ok
};

// Reads an INI file through the shared reader (regular files only, no waiting,
// at most `maxBytes`).
IniLoad loadIniFile(const std::string& path, std::size_t maxBytes = IniFile::kMaxFileSize);
// Replaces the file atomically; false when it could not be written.
bool saveIniFile(const std::string& path, const IniFile& file);

} // namespace tb
