/*
 * Checks the unit conversion arithmetic in two ways. The static temperature conversion is called
 * directly, first within a tolerance and then bit for bit; after that a mode is driven through its
 * setters and judged by the result text. Those setters work on one stored input, so an expectation
 * depends on the calls before it.
 */
#include "modes/UnitConverterMode.h"

#include "engine/NumberSettings.h"
#include "tests/modes/ModeFixture.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

using U = UnitConverterMode;

struct TemperatureCase {
    double v;
    int from, to;
    double expected;
};

TEST(UnitConverterMode, TemperatureFormulas)
{
    const TemperatureCase cases[] = {
        {100, U::Celsius, U::Fahrenheit, 212}, {0, U::Celsius, U::Fahrenheit, 32},
        {-40, U::Fahrenheit, U::Celsius, -40}, {100, U::Celsius, U::Reaumur, 80},
        {0, U::Kelvin, U::Celsius, -273.15},   {300, U::Kelvin, U::Rankine, 540},
        {491.67, U::Rankine, U::Celsius, 0},   {80, U::Reaumur, U::Kelvin, 373.15},
        {212, U::Fahrenheit, U::Fahrenheit, 212},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(U::convertTemperature(c.v, c.from, c.to), c.expected, 1e-9)
            << c.v << " from " << c.from << " to " << c.to;
}

TEST(UnitConverterMode, TemperatureKeepsTheOrderOfOperations)
{
    // Fahrenheit goes (v - 32) x 5/9 + 273.15 to kelvin and back the same way;
    // other groupings differ in the last bits.
    const double v = 98.6;
    const double k = (v - 32) * 0.5555555555555556 + 273.15;
    EXPECT_EQ(U::convertTemperature(v, U::Fahrenheit, U::Kelvin), k);
    // Celsius is reached through kelvin: adding and then subtracting 273.15 can cost low bits, so
    // a direct (v - 32) x 5/9 need not compare equal.
    EXPECT_EQ(U::convertTemperature(v, U::Fahrenheit, U::Celsius), k - 273.15);
    EXPECT_EQ(U::convertTemperature(v, U::Fahrenheit, U::Reaumur), (k - 273.15) * 0.8);
}

struct UnitFixture : test::ModeFixture<UnitConverterMode, Mode::Units> {};

TEST_F(UnitFixture, FactorAndTemperatureRecomputeFromTheStoredValue)
{
    mode.setInput(0, 100);
    EXPECT_EQ(texts.resultText, u"0"); // factor 0 until a selection is made
    mode.setFactor(0.3048);
    EXPECT_EQ(texts.resultText, u"30.48");
    // Works on the stored 100, not on the 30.48 just shown: 100 x 1.8 + 32 = 212.
    mode.setTemperatureUnits(U::Celsius, U::Fahrenheit);
    EXPECT_EQ(texts.resultText, u"212");
    mode.setTemperatureUnits(U::Celsius, U::Kelvin); // only the to unit changed
    EXPECT_EQ(texts.resultText, u"373.15");
    mode.setFactor(1024);
    EXPECT_EQ(texts.resultText, u"102,400");
    mode.setInput(3, 5); // not a field: value kept, result rewritten
    EXPECT_EQ(mode.getInput(0), 100);
    EXPECT_EQ(mode.getInput(3), 0);
    EXPECT_EQ(texts.resultText, u"102,400");
}

TEST_F(UnitFixture, ResultUsesTheDisplayFormat)
{
    mode.setFactor(1);
    mode.setInput(0, -273.15);
    EXPECT_EQ(texts.resultText, u"-273.15");
    mode.setInput(0, 1e20);
    EXPECT_EQ(texts.resultText, u"1.e+20");
    // The stored input is still 1e20, so the product is 1e320, already beyond the largest double
    // of about 1.8e308.
    mode.setFactor(1e300);
    mode.setInput(0, 1e300); // overflows to infinity
    EXPECT_EQ(texts.resultText, u"-error-");
}

} // namespace
} // namespace tb
