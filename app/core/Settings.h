#pragma once
// The user's settings and the values derived from them. One instance, owned by
// the application; "set.dat" holds it (SettingsFile).
#include <cstdint>

#include "engine/Mode.h"

namespace tb {

struct NumberSettings;

struct Settings {
    // startupMode holds a mode's number, or this for "the mode used last".
    static constexpr int kLastUsedMode = kModeCount;
    static constexpr int kLastUsedDisplayMode = 4;

    Mode currentMode = Mode::Simple;
    int startupMode = kLastUsedMode;
    int displayMode = 0;
    int startupDisplayMode = kLastUsedDisplayMode;
    Logic logic = Logic::Simple;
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

    // The base for a mode: the Engineering radix in the Engineering mode only.
    // (A mode's display format and precision follow in NumberSettings::recompute.)
    int baseFor(Mode mode) const { return mode == Mode::Engineering ? engineeringRadix : 0; }

    // Applies the start-up choices (startupMode, startupDisplayMode) after a load.
    void applyStartupChoices();

    // Copies what the number formatting needs for `mode` into `ns` and
    // recomputes its derived values. Separators are set by computeSeparators.
    void applyTo(NumberSettings& ns, Mode mode) const;
};

} // namespace tb
