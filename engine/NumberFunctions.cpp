#include "engine/NumberFunctions.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/KeyCode.h"

namespace tb {

namespace {

// The unit conversions in long double.
constexpr long double kPiOver180 = 0.0174532925199432957692369076849L;
constexpr long double kPiOver200 = 0.0157079632679489661923132169164L;
constexpr long double k180OverPi = 57.2957795130823208767981548141L;
constexpr long double k200OverPi = 63.661977236758134307553505349L;

bool validChoice(std::int64_t n, std::int64_t k)
{
    return n >= 0 && n <= 100 && k >= 0 && k <= 100 && k <= n;
}

} // namespace

OctantAngle reduceToOctant(double v, int angleUnit)
{
    // Every step is exact: fmod always is, and the subtractions below take
    // numbers within a factor of two of each other.
    const double quarter = angleUnit == 2 ? 100.0 : 90.0;
    OctantAngle a;
    a.negative = std::signbit(v);
    double r = std::fmod(std::fabs(v), 4 * quarter);
    a.quadrant = 0;
    for (int q = 3; q >= 1; --q) {
        if (r >= q * quarter) {
            r -= q * quarter;
            a.quadrant = q;
            break;
        }
    }
    a.complement = r > quarter / 2;
    a.t = a.complement ? quarter - r : r;
    return a;
}

namespace {

// The sine and cosine of an angle of the first octant of its unit, reduced
// exactly; long double keeps the conversion to radians below a rounding of
// the result.
struct SinCos {
    long double sin, cos;
};

SinCos octantSinCos(const OctantAngle& a, int angleUnit)
{
    const long double toRad = angleUnit == 2 ? kPiOver200 : kPiOver180;
    const long double y = static_cast<long double>(a.t) * toRad;
    long double s = std::sin(y), c = std::cos(y);
    if (a.complement)
        std::swap(s, c);
    // sin and cos of quadrant q plus the angle.
    switch (a.quadrant) {
    case 1: return {c, -s};
    case 2: return {-s, -c};
    case 3: return {-c, s};
    default: return {s, c};
    }
}

} // namespace

double sinOf(double v, int angleUnit)
{
    if (angleUnit == 1)
        return std::sin(v); // the library reduces radians exactly
    if (!std::isfinite(v))
        return std::numeric_limits<double>::quiet_NaN();
    const OctantAngle a = reduceToOctant(v, angleUnit);
    const double s = static_cast<double>(octantSinCos(a, angleUnit).sin);
    return (a.negative ? -s : s) + 0.0; // no negative zero
}

double cosOf(double v, int angleUnit)
{
    if (angleUnit == 1)
        return std::cos(v);
    if (!std::isfinite(v))
        return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(octantSinCos(reduceToOctant(v, angleUnit), angleUnit).cos) + 0.0;
}

std::optional<double> tanOf(double v, int angleUnit)
{
    if (angleUnit == 1)
        return std::tan(v);
    if (!std::isfinite(v))
        return std::numeric_limits<double>::quiet_NaN();
    const OctantAngle a = reduceToOctant(v, angleUnit);
    // tan of quadrant q plus r is tan r for even q and -1 / tan r for odd q;
    // the complement turns tan into 1 / tan once more.
    const bool inverted = (a.quadrant % 2 == 1) != a.complement;
    const long double toRad = angleUnit == 2 ? kPiOver200 : kPiOver180;
    const long double t = std::tan(static_cast<long double>(a.t) * toRad);
    if (inverted && t == 0)
        return std::nullopt; // an odd multiple of the quarter circle
    long double r = inverted ? 1 / t : t;
    if (a.quadrant % 2 == 1)
        r = -r;
    const double d = static_cast<double>(r);
    return (a.negative ? -d : d) + 0.0;
}

double inverseTrig(int keyCode, double v, int angleUnit)
{
    if (angleUnit == 1) {
        switch (keyCode) {
        case Key::ArcSin: return std::asin(v);
        case Key::ArcCos: return std::acos(v);
        default: return std::atan(v);
        }
    }
    // In long double, so that the conversion adds no rounding of its own:
    // aSin 1 is 90 degrees exactly.
    const long double l = v;
    const long double r = keyCode == Key::ArcSin ? std::asin(l) : keyCode == Key::ArcCos ? std::acos(l) : std::atan(l);
    return static_cast<double>(r * (angleUnit == 2 ? k200OverPi : k180OverPi));
}

double integerFactorial(std::int64_t n)
{
    // Exact up to 25! in long double, and within a rounding after it.
    long double p = 1;
    for (std::int64_t i = 2; i <= n; ++i)
        p *= static_cast<long double>(i);
    return static_cast<double>(p);
}

double gammaFactorial(double x)
{
    // The library's long double gamma carries eleven bits more than a double,
    // so the rounded result is within an ulp; the double tgamma is not.
    return static_cast<double>(std::tgamma(static_cast<long double>(x) + 1));
}

double root(double a, double b)
{
    // pow(a, 1 / b) with 1 / b rounded to a double errs by up to ln(a) x 2^-54
    // of the result (hundreds of ulps for large a); in long double the
    // rounding of 1 / b stays below the result's last bit. A negative a keeps
    // the double form, whose 1 / b decides whether the power is real.
    if (a < 0)
        return std::pow(a, 1 / b);
    return static_cast<double>(std::pow(static_cast<long double>(a), 1 / static_cast<long double>(b)));
}

bool permutations(std::int64_t n, std::int64_t k, double& result)
{
    if (!validChoice(n, k))
        return false;
    // n (n - 1) ... (n - k + 1): the quotient of two rounded factorials
    // could miss the last digit of a whole result such as 100 nPr 7.
    long double p = 1;
    for (std::int64_t i = n - k + 1; i <= n; ++i)
        p *= static_cast<long double>(i);
    result = static_cast<double>(p);
    return true;
}

bool combinations(std::int64_t n, std::int64_t k, double& result)
{
    if (!validChoice(n, k))
        return false;
    // Each step's value is C(n - k + i, i), a whole number, exact in long
    // double while it fits in 64 bits (50 nCr 25 shows all its 15 digits).
    const std::int64_t j = k < n - k ? k : n - k;
    long double c = 1;
    for (std::int64_t i = 1; i <= j; ++i)
        c = c * static_cast<long double>(n - j + i) / static_cast<long double>(i);
    result = static_cast<double>(c);
    return true;
}

void degreesToDms(DisplayNumber& x)
{
    const std::int64_t i = x.toInteger();
    DisplayNumber f = x;
    f.fractionalPart();
    const double secondsTotal = f.toDouble() * 3600;
    const std::int64_t t = std::isfinite(secondsTotal) && std::fabs(secondsTotal) < 9.2e18
        ? static_cast<std::int64_t>(secondsTotal) : 0;
    const std::int64_t m = t / 60;
    const std::int64_t s = t % 60;
    x.setDouble(static_cast<double>(m * 100 + s) * 0.0001 + static_cast<double>(i));
    x.normalise();
}

bool isUnaryFunctionKey(int k)
{
    switch (k) {
    case Key::SquareRoot: case Key::Reciprocal: case Key::Not: case Key::Factorial: case Key::Square:
    case Key::Log10: case Key::PowerOf10: case Key::LogE: case Key::PowerOfE: case Key::IntegerPart:
    case Key::FractionPart: case Key::Sin: case Key::Cos: case Key::Tan: case Key::ArcSin: case Key::ArcCos:
    case Key::ArcTan: case Key::Sinh: case Key::Cosh: case Key::Tanh: case Key::ArcSinh: case Key::ArcCosh:
    case Key::ArcTanh: case Key::DegreesToDms:
        return true;
    default:
        return false;
    }
}

bool isBinaryOperatorKey(int k)
{
    switch (k) {
    case Key::Add: case Key::Subtract: case Key::Multiply: case Key::Divide: case Key::And: case Key::Or: case Key::Xor:
    case Key::Mod: case Key::Power: case Key::Root: case Key::ShiftLeft: case Key::ShiftRight: case Key::Permutations:
    case Key::Combinations:
        return true;
    default:
        return false;
    }
}

namespace {

// Each step below handles its own keys and answers nothing for the others, so
// that applyUnaryFunction tries them in turn.

// The functions that work on the number itself (n, normalised) rather than on
// its double value.
std::optional<bool> applyNumberFunction(DisplayNumber& x, const DisplayNumber& n, int keyCode)
{
    switch (keyCode) {
    case Key::Reciprocal:
        if (n.isZero())
            return false;
        x = n;
        x.reciprocal();
        return true;
    case Key::Not:
        x = n;
        x.bitNot();
        return true;
    case Key::Factorial: {
        DisplayNumber f = n;
        if (!f.factorial())
            return false;
        x = f;
        return true;
    }
    case Key::Square:
        x = n;
        x.multiply(n);
        return true;
    case Key::IntegerPart:
        x = n;
        x.truncateToInteger();
        return true;
    case Key::FractionPart:
        x = n;
        x.fractionalPart();
        return true;
    case Key::DegreesToDms:
        x = n;
        degreesToDms(x);
        return true;
    default:
        return std::nullopt;
    }
}

std::optional<bool> applyPowerFunction(DisplayNumber& x, double v, int keyCode)
{
    switch (keyCode) {
    case Key::SquareRoot:
        if (v < 0)
            return false;
        x.setDouble(std::sqrt(v));
        return true;
    case Key::Log10:
        if (v <= 0)
            return false;
        x.setDouble(std::log10(v));
        return true;
    case Key::PowerOf10:
        x.setDouble(std::pow(10.0, v));
        return true;
    case Key::LogE:
        if (v <= 0)
            return false;
        x.setDouble(std::log(v));
        return true;
    case Key::PowerOfE:
        x.setDouble(std::exp(v)); // pow(e, v) would scale the error of e by v
        return true;
    default:
        return std::nullopt;
    }
}

std::optional<bool> applyTrigFunction(DisplayNumber& x, double v, int keyCode, int unit)
{
    switch (keyCode) {
    case Key::Sin:
        x.setDouble(sinOf(v, unit));
        return true;
    case Key::Cos:
        x.setDouble(cosOf(v, unit));
        return true;
    case Key::Tan: {
        const std::optional<double> t = tanOf(v, unit);
        if (!t)
            return false;
        x.setDouble(*t);
        return true;
    }
    case Key::ArcSin:
    case Key::ArcCos:
        if (v < -1 || v > 1)
            return false;
        x.setDouble(inverseTrig(keyCode, v, unit));
        return true;
    case Key::ArcTan:
        x.setDouble(inverseTrig(keyCode, v, unit));
        return true;
    default:
        return std::nullopt;
    }
}

std::optional<bool> applyHyperbolicFunction(DisplayNumber& x, double v, int keyCode)
{
    switch (keyCode) {
    // In long double: the library's double tanh is two ulps off and more.
    case Key::Sinh:
        x.setDouble(static_cast<double>(std::sinh(static_cast<long double>(v))));
        return true;
    case Key::Cosh:
        x.setDouble(static_cast<double>(std::cosh(static_cast<long double>(v))));
        return true;
    case Key::Tanh:
        x.setDouble(static_cast<double>(std::tanh(static_cast<long double>(v))));
        return true;
    // The library's inverses keep the digits that the logarithm formulas
    // cancel (aSinh of -1e5) or lose to overflow (aSinh of -1e8 squared).
    case Key::ArcSinh:
        x.setDouble(std::asinh(v));
        return true;
    case Key::ArcCosh:
        x.setDouble(std::acosh(v));
        return true;
    case Key::ArcTanh:
        x.setDouble(std::atanh(v));
        return true;
    default:
        return std::nullopt;
    }
}

} // namespace

bool applyUnaryFunction(DisplayNumber& x, int keyCode, int unit)
{
    DisplayNumber n = x;
    n.normalise();
    const double v = n.toDouble();
    if (const std::optional<bool> done = applyNumberFunction(x, n, keyCode))
        return *done;
    if (const std::optional<bool> done = applyPowerFunction(x, v, keyCode))
        return *done;
    if (const std::optional<bool> done = applyTrigFunction(x, v, keyCode, unit))
        return *done;
    if (const std::optional<bool> done = applyHyperbolicFunction(x, v, keyCode))
        return *done;
    return false;
}

bool applyBinaryOperator(DisplayNumber& left, const DisplayNumber& right, int keyCode)
{
    DisplayNumber a = left;
    a.normalise();
    DisplayNumber b = right;
    b.normalise();
    switch (keyCode) {
    case Key::Add: a.add(b); break;
    case Key::Subtract: a.subtract(b); break;
    case Key::Multiply: a.multiply(b); break;
    case Key::Divide:
        if (b.isZero())
            return false;
        a.divide(b);
        break;
    case Key::And: a.bitAnd(b); break;
    case Key::Or: a.bitOr(b); break;
    case Key::Xor: a.bitXor(b); break;
    case Key::Mod:
        if (b.isZero())
            return false;
        a.modulo(b);
        break;
    case Key::Power: a.setDouble(std::pow(a.toDouble(), b.toDouble())); break;
    case Key::Root: a.setDouble(root(a.toDouble(), b.toDouble())); break;
    case Key::ShiftLeft:
    case Key::ShiftRight: {
        // A negative count turns the shift round; integer bases have none.
        const bool negative = b.settings().isDecimal() && b.sign < 0 && !b.isZero();
        if ((keyCode == Key::ShiftLeft) != negative)
            a.shiftLeft(b);
        else
            a.shiftRight(b);
        break;
    }
    case Key::Permutations:
    case Key::Combinations: {
        double r = 0;
        const bool ok = keyCode == Key::Permutations ? permutations(a.toInteger(), b.toInteger(), r)
                                                 : combinations(a.toInteger(), b.toInteger(), r);
        if (!ok)
            return false;
        a.setDouble(r);
        break;
    }
    default:
        return false;
    }
    left = a;
    return true;
}

} // namespace tb
