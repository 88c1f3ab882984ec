// Every digit a read-out shows is the true value's: the keys as a user types
// them, against values computed once with a multi-precision library.
#include "CalcEngineTestWorld.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tb::test {
namespace {

struct Row {
    const char* keys;
    int angleUnit; // 0 degrees, 1 radians, 2 grads
    int format;
    const char* shown;
};

std::string shown(const Row& r)
{
    EngineWorld w(Logic::Algebraic);
    w.settings.userDisplayFormat = r.format;
    w.settings.recompute();
    w.settings.grouping = true;
    w.state.angleUnit = r.angleUnit;
    CalcEngine e(w.context, w.texts.fieldText[0]);
    press(e, w, r.keys);
    return utf8(w.texts.fieldText[0]);
}

TEST(ShownDigits, RowsThatLostDigits)
{
    // Engineering, Float, precision 12. Typed numbers are the nearest doubles,
    // so where a function is ill-conditioned the digits are those of the
    // double (57,295.779506991 rather than the typed decimal's ...507265).
    const Row rows[] = {
        {"8 9 . 9 9 9 Tan", 0, NumberSettings::Float, "57,295.779506991"},
        {"9 9 . 9 9 9 Tan", 2, NumberSettings::Float, "63,661.977231218"},
        {"3 6 0 0 0 0 0 . 0 0 1 Sin", 0, NumberSettings::Float, "0.000017453295"},
        {"8 1 8 . 5 1 6 3 3 Tan", 1, NumberSettings::Float, "-7.56395248885"},
        {"1 . 0 0 0 0 0 0 1 - 1 =", 0, NumberSettings::Sci, "1.000000000584e-7"},
        {"2 . 5 Factorial", 0, NumberSettings::Float, "3.323350970448"},
        {"1 0 . 5 Factorial", 0, NumberSettings::Float, "11,899,423.083962"},
        {"1 0 0 0 0 0 ChangeSign ArcSinh", 0, NumberSettings::Float, "-12.206072645555"},
        {"1 ChangeSign Exponent 8 ArcSinh", 0, NumberSettings::Float, "-19.113827924512"},
        {"1 Exponent 1 0 ChangeSign ArcTanh", 0, NumberSettings::Sci, "1.e-10"},
        // The special angles keep their exact results.
        {"2 7 0 ChangeSign Cos", 0, NumberSettings::Float, "0"},
        {"9 0 Tan", 0, NumberSettings::Float, "-error-"},
        {"3 0 0 Tan", 2, NumberSettings::Float, "-error-"},
        {"5 4 0 Sin", 0, NumberSettings::Float, "0"},
        {"4 5 Tan", 0, NumberSettings::Float, "1"},
        {"2 7 Root 3 =", 0, NumberSettings::Float, "3"},
        {"4 0 Combinations 2 0 =", 0, NumberSettings::Float, "137,846,528,820"},
        // Quotients of 15 digits or more keep no fraction in mod.
        {"1 Exponent 1 5 Mod 7 =", 0, NumberSettings::Float, "6"},
        {"5 . 5 Mod 1 . 1 =", 0, NumberSettings::Float, "0"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(shown(r), r.shown) << r.keys;
}

// A typed decimal as key names: digits, point, +/- after the mantissa, and
// the exponent key with +/- for a negative exponent.
std::string keysOf(const std::string& text)
{
    std::string keys;
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    auto key = [&](const std::string& k) { keys += k + ' '; };
    for (; i < text.size() && text[i] != 'e'; ++i)
        key(text[i] == '.' ? std::string("DecimalPoint") : std::string(1, text[i]));
    if (negative)
        key("ChangeSign");
    if (i < text.size()) {
        key("Exponent");
        ++i;
        if (i < text.size() && text[i] == '-') {
            key("ChangeSign");
            ++i;
        }
        for (; i < text.size(); ++i)
            key(std::string(1, text[i]));
    }
    return keys;
}

struct Reference {
    std::string key, unit, left, right, expected;
};

std::vector<Reference> references()
{
    std::ifstream in(TB_SOURCE_DIR "/tests/engine/references/functions.tsv");
    std::vector<Reference> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Reference r;
        std::getline(fields, r.key, '\t');
        std::getline(fields, r.unit, '\t');
        std::getline(fields, r.left, '\t');
        std::getline(fields, r.right, '\t');
        std::getline(fields, r.expected, '\t');
        rows.push_back(r);
    }
    return rows;
}

TEST(ShownDigits, EveryFunctionAgainstTheReferenceTable)
{
    // Sci with precision 12 shows 13 significant digits of every result; the
    // reference is formatted by the same formatter, so the texts agree when
    // the value is the reference double or within a rounding of it.
    const std::vector<Reference> rows = references();
    ASSERT_GE(rows.size(), 600u);
    for (const Reference& r : rows) {
        EngineWorld w(Logic::Algebraic);
        w.settings.userDisplayFormat = NumberSettings::Sci;
        w.settings.recompute();
        w.state.angleUnit = r.unit == "rad" ? 1 : r.unit == "grad" ? 2 : 0;
        CalcEngine e(w.context, w.texts.fieldText[0]);
        std::string keys = keysOf(r.left) + r.key;
        if (r.right != "-")
            keys += " " + keysOf(r.right) + "=";
        press(e, w, keys);
        std::string expected = "-error-";
        if (r.expected != "error" && r.expected != "nonfinite") {
            double v = 0;
            std::from_chars(r.expected.data(), r.expected.data() + r.expected.size(), v);
            DisplayNumber d(w.settings);
            d.setDouble(v);
            expected = utf8(d.formatResult());
        }
        EXPECT_EQ(utf8(w.texts.fieldText[0]), expected) << r.key << " " << r.unit << " " << r.left << " " << r.right;
        // A refused key is the engine's error state, a non-finite value is not.
        EXPECT_EQ(e.isError(), r.expected == "error") << r.key << " " << r.left << " " << r.right;
    }
}

} // namespace
} // namespace tb::test
