// Pins every text the number object can show: a large generated set of values
// is formatted under every display format, precision, grouping, separator pair
// and display length (and every integer base and word size), and the texts are
// hashed into one digest that must match the one recorded below. Any change to
// a single shown character changes the digest.
//
// The set is generated here from a fixed seed with std::mt19937_64 (whose
// output the C++ standard fixes) and raw bit manipulation, so it is the same on
// every machine. Each part (results, digit strings, integer bases, entry,
// money) has its own digest, so a mismatch points at the formatter that
// changed. To regenerate after an intended change to the texts: run
// `build/tests/engine_DisplayNumberDigestTest`; every part that differs prints
// its new digest and text count, which replace the two numbers in its row of
// the table at the end.
#include "engine/DisplayNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using tb::DisplayNumber;
using tb::NumberSettings;

namespace {

// FNV-1a 64 over the UTF-16 code units (low byte first), one 0 unit after each
// text so that the boundaries between texts count.
struct Digest {
    std::uint64_t h = 14695981039346656037ull;
    std::uint64_t texts = 0;

    void byte(unsigned char b)
    {
        h ^= b;
        h *= 1099511628211ull;
    }
    void unit(char16_t c)
    {
        byte(static_cast<unsigned char>(c & 0xFF));
        byte(static_cast<unsigned char>(c >> 8));
    }
    void text(const char16_t* s, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            unit(s[i]);
        unit(0);
        ++texts;
    }
    void ascii(const char* s)
    {
        std::size_t n = 0;
        for (; s[n]; ++n)
            unit(static_cast<char16_t>(static_cast<unsigned char>(s[n])));
        unit(0);
        ++texts;
    }
    void number(long long v)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", v);
        ascii(buf);
    }
};

constexpr char16_t kSeparators[] = {u'.', u',', u' ', u'\''};

// Every ordered pair of different separators (decimal, group).
std::vector<std::pair<char16_t, char16_t>> separatorPairs()
{
    std::vector<std::pair<char16_t, char16_t>> pairs;
    for (char16_t d : kSeparators)
        for (char16_t g : kSeparators)
            if (d != g)
                pairs.emplace_back(d, g);
    return pairs;
}

double powerOfTen(int e)
{
    double p = 1;
    for (int i = 0; i < (e < 0 ? -e : e); ++i)
        p *= 10;
    return e < 0 ? 1 / p : p;
}

// The decimal values: raw bit patterns over the whole exponent range
// (subnormals, infinities and NaNs among them), values of display size, ties
// at every precision, whole numbers and their neighbours, and the edges.
std::vector<double> decimalValues()
{
    std::mt19937_64 rng(0x7A11B400C0FFEEull);
    std::vector<double> v;
    for (int i = 0; i < 120; ++i) {
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        v.push_back(d);
    }
    // Mantissas of up to 17 digits scaled into -25..+25 decades, where every
    // positional branch is taken.
    for (int i = 0; i < 160; ++i) {
        const auto digits = static_cast<int>(rng() % 17) + 1;
        const double mantissa = static_cast<double>(rng() % static_cast<std::uint64_t>(powerOfTen(digits)));
        const int decade = static_cast<int>(rng() % 51) - 25;
        const double d = mantissa * powerOfTen(decade - digits);
        v.push_back(rng() & 1 ? -d : d);
    }
    // Ties: n + 0.5 at the last place of each precision, and one just either side.
    for (int p = 0; p <= 12; ++p) {
        for (int i = 0; i < 4; ++i) {
            const double n = static_cast<double>(rng() % 100000);
            const double tie = (n + 0.5) / powerOfTen(p);
            v.push_back(tie);
            v.push_back(std::nextafter(tie, 0.0));
            v.push_back(std::nextafter(tie, 1e300));
        }
        v.push_back(0.5 / powerOfTen(p));
        v.push_back(9.5 / powerOfTen(p));
        v.push_back(-2.5 / powerOfTen(p));
        v.push_back(99999.95 * powerOfTen(p));
    }
    // Powers of ten and their neighbours, all nines, powers of two.
    for (int e = -20; e <= 20; ++e) {
        const double p = powerOfTen(e);
        v.push_back(p);
        v.push_back(std::nextafter(p, 0.0));
        v.push_back(std::nextafter(p, 1e300));
        v.push_back(p - p / 1e15);
        v.push_back(-p);
    }
    for (int e = -70; e <= 70; e += 7)
        v.push_back(std::ldexp(1.0, e));
    for (double d : {0.0, -0.0, 1.0, -1.0, 1.0 / 3, 2.0 / 3, 0.05, 5000.0, 12345.0, 0.000123456,
                     12345678901234.5, 123456789012345678.0, 999999999999999.0, 9999999999.5,
                     1e-13, 1e300, 1e308, std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        v.push_back(d);
    return v;
}

// The integer-base values: random words, the edges and small counts, given
// both as integers (negatives wrap) and as doubles.
std::vector<std::int64_t> integerValues()
{
    std::mt19937_64 rng(0xB45E5ull);
    std::vector<std::int64_t> v;
    for (int i = 0; i < 64; ++i)
        v.push_back(static_cast<std::int64_t>(rng() >> (rng() % 64)));
    const std::int64_t edges[] = {0, 1, 7, 8, 15, 16, 255, 256, 65535, 65536, 4294967295, 4294967296, -1, -2, -255,
                                  -65536, std::numeric_limits<std::int64_t>::max(),
                                  std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t x : edges)
        v.push_back(x);
    return v;
}

NumberSettings decimalSettings(int format, int precision, bool grouping, std::pair<char16_t, char16_t> seps,
                               int length)
{
    NumberSettings s;
    s.userDisplayFormat = format;
    s.userPrecision = precision;
    s.recompute();
    s.grouping = grouping;
    s.decimalSeparator = seps.first;
    s.groupSeparator = seps.second;
    s.displayLength = length;
    return s;
}

void hashDigits(Digest& d, const DisplayNumber& n, int format)
{
    const DisplayNumber::DigitString ds = n.digitString(format);
    d.ascii(ds.digits);
    d.number(ds.n);
    d.number(ds.q);
}

Digest resultTexts()
{
    const std::vector<double> values = decimalValues();
    Digest d;
    char16_t text[DisplayNumber::kTextCapacity];
    for (int length : {15, 12, 10})
        for (int format = 0; format <= 3; ++format)
            for (int precision = 0; precision <= 12; ++precision)
                for (bool grouping : {false, true})
                    for (auto seps : separatorPairs()) {
                        const NumberSettings s = decimalSettings(format, precision, grouping, seps, length);
                        DisplayNumber n(s);
                        for (double v : values) {
                            n.setDouble(v);
                            d.text(text, n.formatResult(text));
                            // A value that read "-error-" has become 0.
                            d.text(text, n.formatResult(text));
                        }
                    }
    return d;
}

Digest digitStrings()
{
    const std::vector<double> values = decimalValues();
    Digest d;
    for (int format = 0; format <= 3; ++format)
        for (int precision = 0; precision <= 12; ++precision) {
            const NumberSettings s = decimalSettings(format, precision, false, {u'.', u','}, 15);
            DisplayNumber n(s);
            for (double v : values) {
                n.setDouble(v);
                hashDigits(d, n, format);
            }
        }
    return d;
}

// The overload that formats under settings other than the number's own.
Digest resultTextsUnderOtherSettings()
{
    const std::vector<double> values = decimalValues();
    const NumberSettings own = decimalSettings(0, 12, true, {u'.', u','}, 15);
    Digest d;
    char16_t text[DisplayNumber::kTextCapacity];
    for (int format = 0; format <= 3; ++format)
        for (int precision : {0, 2, 5, 12}) {
            const NumberSettings other = decimalSettings(format, precision, true, {u',', u'.'}, 12);
            for (double v : values) {
                DisplayNumber n(own);
                n.setDouble(v);
                d.text(text, n.formatResult(text, other));
                d.text(text, n.formatResult(text));
            }
        }
    return d;
}

Digest integerTexts()
{
    const std::vector<std::int64_t> values = integerValues();
    Digest d;
    char16_t text[DisplayNumber::kTextCapacity];
    for (int base = NumberSettings::Hexadecimal; base <= NumberSettings::Binary; ++base)
        for (int word = NumberSettings::DoubleWord; word <= NumberSettings::Byte; ++word)
            for (int format = 0; format <= 3; ++format)
                for (bool grouping : {false, true})
                    for (auto seps : separatorPairs()) {
                        NumberSettings s;
                        s.base = base;
                        s.wordSize = word;
                        s.userDisplayFormat = format;
                        s.recompute();
                        s.grouping = grouping;
                        s.decimalSeparator = seps.first;
                        s.groupSeparator = seps.second;
                        DisplayNumber n(s);
                        for (std::int64_t v : values) {
                            n.setInteger(v);
                            d.text(text, n.formatResult(text));
                            d.text(text, n.formatEntry(text));
                            n.setDouble(static_cast<double>(v));
                            d.text(text, n.formatResult(text));
                        }
                    }
    return d;
}

// Typing: random key runs (digits, point, exponent, change sign, backspace)
// under the entry limits of each kind of mode, the text after every key.
Digest entryTexts()
{
    struct Limits {
        tb::Mode mode;
        tb::Logic logic;
        bool stack;
    };
    using tb::Logic;
    using tb::Mode;
    const Limits limits[] = {{Mode::Simple, Logic::Algebraic, false},
                             {Mode::Simple, Logic::Rpn, true},
                             {Mode::Currency, Logic::Algebraic, false},
                             {Mode::Mortgage, Logic::Algebraic, false}};
    std::mt19937_64 rng(0xE417ull);
    Digest d;
    char16_t text[DisplayNumber::kTextCapacity];
    for (int base = NumberSettings::Decimal; base <= NumberSettings::Binary; ++base)
        for (const Limits& l : limits)
            for (bool grouping : {false, true})
                for (auto seps : separatorPairs()) {
                    NumberSettings s;
                    s.mode = l.mode;
                    s.logic = l.logic;
                    s.showStack = l.stack;
                    s.base = base;
                    s.wordSize = static_cast<int>(rng() % 3);
                    s.recompute();
                    s.grouping = grouping;
                    s.decimalSeparator = seps.first;
                    s.groupSeparator = seps.second;
                    DisplayNumber n(s);
                    for (int run = 0; run < 12; ++run) {
                        n.clear();
                        d.text(text, n.formatEntry(text));
                        const int keys = static_cast<int>(rng() % 24) + 1;
                        for (int k = 0; k < keys; ++k) {
                            const auto key = static_cast<int>(rng() % 24);
                            if (key < 16)
                                n.appendDigit(key % s.radix);
                            else if (key < 18)
                                n.startFraction();
                            else if (key < 20)
                                n.startExponent();
                            else if (key < 22)
                                n.changeSign();
                            else
                                n.deleteLastDigit();
                            d.text(text, n.formatEntry(text));
                        }
                        // The typed number as a result, as the engines show it.
                        n.normalise();
                        d.text(text, n.formatResult(text));
                    }
                }
    return d;
}

Digest moneyTexts()
{
    const std::vector<double> values = decimalValues();
    Digest d;
    char16_t text[DisplayNumber::kMoneyCapacity];
    for (int style = 0; style <= 3; ++style)
        for (bool grouping : {false, true})
            for (auto seps : separatorPairs()) {
                NumberSettings s = decimalSettings(0, 2, grouping, seps, 15);
                s.negativeMoneyStyle = style;
                DisplayNumber n(s);
                for (double v : values) {
                    n.setDouble(v);
                    d.text(text, n.formatMoney(text));
                }
            }
    return d;
}

struct Expected {
    const char* name;
    Digest (*make)();
    std::uint64_t digest;
    std::uint64_t texts;
};

} // namespace

TEST(DisplayNumberDigestTest, EveryShownCharacterIsUnchanged)
{
    const Expected parts[] = {
        {"result texts", resultTexts, 0xf96a0648ef6233a5ull, 5518656},
        {"digit strings", digitStrings, 0x4d81494ac44a44e0ull, 114972},
        {"result texts under other settings", resultTextsUnderOtherSettings, 0xa6a1904d6cac3e06ull, 23584},
        {"integer-base texts", integerTexts, 0x1d591537b0caee85ull, 212544},
        {"entry texts", entryTexts, 0xe3022f038c475da6ull, 67517},
        {"money texts", moneyTexts, 0xb93414948afe5715ull, 70752},
    };
    for (const Expected& e : parts) {
        const Digest d = e.make();
        EXPECT_GT(d.texts, 1000u) << e.name;
        EXPECT_EQ(d.texts, e.texts) << e.name;
        EXPECT_EQ(d.h, e.digest) << e.name << ": digest 0x" << std::hex << d.h << std::dec << ", "
                                 << d.texts << " texts";
    }
}
