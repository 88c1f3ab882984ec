#pragma once
// The user's settings and the values derived from them. One instance, owned by
// the application; "set.dat" holds it (SettingsFile).
#include <cstdint>

namespace tb {

struct NumberSettings;

struct Settings {
    static constexpr int kLastUsedMode = 7;
    static constexpr int kLastUsedDisplayMode = 4;

    int currentMode = 0;
    int startupMode = kLastUsedMode;
    int displayMode = 0;
    int startupDisplayMode = kLastUsedDisplayMode;
    int logic = 0;
    bool showStack = true;
    bool grouping = true;
    int engineeringRadix = 0;
    int angleUnit = 0;
    int wordSize = 0;
    int precision = 12;
    int selectedModel = 0;
    bool keyClick = true;
    bool regional = true;
    std::int32_t decimalSeparator = 0;
    std::int32_t groupSeparator = 1;
    std::int32_t colourScheme = 0;
    bool functionPage = true;
    bool statisticsPage = true;
    double taxRate = 0;
    std::int32_t skinId = 0;

    // Not stored: 10 at every start.
    int statisticsBinCount = 10;

    // Derived for a mode: the base is the Engineering radix in mode 1 only;
    // the display format is the user's in modes 0 and 1, Float elsewhere; the
    // precision is 10 in mode 4, 2 in modes 5 and 6, the user's otherwise.
    int baseFor(int mode) const { return mode == 1 ? engineeringRadix : 0; }
    int displayFormatFor(int mode) const { return mode <= 1 ? displayMode : 0; }
    int precisionFor(int mode) const { return mode == 4 ? 10 : (mode == 5 || mode == 6) ? 2 : precision; }

    // Applies the start-up choices (startupMode, startupDisplayMode) after a load.
    void applyStartupChoices();

    // Copies what the number formatting needs for `mode` into `ns` and
    // recomputes its derived values. Separators are set by computeSeparators.
    void applyTo(NumberSettings& ns, int mode) const;
};

} // namespace tb
