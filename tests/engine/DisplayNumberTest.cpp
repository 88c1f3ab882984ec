/*
 * Checks number display, key entry, base conversion, arithmetic, rounding and money text against
 * tables of literal results. The helpers fill a NumberSettings, call recompute to derive the
 * display fields from the user's choices, and build a DisplayNumber on it. A value then comes in
 * as a double, an integer, a mantissa with a power of ten, or single keys, and is read back as
 * text or from the number's fields. A number sees later changes to its settings, so the settings
 * object has to outlive it.
 */
#include "engine/DisplayNumber.h"

#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using tb::DisplayNumber;
using tb::NumberSettings;
using tb::Logic;
using tb::Mode;
using tb::modeName;

namespace {

std::string utf8(const std::u16string& s) { return tb::res::toUtf8(s); }

NumberSettings settingsFor(int format, int precision, bool grouping = false)
{
    NumberSettings s;
    s.userDisplayFormat = format;
    s.userPrecision = precision;
    // recompute derives the effective format and precision from the two user fields, so it has to
    // come after them.
    s.recompute();
    s.grouping = grouping;
    return s;
}

// A word size of 0 gives 32-bit words and 2 gives bytes: in the tests below -1 fills 32 binary
// digits with the first, and -8 becomes octal 370 with the second.
NumberSettings integerBase(int base, int wordSize, bool grouping = false, char16_t group = u' ')
{
    NumberSettings s;
    s.base = base;
    s.wordSize = wordSize;
    s.recompute();
    s.grouping = grouping;
    s.groupSeparator = group;
    return s;
}

// Builds a new number for each value, so nothing carries over between table rows, not even the
// reset to zero that formatResult performs after an error.
std::string result(const NumberSettings& s, double v)
{
    DisplayNumber n(s);
    n.setDouble(v);
    return utf8(n.formatResult());
}

// Keys: digits 0-9 / A-F, '.' point, 'e' exponent, '~' change sign, '<' backspace.
DisplayNumber typed(const NumberSettings& s, const std::string& keys)
{
    DisplayNumber n(s);
    // clear picks the representation for the current base, an integer in hexadecimal for instance,
    // so it comes before the first key.
    n.clear();
    // The case of a letter matters: 'E' is the hexadecimal digit 14, while 'e' starts an exponent.
    // Unknown characters are passed over silently.
    for (char k : keys) {
        if (k >= '0' && k <= '9')
            n.appendDigit(k - '0');
        else if (k >= 'A' && k <= 'F')
            n.appendDigit(k - 'A' + 10);
        else if (k == '.')
            n.startFraction();
        else if (k == 'e')
            n.startExponent();
        else if (k == '~')
            n.changeSign();
        else if (k == '<')
            n.deleteLastDigit();
    }
    // The number is returned as typed, without normalise, so formatEntry can still show an
    // unfinished "1." or "0.000".
    return n;
}

} // namespace

TEST(DisplayNumberFormatTest, ResultTexts)
{
    using F = NumberSettings;
    struct Case {
        int format, precision;
        bool grouping;
        double value;
        const char* text;
    };
    // Float and Fixed switch to an exponent when the integer part is too long or the decimals
    // would show only zeros: 1e14 has 15 digits and fits L = 15, 1e15 does not, and 0.001 at two
    // decimals becomes "1.e-3". A mantissa without decimals keeps its point. Eng keeps the
    // exponent a multiple of three, so 0.05 reads "50.e-3". The minus sign is not counted:
    // "-3.333333333333e-1" has 17 characters after it, which is L + 2.
    const Case cases[] = {
        {F::Float, 12, false, 1.0 / 3, "0.333333333333"},
        {F::Float, 12, false, 2.0 / 3, "0.666666666667"},
        {F::Float, 12, false, 123456789012345678.0, "1.23456789012e+17"},
        {F::Float, 12, false, 1e-12, "0.000000000001"},
        {F::Float, 12, false, 1e-13, "1.e-13"},
        {F::Float, 12, false, -2.5, "-2.5"},
        {F::Float, 12, false, 100000000000000.0, "100000000000000"},
        {F::Float, 12, false, 1e15, "1.e+15"},
        {F::Float, 12, true, 1234567.25, "1,234,567.25"},
        {F::Float, 12, true, -0.5, "-0.5"},
        {F::Float, 2, false, 2.0 / 3, "0.67"},
        // Exact decimal ties round to even, as printf does.
        {F::Float, 2, false, 0.125, "0.12"},
        {F::Float, 2, false, 0.375, "0.38"},
        {F::Float, 2, false, 0.001, "1.e-3"},
        {F::Fixed, 2, false, 12.5, "12.50"},
        {F::Fixed, 0, false, 13, "13."},
        {F::Fixed, 0, false, 0.5, "5.e-1"},
        {F::Fixed, 2, false, 0, "0.00"},
        {F::Fixed, 2, false, 1.0 / 3, "0.33"},
        {F::Fixed, 12, false, 1.0 / 3, "0.333333333333"},
        {F::Fixed, 4, true, 1234567, "1,234,567.0000"},
        {F::Fixed, 12, false, 123456.5, "123456.50000000"}, // padding stops at L
        {F::Sci, 4, false, 0, "0"},
        {F::Sci, 4, false, 5000, "5.e+3"},
        {F::Sci, 4, false, 0.000123456, "1.2346e-4"},
        {F::Sci, 4, false, 1, "1.e0"},
        {F::Sci, 12, false, -1.0 / 3, "-3.333333333333e-1"},
        {F::Sci, 12, false, 1.0 / 7e100, "1.4285714285e-101"}, // cut, not rounded, to L + 2
        {F::Eng, 2, false, 0.5, "500.e-3"},
        {F::Eng, 4, false, 12345, "12.345e+3"},
        {F::Eng, 4, false, 0.05, "50.e-3"},
        {F::Eng, 4, false, 1234567, "1.2346e+6"},
        {F::Eng, 0, false, 0, "0"},
    };
    for (const Case& c : cases) {
        const NumberSettings s = settingsFor(c.format, c.precision, c.grouping);
        EXPECT_EQ(result(s, c.value), c.text) << "format " << c.format << " P " << c.precision
                                              << " value " << c.value;
    }
}

TEST(DisplayNumberFormatTest, SeparatorsAndLengthCut)
{
    // The length limit applies before group separators go in. 14 digits, the comma and the 5 make
    // 16 characters, so the 5 is cut and the bare comma goes with it; the four separators then
    // bring the text to 18.
    NumberSettings s = settingsFor(NumberSettings::Float, 12, true);
    s.decimalSeparator = u',';
    s.groupSeparator = u'.';
    // The cut at 15 characters leaves no trailing separator.
    EXPECT_EQ(result(s, 12345678901234.5), "12.345.678.901.234");
    EXPECT_EQ(result(s, 1234.5), "1.234,5");

    // RPN stack shown: ten characters.
    NumberSettings rpn = settingsFor(NumberSettings::Float, 12);
    rpn.logic = Logic::Rpn;
    rpn.showStack = true;
    // displayLength depends on logic and showStack, so it is stale until recompute runs again.
    rpn.recompute();
    EXPECT_EQ(rpn.displayLength, 10);
    // "0.33333333" fills the ten characters, leading zero and point included. The next value has
    // 11 integer digits, so it takes an exponent, and that text may reach L + 2 = 12 characters.
    EXPECT_EQ(result(rpn, 1.0 / 3), "0.33333333");
    EXPECT_EQ(result(rpn, 12345678901.0), "1.234567e+10");
}

// The sign is a field of its own beside the magnitude, so a zero could still carry a minus. The
// three routes tried are a product with zero, a sum that cancels out, and a negative zero passed
// in.
TEST(DisplayNumberFormatTest, ZeroResultsHaveNoMinusSign)
{
    const NumberSettings s = settingsFor(NumberSettings::Float, 12);
    DisplayNumber a(s), b(s);
    a.setDouble(-5);
    b.setDouble(0);
    a.multiply(b);
    EXPECT_EQ(utf8(a.formatResult()), "0");
    a.setDouble(-5);
    b.setDouble(5);
    a.add(b);
    EXPECT_EQ(utf8(a.formatResult()), "0");
    a.setDouble(-0.0);
    EXPECT_EQ(utf8(a.formatResult()), "0");
}

TEST(DisplayNumberFormatTest, NonFiniteReadsErrorAndBecomesZero)
{
    const NumberSettings s = settingsFor(NumberSettings::Float, 12);
    DisplayNumber a(s), b(s);
    // 1e200 times 1e200 overflows a double to infinity. formatResult reports that once and also
    // changes the number: it becomes a positive zero, so the second call returns "0". A caller
    // that needs the error text has to keep the first result.
    a.setDouble(1e200);
    b.setDouble(1e200);
    a.multiply(b);
    EXPECT_EQ(utf8(a.formatResult()), "-error-");
    EXPECT_TRUE(a.isZero());
    EXPECT_EQ(a.sign, 1);
    EXPECT_EQ(utf8(a.formatResult()), "0");
    a.setDouble(std::nan(""));
    EXPECT_EQ(utf8(a.formatResult()), "-error-");
}

TEST(DisplayNumberFormatTest, IntegerBases)
{
    const NumberSettings hex = integerBase(NumberSettings::Hexadecimal, 0, true);
    DisplayNumber n(hex);
    n.setInteger(0xFFFFFFFF);
    EXPECT_EQ(utf8(n.formatResult()), "FFFF FFFF");

    // The longest text: 32 binary digits with separators.
    const NumberSettings bin = integerBase(NumberSettings::Binary, 0, true);
    DisplayNumber b(bin);
    b.setInteger(-1);
    const std::u16string text = b.formatResult();
    // 32 digits in groups of four need seven separators: 32 + 7 = 39.
    EXPECT_EQ(text.size(), 39u);
    EXPECT_EQ(utf8(text).substr(0, 10), "1111 1111 ");

    const NumberSettings oct = integerBase(NumberSettings::Octal, 2);
    DisplayNumber o(oct);
    o.setDouble(-1.9); // the sign is dropped, the value truncated
    EXPECT_EQ(utf8(o.formatResult()), "1");
    o.setInteger(-8); // two's complement within the byte
    // 256 - 8 = 248 = 3 * 64 + 7 * 8, hence 370 in octal.
    EXPECT_EQ(utf8(o.formatResult()), "370");
}

TEST(DisplayNumberEntryTest, EntryTexts)
{
    // The table rows hold pointers to these two objects, so both have to live as long as the
    // table.
    const NumberSettings plain = settingsFor(NumberSettings::Float, 12);
    const NumberSettings grouped = settingsFor(NumberSettings::Float, 12, true);
    struct Case {
        const NumberSettings* s;
        const char* keys;
        const char* text;
    };
    // Entry text follows the keys rather than the value, so typed zeros after the point stay.
    // After 'e' the sign key acts on the exponent, and an 'e' with no digits before it supplies a
    // mantissa of 1. In "1e201" the last 1 would make the exponent 201, so that key is dropped and
    // 20 remains. In "5e1<<2" the first backspace takes the 1 and the second the exponent itself,
    // so the 2 joins the mantissa: 52.
    const Case cases[] = {
        {&grouped, "1234.50", "1,234.50"},
        {&grouped, "1234567", "1,234,567"},
        {&plain, "5e3", "5.e+3"},
        {&plain, "5e3~", "5.e-3"},
        {&plain, "5e~3", "5.e-3"},
        {&plain, "0.000", "0.000"},
        {&plain, "e", "1.e"},
        {&plain, "e~", "1.e-"},
        {&plain, ".05", "0.05"},
        {&plain, "1.", "1."},
        {&plain, "12~", "-12"},
        {&plain, "~", "0"},
        {&plain, "007", "7"},
        {&grouped, "12345e12", "12,345.e+12"},
        // 15th mantissa digit ignored (max digits 14).
        {&plain, "123456789012345", "12345678901234"},
        {&plain, "1.23456789012345", "1.2345678901234"},
        // Exponent above 200 ignored.
        {&plain, "1e201", "1.e+20"},
        {&plain, "1e200", "1.e+200"},
        // Backspace: digits, the point, the exponent and its sign.
        {&plain, "12.5<", "12."},
        {&plain, "12.5<<", "12"},
        {&plain, "12.5<<<", "1"},
        {&plain, "5e12<", "5.e+1"},
        {&plain, "5e~<", "5.e"},
        {&plain, "5e~<<", "5"},
        {&plain, "5e1<<2", "52"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(typed(*c.s, c.keys).formatEntry()), c.text) << c.keys;
}

TEST(DisplayNumberEntryTest, EntryValueAndLimits)
{
    const NumberSettings s = settingsFor(NumberSettings::Float, 12);
    DisplayNumber n = typed(s, "1.25");
    // Typed digits collect in an integer, and scale counts the decimals as a negative power of
    // ten: 125 * 10^-2. normalise folds the scale into the value.
    EXPECT_EQ(n.magnitude, 125);
    EXPECT_EQ(n.scale, -2);
    n.normalise();
    EXPECT_DOUBLE_EQ(n.toDouble(), 1.25);

    n = typed(s, "25e~3");
    n.normalise();
    EXPECT_DOUBLE_EQ(n.toDouble(), 0.025);

    // Money fields: two decimals, ten digits.
    NumberSettings money;
    money.mode = Mode::Currency;
    // The digit limits are not set here; recompute takes them from the mode. Keys beyond a limit
    // are ignored, so the eleventh digit of 12345678901 leaves the first ten standing.
    money.recompute();
    EXPECT_EQ(utf8(typed(money, "1.2345").formatEntry()), "1.23");
    EXPECT_EQ(utf8(typed(money, "12345678901").formatEntry()), "1,234,567,890");

    // Integer bases: digits beyond the word or the radix are ignored; no point
    // and no exponent.
    const NumberSettings byte = integerBase(NumberSettings::Hexadecimal, 2);
    // A third digit would make 0xFF1, which exceeds the byte mask 0xFF.
    EXPECT_EQ(utf8(typed(byte, "FF1").formatEntry()), "FF");
    EXPECT_EQ(utf8(typed(byte, "1.e2").formatEntry()), "12");
    const NumberSettings bin = integerBase(NumberSettings::Binary, 2);
    EXPECT_EQ(utf8(typed(bin, "1021").formatEntry()), "101");
    // Changing the sign in an integer base gives the two's complement within the word: 0x100 - 1 =
    // 0xFF.
    EXPECT_EQ(utf8(typed(byte, "1~").formatEntry()), "FF");
}

TEST(DisplayNumberEntryTest, TypedNumbersBecomeTheNearestDouble)
{
    // Each typed text is the double the compiler (and the number parser) makes
    // of it; steps of 0.1 would drift an ulp per decimal (1.0000001 - 1 then
    // read 1.000000005025e-7).
    const NumberSettings s = settingsFor(NumberSettings::Float, 12);
    struct Case {
        const char* keys;
        double value;
    };
    // 7e22 and 7e23 lie on either side of 10^22, the largest power of ten a double holds exactly,
    // so plain scaling by a double power is no longer exact for the second. In "2.5~e~3" the first
    // sign key negates the mantissa and the second the exponent.
    const Case cases[] = {
        {"1.0000001", 1.0000001}, {"0.1", 0.1}, {"89.999", 89.999},
        {"3600000.001", 3600000.001}, {"818.51633", 818.51633},
        {"0.0000000000001", 1e-13}, {"12345678901234", 12345678901234.0},
        {"1.2345678901234e~200", 1.2345678901234e-200}, {"9.9999999999999e200", 9.9999999999999e200},
        {"123.45e~67", 123.45e-67}, {"7e22", 7e22}, {"7e23", 7e23}, {"4.35e~23", 4.35e-23},
        {"2.5~e~3", -2.5e-3},
    };
    for (const Case& c : cases) {
        DisplayNumber n = typed(s, c.keys);
        n.normalise();
        // EXPECT_EQ is deliberate: EXPECT_DOUBLE_EQ accepts a distance of four ulps and would hide
        // the drift this test is about.
        EXPECT_EQ(n.toDouble(), c.value) << c.keys;
        EXPECT_EQ(n.scale, 0) << c.keys;
    }
    // Unit factors are built from a mantissa and a power of ten the same way.
    DisplayNumber parts(s);
    // The mantissa is the largest signed 64-bit value. Its 19 digits exceed what a double holds,
    // so rounding it before scaling could miss the literal by an ulp.
    parts.setParts(-1, 9223372036854775807, -30);
    EXPECT_EQ(parts.toDouble(), -9223372036854775807e-30);
    parts.setParts(1, 3048, -4);
    EXPECT_EQ(parts.toDouble(), 0.3048);
}

TEST(DisplayNumberBaseTest, AdaptBetweenBases)
{
    NumberSettings s = settingsFor(NumberSettings::Float, 12);
    DisplayNumber n(s);
    n.setDouble(-1);
    // The order matters: change the base, recompute, then adaptToBase, which converts the stored
    // value to suit the settings as they now stand.
    s.base = NumberSettings::Hexadecimal;
    s.recompute();
    n.adaptToBase();
    EXPECT_EQ(utf8(n.formatResult()), "FFFFFFFF");
    s.base = NumberSettings::Decimal;
    s.recompute();
    n.adaptToBase();
    // The round trip does not restore -1. The word is read back as unsigned, giving 2^32 - 1.
    EXPECT_EQ(utf8(n.formatResult()), "4294967295");

    // Fractions truncate toward zero; the word size masks.
    n.setDouble(-2.7);
    s.base = NumberSettings::Hexadecimal;
    s.wordSize = NumberSettings::Byte;
    s.recompute();
    n.adaptToBase();
    EXPECT_EQ(utf8(n.formatResult()), "FE");
    n.setInteger(0x1234);
    n.applyWordMask(0xFF);
    EXPECT_EQ(n.integer, 0x34);

    // A number cleared in an integer base lives in the integer field.
    DisplayNumber c(s);
    c.clear();
    EXPECT_TRUE(c.integerRepresentation);
}

TEST(DisplayNumberArithmeticTest, DecimalAndWordArithmetic)
{
    const NumberSettings s = settingsFor(NumberSettings::Float, 12);
    DisplayNumber a(s), b(s);
    a.setDouble(7);
    b.setDouble(-2);
    // Results accumulate in the left operand while b stays -2: 7 / -2 = -3.5, then -3.5 + 2 =
    // -1.5, then -1.5 * -2 = 3. The last step must also turn the sign field back to 1.
    a.divide(b);
    EXPECT_DOUBLE_EQ(a.toDouble(), -3.5);
    a.subtract(b);
    EXPECT_DOUBLE_EQ(a.toDouble(), -1.5);
    a.multiply(b);
    EXPECT_DOUBLE_EQ(a.toDouble(), 3);
    EXPECT_EQ(a.sign, 1);

    // Byte arithmetic wraps modulo 256: FF + 1 gives 0, 0 - 1 gives FF, and FF * 10 = FF0 keeps
    // only F0. Division truncates, so 240 / 7 gives 34.
    const NumberSettings byte = integerBase(NumberSettings::Hexadecimal, 2);
    DisplayNumber x(byte), y(byte);
    x.setInteger(0xFF);
    y.setInteger(1);
    x.add(y);
    EXPECT_EQ(x.integer, 0);
    x.subtract(y);
    EXPECT_EQ(x.integer, 0xFF);
    y.setInteger(0x10);
    x.multiply(y);
    EXPECT_EQ(x.integer, 0xF0);
    y.setInteger(7);
    x.divide(y);
    EXPECT_EQ(x.integer, 0xF0 / 7);
    y.setInteger(0);
    x.divide(y); // left to the engines to report; the value stays
    EXPECT_EQ(x.integer, 0xF0 / 7);
}

TEST(DisplayNumberValueTest, ConversionsAndRounding)
{
    const NumberSettings s = settingsFor(NumberSettings::Float, 12);
    DisplayNumber n(s);
    n.setParts(1, 125, -2);
    EXPECT_DOUBLE_EQ(n.toDouble(), 1.25);
    // setParts folds the power of ten in at once, so unlike typed entry it needs no normalise.
    EXPECT_EQ(n.scale, 0);
    // A minus on the mantissa counts even when the sign argument is 1.
    n.setParts(1, -3, 2);
    EXPECT_DOUBLE_EQ(n.toDouble(), -300);
    EXPECT_EQ(n.toInteger(), -300);
    n.setDouble(-7.9);
    EXPECT_EQ(n.toInteger(), -7);
    EXPECT_FALSE(n.isInteger());
    // 1e300 is far outside the int64 range, where a plain cast would be undefined behaviour.
    n.setDouble(1e300);
    EXPECT_EQ(n.toInteger(), INT64_MAX); // saturates

    struct Round {
        double value;
        int decimals;
        double expected;
    };
    // roundToDecimals takes ties away from zero, so 0.125 becomes 0.13, whereas formatResult and
    // formatMoney print the same value as 0.12. 108.2549 guards against rounding in two steps,
    // which would pass through 108.255 and end at 108.26.
    const Round rounds[] = {
        {0.125, 2, 0.13}, {2.5, 0, 3}, {108.2549, 2, 108.25}, {-1.005, 1, -1.0}, {0.0, 2, 0.0},
    };
    for (const Round& r : rounds) {
        n.setDouble(r.value);
        n.roundToDecimals(r.decimals);
        EXPECT_DOUBLE_EQ(n.toDouble(), r.expected) << r.value;
    }
}

TEST(DisplayNumberMoneyTest, MoneyTexts)
{
    NumberSettings s;
    s.mode = Mode::Tip;
    s.recompute();
    struct Case {
        int style;
        bool grouping;
        double value;
        const char* text;
    };
    // Style 0 puts the minus in front, 1 behind, and 2 uses parentheses; an unknown style such as
    // 7 falls back to the leading minus. Positive amounts are unaffected. 0.005 rounds up because
    // its double lies slightly above the tie.
    const Case cases[] = {
        {0, true, 1234567.891, "1,234,567.89"},
        {0, false, 1234567.891, "1234567.89"},
        {0, true, 0.005, "0.01"},
        {0, true, 0.125, "0.12"}, // an exact tie goes to even, as printf does
        {0, true, 2.675, "2.67"}, // the double lies below the tie
        {0, true, -12.5, "-12.50"},
        {1, true, -12.5, "12.50-"},
        {2, true, -1234.5, "(1,234.50)"},
        {7, true, -1, "-1.00"},
        {2, true, 3, "3.00"},
    };
    for (const Case& c : cases) {
        // Style and grouping are not derived fields, so they take effect without another
        // recompute.
        s.negativeMoneyStyle = c.style;
        s.grouping = c.grouping;
        DisplayNumber n(s);
        n.setDouble(c.value);
        EXPECT_EQ(utf8(n.formatMoney()), c.text) << c.value;
    }
    s.decimalSeparator = u',';
    s.groupSeparator = u'.';
    DisplayNumber n(s);
    n.setDouble(1234.5);
    EXPECT_EQ(utf8(n.formatMoney()), "1.234,50");
    // Huge values stay bounded.
    n.setDouble(1e300);
    // Written out in full, 1e300 would need 301 digits before the point.
    EXPECT_LT(n.formatMoney().size(), DisplayNumber::kMoneyCapacity);
}

TEST(DisplayNumberSettingsTest, RecomputeByModeAndBase)
{
    NumberSettings s;
    s.userDisplayFormat = NumberSettings::Eng;
    s.userPrecision = 5;
    struct Case {
        Mode mode;
        int base;
        int length, maxDigits, maxDecimals, format, precision;
    };
    // The user's format applies in Simple mode, while the other modes here force Float. Units
    // still honours the user's precision of 5, and the money modes use their own. One settings
    // object runs through the table, so recompute must replace what the previous mode left behind.
    const Case cases[] = {
        {Mode::Simple, 0, 15, 14, 14, NumberSettings::Eng, 5},
        {Mode::Units, 0, 15, 14, 14, NumberSettings::Float, 5},
        {Mode::Currency, 0, 12, 10, 2, NumberSettings::Float, 10},
        {Mode::Mortgage, 0, 12, 10, 2, NumberSettings::Float, 2},
        {Mode::Tip, 0, 12, 10, 2, NumberSettings::Float, 2},
    };
    for (const Case& c : cases) {
        s.mode = c.mode;
        s.base = c.base;
        s.recompute();
        EXPECT_EQ(s.displayLength, c.length) << modeName(c.mode);
        EXPECT_EQ(s.maxDigits, c.maxDigits) << modeName(c.mode);
        EXPECT_EQ(s.maxDecimals, c.maxDecimals) << modeName(c.mode);
        EXPECT_EQ(s.displayFormat, c.format) << modeName(c.mode);
        EXPECT_EQ(s.precision, c.precision) << modeName(c.mode);
    }
    s.mode = Mode::Engineering;
    s.base = NumberSettings::Binary;
    s.wordSize = NumberSettings::Word;
    s.recompute();
    EXPECT_EQ(s.radix, 2);
    EXPECT_EQ(s.highestDigitKey, 6);
    EXPECT_EQ(s.groupSize, 4);
    EXPECT_EQ(s.wordMask, 0xFFFFu);
    s.wordSize = 9; // unknown: the mask stays
    s.recompute();
    EXPECT_EQ(s.wordMask, 0xFFFFu);
    // Decimal clears the mask even though the unknown word size 9 is still set.
    s.base = NumberSettings::Decimal;
    s.recompute();
    EXPECT_EQ(s.wordMask, 0u);
}

// The fast digit conversion must agree with the exact one everywhere,
// decimal ties (x.xx5) and carries (9.999...) included.
TEST(DisplayNumberDigitsTest, MatchesExactConversion)
{
    std::vector<double> values;
    // A fixed start state repeats the same values on each run. It must not be zero, since shifts
    // and exclusive-ors would then yield zero forever.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 20000; ++i) {
        double v;
        // Random mantissa bits are joined to an exponent field between 963 and 1082, so values run
        // from 2^-60 to just below 2^60. The sign bit stays clear, and infinities and NaNs cannot
        // occur.
        std::uint64_t bits = (next() & 0x000FFFFFFFFFFFFFull) | ((1023ull + next() % 120 - 60) << 52);
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        values.push_back(static_cast<double>(next() % 100000) / 1000 + 0.0005); // near ties
        // Eighths are exact in binary, so a value such as 0.125 is a true tie at two digits.
        values.push_back(static_cast<double>(next() % 2000) / 8);               // exact ties
    }
    // These add carries through a run of nines and the ends of the range, down to the smallest
    // subnormal, 5e-324.
    for (double v : {0.125, 2.5, 9.9999999999999, 999999999999999.9, 0.95, 1e-300, 1.7e308, 5e-324})
        values.push_back(v);
    for (double v : values)
        for (int k = 1; k <= 17; ++k) {
            char fast[48], exact[48];
            int dpFast = 0, dpExact = 0;
            tb::significantDigits(v, k, fast, dpFast);
            char buf[64];
            // Scientific form prints one digit before the point, so k - 1 decimals make k
            // significant digits. to_chars writes no terminator; the byte held back leaves room
            // for the one atoi needs.
            auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, k - 1);
            *r.ptr = '\0';
            int n = 0;
            const char* p = buf;
            for (; p < r.ptr && *p != 'e'; ++p)
                if (*p != '.')
                    exact[n++] = *p;
            exact[n] = '\0';
            // dp counts the digits before the decimal point, one more than the exponent. For 12.5
            // with k = 3 the text is 1.25e+01, giving digits 125 and dp 2.
            dpExact = std::atoi(p + 1) + 1;
            // ASSERT ends the test at the first mismatch, which matters with about a million
            // comparisons.
            ASSERT_STREQ(fast, exact) << v << " k " << k;
            ASSERT_EQ(dpFast, dpExact) << v << " k " << k;
        }
}
