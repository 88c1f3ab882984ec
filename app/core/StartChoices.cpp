/*
 * Settles the interface language and view size from the command line, saved names and the
 * environment. The environment comes in as a function, so a caller can supply its own values.
 */
#include "app/core/StartChoices.h"

#include <cstdlib>

namespace tb {

EnvironmentLookup processEnvironment()
{
    return [](const char* name) -> const char* { return std::getenv(name); };
}

bool desktopIsEnglish(const EnvironmentLookup& environment)
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(name);
        if (!value || !*value)
            continue;
        // The first non-empty value ends the search: LANGUAGE "de" gives false even when LANG is
        // "en_US". substr accepts values shorter than two characters.
        return std::string_view(value).substr(0, 2) == "en";
    }
    return false;
}

res::Language chooseLanguage(std::optional<res::Language> option, std::string_view saved,
                             const EnvironmentLookup& environment)
{
    if (option)
        return *option;
    if (const std::optional<res::Language> chosen = res::languageFromName(saved))
        return *chosen;
    return desktopIsEnglish(environment) ? res::Language::English : res::Language::Chinese;
}

std::optional<int> viewSizeFromName(std::string_view name)
{
    if (name == "1")
        return 1;
    if (name == "2")
        return 2;
    return std::nullopt;
}

} // namespace tb
