// The skin registry (and every INI file) on arbitrary bytes: what is read
// writes back to bytes that read to the same entries, and an edit reads back.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/IniFile.h"
#include "skin/format/SkinRegistryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tb::IniFile ini = tb::IniFile::parse(std::span<const std::uint8_t>(data, size));
    const auto items = tb::SkinRegistryFile::items(ini);
    const auto entries = ini.entries(tb::SkinRegistryFile::kSection);

    const tb::IniFile back = tb::IniFile::parse(ini.bytes());
    if (back.entries(tb::SkinRegistryFile::kSection) != entries || back.bytes() != ini.bytes())
        std::abort();

    for (const auto& item : items)
        ini.remove(tb::SkinRegistryFile::kSection, item.name);
    if (!tb::SkinRegistryFile::items(tb::IniFile::parse(ini.bytes())).empty())
        std::abort();

    // A name and a value made of the input's bytes.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string key = text.substr(0, size / 2), value = text.substr(size / 2);
    if (ini.set("Skins", key, value)) {
        const tb::IniFile edited = tb::IniFile::parse(ini.bytes());
        const std::string* got = edited.value("Skins", key);
        if (!got || *got != value)
            std::abort();
    }
    return 0;
}
