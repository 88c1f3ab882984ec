/*
 * Runs the calculator's one-operand and two-operand functions over tables of inputs, in decimal
 * and in a one-byte hexadecimal word. The helpers unary and binary build the operands, apply the
 * key and return the result, or nothing on a domain error, after checking that the first operand
 * is unchanged. A domain error is not the same as a result that is not finite: the latter counts
 * as success and shows up in the value or the read-out. Later tests tighten the tolerances of the
 * tables to exact doubles and look at the angle reduction by itself.
 */
#include "engine/NumberFunctions.h"
#include "engine/KeyCode.h"

#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using tb::DisplayNumber;
using tb::NumberSettings;

namespace {

using namespace tb::Key; // the cases read the key codes by their plain names
enum Unit { Deg = 0, Rad = 1, Grad = 2 };

// Built on first use and kept for the whole run, so the numbers made from these settings in the
// tests never outlive them.
const NumberSettings& decimal()
{
    static const NumberSettings s = [] {
        NumberSettings n;
        n.recompute();
        return n;
    }();
    return s;
}

NumberSettings hexByte()
{
    NumberSettings s;
    s.base = NumberSettings::Hexadecimal;
    s.wordSize = NumberSettings::Byte;
    s.recompute();
    return s;
}

// The value after the function, or nothing on a domain error (x unchanged).
std::optional<double> unary(int key, double v, int unit = Deg)
{
    DisplayNumber x(decimal());
    x.setDouble(v);
    if (!tb::applyUnaryFunction(x, key, unit)) {
        EXPECT_EQ(x.toDouble(), v) << "x changed by a failed function " << key;
        return std::nullopt;
    }
    return x.toDouble();
}

// Takes a as the left operand, which also receives the result. After a failure a must still be
// there, and nothing is returned.
std::optional<double> binary(double a, int key, double b)
{
    DisplayNumber x(decimal()), y(decimal());
    x.setDouble(a);
    y.setDouble(b);
    if (!tb::applyBinaryOperator(x, y, key)) {
        EXPECT_EQ(x.toDouble(), a);
        return std::nullopt;
    }
    return x.toDouble();
}

constexpr double kError = std::numeric_limits<double>::quiet_NaN(); // marks a domain error

} // namespace

TEST(NumberFunctionsTest, UnaryFunctionsAndDomainErrors)
{
    struct Case {
        int key, unit;
        double v, expected;
        double tolerance;
    };
    // Factorial extends to fractions through the gamma function: -0.5 gives the square root of pi,
    // while negative whole numbers are errors, and so are 151 and 170. DegreesToDms packs minutes
    // and seconds into the decimals: 2.7625 degrees is 45.75 minutes past 2, that is 45 minutes 45
    // seconds, so 2.4545. Not gives -x - 1, so 5 becomes -6.
    const Case cases[] = {
        // Exact special angles after reduction.
        {Sin, Deg, 180, 0, 0}, {Sin, Deg, 540, 0, 0}, {Sin, Deg, -180, 0, 0},
        {Cos, Deg, 90, 0, 0}, {Cos, Deg, -90, 0, 0}, {Cos, Deg, 450, 0, 0},
        {Tan, Deg, 45, 1, 1e-15}, {Tan, Deg, 90, kError, 0}, {Tan, Deg, 270, kError, 0},
        {Tan, Deg, 180, 0, 0}, {Sin, Deg, 30, 0.5, 1e-15},
        {Cos, Grad, 100, 0, 0}, {Sin, Grad, 200, 0, 0}, {Tan, Grad, 300, kError, 0},
        {Cos, Rad, 3.141592653589793, -1, 0},
        {ArcSin, Deg, 2, kError, 0}, {ArcSin, Deg, 1, 90, 0}, {ArcSin, Grad, 1, 100, 1e-12},
        {ArcCos, Rad, -1.5, kError, 0}, {ArcCos, Deg, 0, 90, 1e-13}, {ArcTan, Deg, 1, 45, 1e-13},
        {Log10, Deg, 0, kError, 0}, {Log10, Deg, 1000, 3, 1e-15}, {LogE, Deg, -1, kError, 0},
        {LogE, Deg, std::exp(2.0), 2, 1e-15}, {SquareRoot, Deg, -4, kError, 0},
        {SquareRoot, Deg, 16, 4, 0}, {PowerOf10, Deg, 3, 1000, 1e-12},
        {PowerOfE, Deg, 1, std::exp(1.0), 1e-15}, {Square, Deg, -3, 9, 0},
        {Reciprocal, Deg, 0, kError, 0}, {Reciprocal, Deg, -4, -0.25, 0},
        {Not, Deg, 5, -6, 0}, {Not, Deg, -5, 4, 0},
        {Factorial, Deg, 5, 120, 0}, {Factorial, Deg, 0, 1, 0}, {Factorial, Deg, 170, kError, 0},
        {Factorial, Deg, 151, kError, 0}, {Factorial, Deg, -3, kError, 0},
        {Factorial, Deg, -1, kError, 0}, {Factorial, Deg, 2.5, 3.323351, 1e-6},
        {Factorial, Deg, 0.5, 0.886227, 1e-6}, {Factorial, Deg, -0.5, 1.772454, 1e-6},
        {Factorial, Deg, -1.5, -3.544908, 1e-6},
        {IntegerPart, Deg, -2.7, -2, 0}, {IntegerPart, Deg, 0.5, 0, 0},
        {FractionPart, Deg, 3, 0, 0}, {FractionPart, Deg, 0.25, 0.25, 0},
        {FractionPart, Deg, -3.25, -0.25, 1e-16}, {FractionPart, Deg, 2.7625, 0.7625, 2e-16},
        {DegreesToDms, Deg, 1.5, 1.3, 1e-15}, {DegreesToDms, Deg, 2.7625, 2.4545, 1e-15},
        {DegreesToDms, Deg, -1.5, -1.3, 1e-15},
        {Sinh, Deg, 1, std::sinh(1.0), 0}, {Cosh, Deg, 1, std::cosh(1.0), 0},
        {Tanh, Deg, 1, std::tanh(1.0), 0}, {ArcSinh, Deg, std::sinh(1.5), 1.5, 1e-14},
        {ArcCosh, Deg, std::cosh(1.5), 1.5, 1e-14}, {ArcTanh, Deg, 0.5, std::atanh(0.5), 1e-15},
    };
    for (const Case& c : cases) {
        const auto r = unary(c.key, c.v, c.unit);
        // NaN is not equal to itself, so the marker has to be found with isnan. For the other
        // cases a tolerance of 0 demands the exact value.
        if (std::isnan(c.expected)) {
            EXPECT_FALSE(r.has_value()) << "key " << c.key << " of " << c.v;
            continue;
        }
        ASSERT_TRUE(r.has_value()) << "key " << c.key << " of " << c.v;
        EXPECT_NEAR(*r, c.expected, c.tolerance) << "key " << c.key << " of " << c.v;
    }
    // Radians have no special angles; the results are never negative zeros.
    const auto sinPi = unary(Sin, 3.141592653589793, Rad);
    ASSERT_TRUE(sinPi.has_value());
    // The double nearest to pi is not pi itself; its sine is about 1.2e-16, and rounding that to 0
    // would be wrong in radians.
    EXPECT_NE(*sinPi, 0);
    EXPECT_LT(std::fabs(*sinPi), 1e-15);
}

TEST(NumberFunctionsTest, NonFiniteResultsAreNoErrors)
{
    // Overflow and undefined results read -error- and become 0, without the
    // engine's error state.
    for (auto [key, v] : {std::pair{PowerOf10, 400.0}, {ArcCosh, 0.5}, {Factorial, 150.9}}) {
        DisplayNumber x(decimal());
        x.setDouble(v);
        // The call reports success although 10 to the 400th is beyond the range of a double and
        // the inverse cosh of 0.5 is undefined.
        ASSERT_TRUE(tb::applyUnaryFunction(x, key, Deg)) << key;
        if (key == Factorial)
            continue; // 150.9! is finite
        // Keep this before the isZero check. Until the result is formatted the value is still not
        // finite, as the last test in this file shows for ArcCosh of 0.5; after formatting it is
        // 0.
        EXPECT_EQ(tb::res::toUtf8(x.formatResult()), "-error-") << key;
        EXPECT_TRUE(x.isZero());
    }
}

TEST(NumberFunctionsTest, BinaryOperatorsAndErrors)
{
    struct Case {
        double a;
        int key;
        double b, expected;
    };
    // The sign of Mod is negative when the operands differ in sign, so 7 Mod -2 is -1, where fmod
    // would give 1. Bitwise and shift keys cut fractions first: 7.9 And 3 is 7 And 3. A negative
    // shift count shifts the other way, so 5 ShiftLeft -1 is 2, and a count of 64 or more gives 0,
    // whereas a plain C++ shift of a 64-bit value by that much is undefined. Combinations accept
    // 100 but not 101, and 5.9 over 2.9 counts as 5 over 2.
    const Case cases[] = {
        {7, Mod, 2, 1}, {-7, Mod, 2, -1}, {7, Mod, -2, -1}, {-7, Mod, -2, 1}, {6, Mod, -2, 0},
        {7.5, Mod, 2, 1.5}, {8, Mod, 0, kError}, {8, Divide, 0, kError}, {8, Divide, -2, -4},
        {-5, And, 7, 3}, {-5, Or, 2, -5}, {6, Xor, 3, 5}, {7.9, And, 3, 3},
        {-5, ShiftLeft, 1, -10}, {5, ShiftLeft, -1, 2}, {5, ShiftRight, -1, 10},
        {20, ShiftRight, 2, 5}, {1, ShiftLeft, 64, 0}, {1, ShiftLeft, 70, 0}, {-1, ShiftRight, 1, 0},
        {27, Root, 3, 3}, {2, Power, 10, 1024}, {2, Power, -1, 0.5},
        {5, Combinations, 2, 10}, {5, Permutations, 2, 20}, {5, Permutations, 0, 1},
        {100, Combinations, 50, 1.0089134454556417e29}, {101, Combinations, 2, kError},
        {5, Combinations, 6, kError}, {-1, Permutations, 0, kError}, {5.9, Combinations, 2.9, 10},
        {3, Add, -5, -2}, {3, Subtract, -5, 8}, {3, Multiply, -5, -15},
    };
    for (const Case& c : cases) {
        const auto r = binary(c.a, c.key, c.b);
        if (std::isnan(c.expected)) {
            EXPECT_FALSE(r.has_value()) << c.a << " key " << c.key << " " << c.b;
            continue;
        }
        ASSERT_TRUE(r.has_value()) << c.a << " key " << c.key << " " << c.b;
        // The tolerance is relative to the expected value, so an expected 0 must be met exactly.
        EXPECT_NEAR(*r, c.expected, std::fabs(c.expected) * 1e-14) << c.a << " key " << c.key << " " << c.b;
        // A negative zero compares equal to 0, so the check above cannot see it. The operation is
        // run again because binary hands back only the double, and the sign has to be read from x
        // itself, for example after 6 Mod -2.
        if (*r == 0) {
            DisplayNumber x(decimal()), y(decimal());
            x.setDouble(c.a);
            y.setDouble(c.b);
            tb::applyBinaryOperator(x, y, c.key);
            EXPECT_EQ(x.sign, 1) << "zero with a minus sign: " << c.a << " key " << c.key;
        }
    }
}

TEST(NumberFunctionsTest, WordOperationsInAnIntegerBase)
{
    const NumberSettings s = hexByte();
    auto hex = [&](std::int64_t v) {
        DisplayNumber n(s);
        n.setInteger(v);
        return n;
    };
    // Returns the integer of the word, not the double, because the wrapping to 8 bits is what
    // these cases look at.
    auto op = [&](std::int64_t a, int key, std::int64_t b) {
        DisplayNumber x = hex(a);
        EXPECT_TRUE(tb::applyBinaryOperator(x, hex(b), key));
        return x.integer;
    };
    // Bits pushed out of the byte are lost: 0x80 shifted left is 0x100, which leaves 0. In the
    // same way 0x20 times 0x10 is 0x200, whose low byte is 0.
    EXPECT_EQ(op(0x80, ShiftLeft, 1), 0);
    EXPECT_EQ(op(0xF0, ShiftRight, 4), 0xF);
    EXPECT_EQ(op(0x0F, ShiftLeft, 200), 0);
    EXPECT_EQ(op(0xF0, And, 0x3C), 0x30);
    EXPECT_EQ(op(0xF0, Or, 0x0F), 0xFF);
    EXPECT_EQ(op(0xFF, Xor, 0x0F), 0xF0);
    EXPECT_EQ(op(0x11, Mod, 0x04), 1);
    EXPECT_EQ(op(0x20, Multiply, 0x10), 0);

    DisplayNumber x = hex(0);
    ASSERT_TRUE(tb::applyUnaryFunction(x, Not, Deg));
    // All eight bits are set, and the read-out shows them as FF rather than as -1.
    EXPECT_EQ(tb::res::toUtf8(x.formatResult()), "FF");
    x = hex(5);
    ASSERT_TRUE(tb::applyUnaryFunction(x, Factorial, Deg));
    EXPECT_EQ(x.integer, 120);
    x = hex(6); // 720 wraps within the byte
    ASSERT_TRUE(tb::applyUnaryFunction(x, Factorial, Deg));
    // 720 is 0x2D0, so 0xD0, or 208, remains.
    EXPECT_EQ(x.integer, 720 & 0xFF);
    x = hex(0x10);
    ASSERT_TRUE(tb::applyUnaryFunction(x, SquareRoot, Deg));
    EXPECT_EQ(x.integer, 4);
    x = hex(3);
    ASSERT_TRUE(tb::applyUnaryFunction(x, FractionPart, Deg));
    EXPECT_EQ(x.integer, 0);
}

TEST(NumberFunctionsTest, AngleReduction)
{
    // The octant reduction is exact however large the angle: 3,600,000.001
    // degrees is 0.001 degrees (and what the double holds beyond it).
    struct Case {
        double v;
        int unit;
        // Distance to the nearest multiple of the quarter circle, in the unit of v: at most 45
        // degrees or 50 grads.
        double t;
        // Number of whole quarter circles in the angle after full turns are removed, from 0 to 3.
        int quadrant;
        // With complement set, t counts back from the end of the quadrant: 226 degrees is 2
        // quarters plus 90 - 44. The sign is kept apart and the rest describes the size of the
        // angle, so -270 is quadrant 3 with t 0 and negative set.
        bool complement, negative;
    };
    const Case cases[] = {
        {89.999, Deg, 90 - 89.999, 0, true, false},
        {-270, Deg, 0, 3, false, true},
        {3600000.001, Deg, 3600000.001 - 3600000, 0, false, false},
        {350, Grad, 50, 3, false, false},
        {-130, Grad, 30, 1, false, true},
        {224, Deg, 44, 2, false, false},
        {226, Deg, 44, 2, true, false},
    };
    for (const Case& c : cases) {
        const tb::OctantAngle a = tb::reduceToOctant(c.v, c.unit);
        // Compared without tolerance. The table writes the expected t as a subtraction, such as
        // 3600000.001 - 3600000, because that gives what the double really holds and not quite
        // 0.001.
        EXPECT_EQ(a.t, c.t) << c.v;
        EXPECT_EQ(a.quadrant, c.quadrant) << c.v;
        EXPECT_EQ(a.complement, c.complement) << c.v;
        EXPECT_EQ(a.negative, c.negative) << c.v;
    }
    for (double v : {1e300, 123456789.123, 1e17 + 3}) {
        const tb::OctantAngle a = tb::reduceToOctant(v, Deg);
        // Puts the angle together again from its parts. fmod is exact, so any rounding in the
        // reduction would show in the comparison below.
        const double r = a.quadrant * 90 + (a.complement ? 90 - a.t : a.t);
        EXPECT_EQ(r, std::fmod(v, 360.0)) << v;
        EXPECT_LE(a.t, 45);
    }
}

TEST(NumberFunctionsTest, SpecialAnglesOfEveryQuadrantAreExact)
{
    // Every multiple of the quarter circle, of either sign and far out, gives
    // exact zeros and ones; tan fails where cos is zero.
    for (int unit : {Deg, Grad}) {
        const double quarter = unit == Deg ? 90 : 100;
        for (int k = -9; k <= 9; ++k) {
            for (double turns : {0.0, 1e6, -1e9}) {
                // Adds whole turns only, so the expected result depends on k alone. The largest
                // values are near 4e11, which a double holds exactly.
                const double v = k * quarter + turns * 4 * quarter;
                // In C++ the remainder takes the sign of k, so -1 % 4 is -1; adding 4 and reducing
                // again gives quadrant 3.
                const int q = ((k % 4) + 4) % 4;
                // Sine and cosine at 0, 1, 2 and 3 quarter circles.
                const double s[4] = {0, 1, 0, -1}, c[4] = {1, 0, -1, 0};
                // Compares the optional itself with the number, so a domain error counts as a
                // mismatch and an empty optional is not read.
                EXPECT_EQ(unary(Sin, v, unit), s[q]) << v << " unit " << unit;
                EXPECT_EQ(unary(Cos, v, unit), c[q]) << v << " unit " << unit;
                if (q % 2 == 1)
                    EXPECT_FALSE(unary(Tan, v, unit).has_value()) << v;
                else
                    EXPECT_EQ(unary(Tan, v, unit), 0.0) << v;
            }
        }
        // Exact zeros are positive: no "-0" on the read-out.
        EXPECT_FALSE(std::signbit(*unary(Sin, -2 * quarter, unit)));
    }
    // These have no tolerance, unlike the first table. Taking std::sin of 30 degrees converted to
    // radians typically gives a value just below 0.5.
    EXPECT_EQ(unary(Sin, 30, Deg), 0.5);
    EXPECT_EQ(unary(Cos, -60, Deg), 0.5);
    EXPECT_EQ(unary(Tan, 225, Deg), 1.0);
    EXPECT_EQ(unary(Tan, -50, Grad), -1.0);
    EXPECT_EQ(unary(ArcCos, -1, Deg), 180.0);
    EXPECT_EQ(unary(ArcTan, 1, Grad), 50.0);
}

TEST(NumberFunctionsTest, InverseHyperbolicsAndGammaKeepTheLastDigit)
{
    // The logarithm formulas cancel (aSinh of -1e5), overflow (aSinh of -1e8
    // squared) or round (aTanh of 1e-10); the Lanczos sum loses the last digit
    // of 2.5!. Expected: the doubles nearest the true values.
    EXPECT_EQ(unary(ArcSinh, -1e5), -12.206072645555174);
    EXPECT_EQ(unary(ArcSinh, -1e8), -19.11382792451231);
    // The next term of the series is a third of the cube, about 3e-31, far below the last digit of
    // 1e-10, so the result equals the argument.
    EXPECT_EQ(unary(ArcTanh, 1e-10), 1e-10);
    EXPECT_EQ(unary(ArcCosh, 1e10), 23.7189981105004);
    EXPECT_EQ(unary(Factorial, 2.5), 3.3233509704478426);
    EXPECT_EQ(unary(Factorial, 10.5), 11899423.083962249);
    EXPECT_EQ(unary(Factorial, -0.5), 1.772453850905516);
    // n! is gamma of n + 1, so this is gamma of -1.5. The sign changes from one negative pole to
    // the next: (-1.5)! is negative and (-2.5)! positive.
    EXPECT_EQ(unary(Factorial, -2.5), 2.363271801207355);
    // Whole factorials, permutations and combinations: the nearest doubles.
    EXPECT_EQ(unary(Factorial, 22), 1124000727777607680000.0);
    EXPECT_EQ(unary(Factorial, 150), 5.713383956445855e+262);
    EXPECT_EQ(binary(100, Permutations, 7), 80678106432000.0);
    EXPECT_EQ(binary(50, Combinations, 25), 126410606437752.0);
    // The operator table accepts this value within 1e-14 of its size; here it has to be the
    // nearest double.
    EXPECT_EQ(binary(100, Combinations, 50), 1.008913445455642e+29);
    // The domains stay: outside them the value is not finite, no engine error.
    for (auto [key, v] : {std::pair{ArcCosh, 0.5}, {ArcTanh, 1.0}, {ArcTanh, -2.0}}) {
        const auto r = unary(key, v);
        ASSERT_TRUE(r.has_value());
        EXPECT_FALSE(std::isfinite(*r)) << key << " of " << v;
    }
}
