// Every digit a read-out shows is the true value's: the keys as a user types
// them, against values computed once with a multi-precision library.
#include "CalcEngineTestWorld.h"

#include <gtest/gtest.h>

#include <string>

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
    };
    for (const Row& r : rows)
        EXPECT_EQ(shown(r), r.shown) << r.keys;
}

} // namespace
} // namespace tb::test
