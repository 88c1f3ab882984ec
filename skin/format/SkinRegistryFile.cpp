/*
 * Keeps the list of installed skins in an INI file in the data folder. Reading turns the section's
 * entries into items; an edit loads the whole file, changes one entry and saves everything again.
 * No state is held between calls, so each one works on the file as it stands at that moment.
 */
#include "skin/format/SkinRegistryFile.h"

#include <algorithm>

namespace tb {

namespace {

// The registry as it stands, for an edit: a missing one is empty; one that is
// there but cannot be read is not replaced.
bool loadForEdit(const std::string& path, IniFile& out)
{
    IniLoad load = loadIniFile(path, SkinRegistryFile::kMaxFileSize);
    if (load.status != ReadStatus::Ok && load.status != ReadStatus::Missing)
        return false;
    out = std::move(load.file);
    return true;
}

} // namespace

std::string SkinRegistryFile::filePath(const std::string& dataFolder)
{
    if (dataFolder.empty())
        return {};
    return dataFolder.back() == '/' ? dataFolder + kFileName : dataFolder + '/' + kFileName;
}

std::vector<SkinRegistryItem> SkinRegistryFile::items(const IniFile& file)
{
    std::vector<SkinRegistryItem> out;
    for (auto& entry : file.entries(kSection)) {
        // Skipped before names are compared, so "A=" followed by "A=/x" still gives A the path /x.
        if (entry.second.empty())
            continue;
        const auto same = [&entry](const SkinRegistryItem& i) { return i.name == entry.first; };
        // Must be tested before the moves below, because `same` looks at entry.first.
        if (std::none_of(out.begin(), out.end(), same))
            out.push_back({std::move(entry.first), std::move(entry.second)});
    }
    return out;
}

SkinRegistryRead SkinRegistryFile::read(const std::string& dataFolder)
{
    SkinRegistryRead out;
    if (dataFolder.empty())
        return out;
    const IniLoad load = loadIniFile(filePath(dataFolder), kMaxFileSize);
    out.status = load.status;
    if (load.status == ReadStatus::Ok)
        out.items = items(load.file);
    return out;
}

bool SkinRegistryFile::createWhenMissing(const std::string& dataFolder)
{
    if (dataFolder.empty())
        return false;
    const std::string path = filePath(dataFolder);
    // Asks for no bytes, as only the status matters. A file that is there but cannot be used gives
    // false and is not overwritten.
    const FileRead head = readFileHead(path, 0);
    if (head.status != ReadStatus::Missing)
        return head.ok();
    const std::string header = std::string("[") + kSection + "]\n";
    return writeFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(header.data()), header.size()});
}

SkinRegistryFile::Edit SkinRegistryFile::add(const std::string& dataFolder, const std::string& name,
                                             const std::string& path)
{
    IniFile file;
    if (!loadForEdit(filePath(dataFolder), file))
        return Edit::Unreadable;
    // An empty path is refused because items would skip such an entry.
    if (path.empty() || !file.set(kSection, name, path))
        return Edit::BadEntry;
    return saveIniFile(filePath(dataFolder), file) ? Edit::Done : Edit::Unwritable;
}

SkinRegistryFile::Edit SkinRegistryFile::remove(const std::string& dataFolder, const std::string& name)
{
    IniFile file;
    if (!loadForEdit(filePath(dataFolder), file))
        return Edit::Unreadable;
    // Whether the name was there is not checked; the file is saved either way.
    file.remove(kSection, name);
    return saveIniFile(filePath(dataFolder), file) ? Edit::Done : Edit::Unwritable;
}

} // namespace tb
