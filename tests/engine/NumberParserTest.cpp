/*
 * Parses number texts in decimal and in the integer bases, and checks that what the read-outs show
 * can be read back. Fixed cases cover grammar, digit limits and failures; the round-trip tests
 * then format many values with DisplayNumber, parse the text and compare. The decimal round trip
 * also uses shownValue, a second reader that does not go through the parser, so an error shared by
 * formatter and parser is not hidden.
 */
#include "engine/NumberParser.h"

#include "engine/DisplayNumber.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

using tb::DisplayNumber;
using tb::NumberParser;
using tb::NumberSettings;
using tb::Mode;

namespace {

std::u16string u(const char* s) { return tb::res::fromUtf8(s); }

constexpr double kFails = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(NumberParserTest, Texts)
{
    struct Case {
        // 0 is decimal, 1 hexadecimal, 2 octal and 3 binary, so "777" in base 2 is 511.
        int base;
        const char* text;
        double expected; // kFails: the parse fails
    };
    // Group separators are skipped wherever they stand between digits, so "1,5" is 15. A number
    // needs a digit before the decimal point but none after it: "5.e+3" is 5000 while ".5" fails.
    // An exponent mark without digits fails as well. Signs are accepted in decimal but not in
    // hexadecimal.
    const Case cases[] = {
        {0, "1,234.5", 1234.5}, {0, "-0.25", -0.25}, {0, "+7", 7}, {0, "1.5e3", 1500},
        {0, "12e5", 1200000}, {0, "1.e-2", 0.01}, {0, "5.e+3", 5000}, {0, "1E2", 100},
        {0, "13.", 13}, {0, "0", 0}, {0, "1,5", 15}, {0, "1e005", 100000},
        {0, "12a", kFails}, {0, "", kFails}, {0, "-", kFails}, {0, "-error-", kFails},
        {0, ".5", kFails}, {0, "1e", kFails}, {0, "1e+x", kFails}, {0, "1.2.3", kFails},
        {0, " 1", kFails}, {0, "--1", kFails},
        // Digits past the seventeenth: the fraction ones are dropped, the
        // integer ones still count as powers of ten.
        {0, "1.0000000000000000009", 1}, {0, "123456789012345678901", 1.2345678901234568e20},
        {1, "ff", 255}, {1, "FF", 255}, {1, "FFFF FFFF", 4294967295.0}, {1, "-1", kFails},
        {1, "1.5", kFails}, {1, "G", kFails},
        {2, "777", 511}, {2, "8", kFails},
        {3, "102", kFails}, {3, "1010", 10},
        {3, "1111 1111 1111 1111 1111 1111 1111 1111", 4294967295.0},
    };
    NumberSettings s; // '.' and ','
    for (const Case& c : cases) {
        NumberSettings local = s;
        // The hexadecimal and binary cases are grouped with spaces. Decimal keeps the comma, so a
        // leading space there is an error.
        if (c.base != 0)
            local.groupSeparator = u' ';
        NumberParser p(local);
        const bool ok = p.parse(u(c.text), c.base);
        if (std::isnan(c.expected)) {
            EXPECT_FALSE(ok) << c.text;
            continue;
        }
        ASSERT_TRUE(ok) << c.text;
        EXPECT_DOUBLE_EQ(p.parsedValue(), c.expected) << c.text;
    }
}

TEST(NumberParserTest, FailedParseKeepsTheLastValue)
{
    NumberParser p(u'.', u',');
    ASSERT_TRUE(p.parseDecimal(u"42"));
    EXPECT_FALSE(p.parseDecimal(u"4x"));
    // The 4 had been read before the x failed, yet the value is still 42.
    EXPECT_EQ(p.parsedValue(), 42);
}

TEST(NumberParserTest, TextsLongerThanOneHundredCharactersFail)
{
    NumberParser p(u'.', u',');
    // Read cut short, these would pass for 1.1e99 and for a number.
    EXPECT_FALSE(p.parseDecimal(std::u16string(150, u'1')));
    EXPECT_FALSE(p.parseDecimal(std::u16string(100, u'1') + u"abc"));
    EXPECT_FALSE(p.parseBinary(std::u16string(150, u'1')));
    // Group separators do not count against the room.
    std::u16string grouped;
    // Makes 61 digits in 121 characters: longer than one hundred as text, but within the limit
    // once the commas are left out.
    for (int i = 0; i < 60; ++i)
        grouped += u"1,";
    grouped += u'1';
    ASSERT_TRUE(p.parseDecimal(grouped));
    EXPECT_NEAR(p.parsedValue(), 1.1111111111111111e60, 1e45);
    // Exactly one hundred digits still parse.
    ASSERT_TRUE(p.parseDecimal(std::u16string(100, u'1')));
    EXPECT_NEAR(p.parsedValue(), 1.1111111111111111e99, 1e84);
}

// The number a read-out text denotes, read independently of the parser.
double shownValue(const std::u16string& text, const NumberSettings& s)
{
    std::string plain;
    for (char16_t c : text) {
        if (c == s.groupSeparator)
            continue;
        plain += c == s.decimalSeparator ? '.' : static_cast<char>(c);
    }
    double v = 0;
    const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    // from_chars stops at the first character it cannot use, so without this check a partly read
    // text would pass as a smaller number.
    EXPECT_EQ(r.ptr, plain.data() + plain.size()) << plain;
    return v;
}

// What the read-outs show reads back to the value shown, in every format,
// with grouping and with either separator convention; and the value read
// shows the same text again (Float and Fixed with P 0 may show a value that
// rounds up to 1 as 1.e0, which reads back as 1 and then shows as 1).
TEST(NumberParserTest, ResultTextsRoundTrip)
{
    std::vector<double> values = {0, 1, -1, 1.0 / 3, -2.0 / 3 * 1e5, 123456789012345678.0, 1e-12,
                                  1e-13, 12345678901234.5, 0.05, 0.5, 5000, 0.000123456, 12345,
                                  999999999999999.0, -7.25e-7, 1e100, 6.02214076e23,
                                  3.141592653589793, 99.995, 1e-200, -1234567.891, 0.0999999999999,
                                  -4.5390469790101646e+116, 8.9261310760761815e+278};
    // A fixed seed for the shifts below, so each run tests the same 300 values and a failure can
    // be repeated.
    std::uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 300; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Gives exponents from -300 to 299, which keeps the products within the range of a double.
        const int exponent = static_cast<int>(state % 600) - 300;
        // Shifting by 11 leaves 53 bits, as many as a double holds exactly, and dividing by 2 to
        // the 53rd brings them into the range from 0 up to but not including 1.
        values.push_back(static_cast<double>(state >> 11) / 9007199254740992.0 * std::pow(10.0, exponent));
    }
    const std::pair<char16_t, char16_t> conventions[] = {{u'.', u','}, {u',', u'.'}, {u'.', u'\''},
                                                         {u',', u' '}};
    for (auto [decimalSep, groupSep] : conventions)
        for (int format = 0; format < 4; ++format)
            for (int precision : {0, 2, 4, 12})
                for (double v : values) {
                    NumberSettings s;
                    s.userDisplayFormat = format;
                    s.userPrecision = precision;
                    s.recompute();
                    s.grouping = true;
                    s.decimalSeparator = decimalSep;
                    s.groupSeparator = groupSep;
                    DisplayNumber n(s);
                    n.setDouble(v);
                    const std::u16string shown = n.formatResult();
                    NumberParser p(s);
                    // Ends the test on a failed parse, because p would then have no value from
                    // this text to compare.
                    ASSERT_TRUE(p.parseDecimal(shown)) << tb::res::toUtf8(shown);
                    // Exact equality: the parser has to arrive at the same double as from_chars,
                    // with no last-digit difference allowed.
                    EXPECT_EQ(p.parsedValue(), shownValue(shown, s)) << tb::res::toUtf8(shown);
                    DisplayNumber back(s);
                    // Shows the value that was read, not v, since the text may already have
                    // rounded v.
                    back.setDouble(p.parsedValue());
                    const std::u16string again = back.formatResult();
                    if (precision > 0)
                        EXPECT_EQ(tb::res::toUtf8(again), tb::res::toUtf8(shown))
                            << "format " << format << " P " << precision << " value " << v;
                    else
                        EXPECT_EQ(shownValue(again, s), shownValue(shown, s)) << tb::res::toUtf8(shown);
                }
}

TEST(NumberParserTest, IntegerBaseTextsRoundTrip)
{
    for (int base : {1, 2, 3})
        for (int word : {0, 1, 2}) {
            NumberSettings s;
            s.mode = Mode::Engineering;
            s.base = base;
            s.wordSize = word;
            s.recompute();
            s.grouping = true;
            s.groupSeparator = u' ';
            for (std::int64_t v : {0LL, 1LL, 0x7FLL, 0xFFLL, 0xABCDLL, 0xFFFFFFFFLL, 0x12345678LL}) {
                DisplayNumber n(s);
                n.setInteger(v);
                const std::u16string shown = n.formatResult();
                NumberParser p(s);
                ASSERT_TRUE(p.parse(shown, base)) << tb::res::toUtf8(shown);
                // The reference is n.integer rather than v, because a value such as 0xFFFFFFFF
                // need not fit the word size being tested.
                EXPECT_EQ(static_cast<std::int64_t>(p.parsedValue()), n.integer) << tb::res::toUtf8(shown);
            }
        }
}
