#pragma once
// The settings the screen and the keypad use, as references into the window's own
// settings: the keypad's selectors and page keys write the second group, so the
// window sees their changes at once. The skin module needs nothing else of the
// application's state.
#include <cstdint>

#include "engine/Mode.h"

namespace tb {

struct ScreenSettings {
    const Mode& currentMode;
    const Logic& logic;
    const bool& showStack;
    const bool& keyClick;
    const std::int32_t& colourScheme;
    // Set by the keypad.
    int& engineeringRadix;
    int& angleUnit;
    int& wordSize;
    int& selectedModel;
    bool& functionPage;
    bool& statisticsPage;
};

} // namespace tb
