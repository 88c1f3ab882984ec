#pragma once
// The screen's and keypad's view of the application's settings.
#include "app/core/Settings.h"
#include "skin/ScreenSettings.h"

namespace tb {

inline ScreenSettings screenSettingsOf(Settings& s)
{
    return {s.currentMode, s.logic,    s.showStack,    s.keyClick,     s.colourScheme,  s.engineeringRadix,
            s.angleUnit,   s.wordSize, s.selectedModel, s.functionPage, s.statisticsPage};
}

} // namespace tb
