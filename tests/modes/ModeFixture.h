#pragma once
// A mode object on its own read-out texts and number settings, with the
// settings switched to the mode's number as the engine set does.
#include <gtest/gtest.h>

#include "engine/NumberSettings.h"
#include "engine/SharedTexts.h"

namespace tb::test {

template <class ModeObject, Mode kMode>
struct ModeFixture : ::testing::Test {
    SharedTexts texts;
    NumberSettings settings;
    ModeObject mode{texts, settings};

    void SetUp() override
    {
        settings.mode = kMode;
        settings.recompute();
    }
};

} // namespace tb::test
