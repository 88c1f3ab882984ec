/*
 * Keeps the preferences as INI data in memory, filled by load and written back by save. Setters
 * change memory only, so a change lasts only once save succeeds, and a new load discards unsaved
 * ones.
 */
#include "app/core/Preferences.h"

namespace tb {

std::string Preferences::pathIn(const std::string& dataFolder)
{
    if (dataFolder.empty())
        return {};
    // Both "data" and "data/" give "data/preferences.ini".
    return dataFolder + (dataFolder.back() == '/' ? "" : "/") + kFileName;
}

ReadStatus Preferences::load()
{
    file_ = IniFile{};
    leftAlone_ = false;
    if (path_.empty())
        return ReadStatus::Missing;
    IniLoad l = loadIniFile(path_, kMaxFileSize);
    if (l.status == ReadStatus::Ok)
        file_ = std::move(l.file);
    // What cannot be read may still be the user's: it is not replaced by defaults.
    leftAlone_ = l.status != ReadStatus::Ok && l.status != ReadStatus::Missing;
    return l.status;
}

bool Preferences::save() const
{
    // The flag from the last load blocks writing until another load finds the file readable or
    // missing.
    if (path_.empty() || leftAlone_)
        return false;
    return saveIniFile(path_, file_);
}

std::string Preferences::value(std::string_view section, std::string_view key) const
{
    const std::string* v = file_.value(section, key);
    return v ? *v : std::string{};
}

bool Preferences::set(std::string_view section, std::string_view key, std::string_view value)
{
    return file_.set(section, key, value);
}

} // namespace tb
