#pragma once
// What a start of the window decides before it is made: the interface language and
// the view size, each from the command line, else the user's saved choice, else the
// desktop.
#include <functional>
#include <optional>
#include <string_view>

#include "resources/Language.h"

namespace tb {

// An environment variable's value, null when it is not set (std::getenv by default).
using EnvironmentLookup = std::function<const char*(const char*)>;
EnvironmentLookup processEnvironment();

// The first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and not empty
// decides: English when it begins with "en".
bool desktopIsEnglish(const EnvironmentLookup& environment);

// --lang, else the saved name ("zh", "en"; anything else is no choice), else English
// when the desktop is, else Chinese.
res::Language chooseLanguage(std::optional<res::Language> option, std::string_view saved,
                             const EnvironmentLookup& environment);

// A view size of the command line or the preferences: 1 or 2; nullopt for anything else.
std::optional<int> viewSizeFromName(std::string_view name);

} // namespace tb
