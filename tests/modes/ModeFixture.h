#pragma once
// A mode object on its own read-out texts and number settings, with the
// settings switched to the mode's number as the engine set does.
#include <gtest/gtest.h>

#include "engine/NumberSettings.h"
#include "engine/SharedTexts.h"

namespace tb::test {

template <class Mode, int kModeNumber>
struct ModeFixture : ::testing::Test {
    SharedTexts texts;
    NumberSettings settings;
    Mode mode{texts, settings};

    void SetUp() override
    {
        settings.mode = kModeNumber;
        settings.recompute();
    }
};

} // namespace tb::test
