#pragma once
// "preferences.ini" of the data folder: what "set.dat" has no room for (its layout
// is fixed). INI text of at most 64 KiB, replaced atomically; a rewrite keeps the
// keys this version does not know. A missing, oversized or unreadable file gives
// the defaults, and one that is there but cannot be read is never overwritten.
//
// Later settings add a getter and a setter over value()/set() with their own
// section and key.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/FileIo.h"
#include "engine/IniFile.h"

namespace tb {

class Preferences {
public:
    static constexpr const char* kFileName = "preferences.ini";
    static constexpr std::size_t kMaxFileSize = 64u << 10;
    static constexpr const char* kSkins = "skins";
    static constexpr const char* kUi = "ui";

    // The file in `dataFolder`; an empty folder means nothing is read or written.
    static std::string pathIn(const std::string& dataFolder);

    Preferences() = default;
    explicit Preferences(std::string path) : path_(std::move(path)) {}

    // Reads the file; the defaults stand for anything but Ok.
    ReadStatus load();
    // Writes the file (created when missing). False when there is no path, the file
    // was there but unreadable at load, or the write failed.
    bool save() const;
    const std::string& path() const { return path_; }

    // The skin-info page: the address it shows and the page its link opens (both
    // empty by default: the link is hidden).
    std::string skinInfoAddress() const { return value(kSkins, "infoAddress"); }
    std::string skinInfoPage() const { return value(kSkins, "infoPage"); }
    // The program that removes skins; empty: tallybrook-skin beside the executable.
    std::string uninstaller() const { return value(kSkins, "uninstaller"); }
    bool setSkinInfoAddress(std::string_view v) { return set(kSkins, "infoAddress", v); }
    bool setSkinInfoPage(std::string_view v) { return set(kSkins, "infoPage", v); }
    bool setUninstaller(std::string_view v) { return set(kSkins, "uninstaller", v); }

    // The interface language ("zh", "en") and the view size ("1", "2") the user chose
    // in the main menu; empty: not chosen.
    std::string language() const { return value(kUi, "language"); }
    std::string viewSize() const { return value(kUi, "size"); }
    bool setLanguage(std::string_view v) { return set(kUi, "language", v); }
    bool setViewSize(std::string_view v) { return set(kUi, "size", v); }

    // Raw access for the settings of later versions; empty when missing.
    std::string value(std::string_view section, std::string_view key) const;
    bool set(std::string_view section, std::string_view key, std::string_view value);

private:
    std::string path_;
    IniFile file_;
    bool leftAlone_ = false;
};

} // namespace tb
