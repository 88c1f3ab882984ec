#pragma once
// The Settings dialog's working copy: the twelve values it edits, taken from the
// settings when it opens and handed to the window's apply step on Done.
#include <cstdint>

#include "app/core/Settings.h"
#include "engine/Mode.h"

namespace tb {

struct SettingsValues {
    int startupMode = Settings::kLastUsedMode;               // 0..6, or last used
    int startupDisplayMode = Settings::kLastUsedDisplayMode; // 0..3, or last used
    int precision = 12;
    Logic logic = Logic::Simple;
    bool keyClick = true;
    bool regional = true;
    std::int32_t decimalSeparator = 0; // 0 point, 1 comma (2, 3 kept when stored so)
    std::int32_t groupSeparator = 1;   // 0 point, 1 comma, 2 space, 3 apostrophe
    bool grouping = true;
    int displayMode = 0;
    std::int32_t colourScheme = 0;
    std::int32_t skinId = 0;

    static SettingsValues from(const Settings& s);
    // The " 默认 " menu's values; the skin stays as given.
    static SettingsValues defaults(std::int32_t skinId);
    // The two separators name the same character.
    bool separatorsEqual() const { return decimalSeparator == groupSeparator; }

    bool operator==(const SettingsValues&) const = default;
};

} // namespace tb
