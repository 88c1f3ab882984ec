/*
 * Checks the conversions of modes and logics to and from names and numbers, and which modes belong
 * to which group. Unknown names give no value, while unknown numbers fall back to Simple.
 */
#include "engine/Mode.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(Mode, CommandLineNamesReadBackInAnyCase)
{
    for (Mode m : kAllModes) {
        EXPECT_EQ(modeFromName(modeName(m)), m);
        std::string upper(modeName(m));
        // Right only for the letters a to z, so a mode name with a digit or hyphen would be
        // garbled here.
        for (char& c : upper)
            c = static_cast<char>(c - 'a' + 'A');
        EXPECT_EQ(modeFromName(upper), m) << upper;
    }
    for (Logic l : kAllLogics)
        EXPECT_EQ(logicFromName(logicName(l)), l);
    EXPECT_EQ(modeFromName("mortgage"), Mode::Mortgage);
    EXPECT_EQ(logicFromName("RPN"), Logic::Rpn);
    for (const char* bad : {"", "unit", "simple ", "rpn"})
        EXPECT_FALSE(modeFromName(bad)) << bad;
    EXPECT_FALSE(logicFromName("algebra"));
}

TEST(Mode, DamagedNumbersFallBackAndGroupsHoldTheRightModes)
{
    EXPECT_EQ(modeFromInt(6), Mode::Tip);
    EXPECT_EQ(modeFromInt(7), Mode::Simple);
    EXPECT_EQ(modeFromInt(-1), Mode::Simple);
    EXPECT_EQ(logicFromInt(3), Logic::Simple);
    EXPECT_FALSE(isKnown(static_cast<Mode>(7)));

    std::string calculator, fields, converter, money;
    // Each mode adds its number as one digit, so a string such as "456" lists the members of a
    // group. This works while mode numbers stay below 10.
    for (Mode m : kAllModes) {
        const char n = static_cast<char>('0' + toInt(m));
        if (isCalculatorMode(m))
            calculator += n;
        if (hasInputFields(m))
            fields += n;
        if (isConverterMode(m))
            converter += n;
        if (isMoneyMode(m))
            money += n;
    }
    EXPECT_EQ(calculator, "01");
    EXPECT_EQ(fields, "45");
    EXPECT_EQ(converter, "3456");
    EXPECT_EQ(money, "456");
}

} // namespace
} // namespace tb
