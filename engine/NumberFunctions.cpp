#include "engine/NumberFunctions.h"

#include <cmath>
#include <limits>
#include <utility>

namespace tb {

namespace {

// Engine key codes of the functions and operators handled here.
enum Key : int {
    kAdd = 26, kSubtract = 27, kMultiply = 28, kDivide = 29, kSquareRoot = 30, kReciprocal = 32,
    kAnd = 38, kOr = 39, kXor = 40, kNot = 41, kMod = 42, kFactorial = 43, kSquare = 49,
    kPower = 50, kRoot = 51, kLog10 = 52, kPowerOf10 = 53, kLogE = 54, kPowerOfE = 55,
    kIntegerPart = 56, kFractionPart = 57, kShiftLeft = 58, kShiftRight = 59, kSin = 60,
    kCos = 61, kTan = 62, kArcSin = 64, kArcCos = 65, kArcTan = 66, kSinh = 69, kCosh = 70,
    kTanh = 71, kArcSinh = 72, kArcCosh = 73, kArcTanh = 74, kDegreesToDms = 93,
    kPermutations = 94, kCombinations = 95,
};

// The unit conversions in long double.
constexpr long double kPiOver180 = 0.0174532925199432957692369076849L;
constexpr long double kPiOver200 = 0.0157079632679489661923132169164L;
constexpr long double k180OverPi = 57.2957795130823208767981548141L;
constexpr long double k200OverPi = 63.661977236758134307553505349L;

double productFactorial(std::int64_t n)
{
    double p = 1;
    for (std::int64_t i = 2; i <= n; ++i)
        p *= static_cast<double>(i);
    return p;
}

bool validChoice(std::int64_t n, std::int64_t k)
{
    return n >= 0 && n <= 100 && k >= 0 && k <= 100 && k <= n;
}

} // namespace

double fullCircle(int angleUnit)
{
    switch (angleUnit) {
    case 1: return 6.283185307179586;
    case 2: return 400;
    default: return 360;
    }
}

double toRadians(double v, int angleUnit)
{
    switch (angleUnit) {
    case 1: return v;
    case 2: return v * 0.015707963267948967;
    default: return v * 0.017453292519943295;
    }
}

double fromRadians(double r, int angleUnit)
{
    switch (angleUnit) {
    case 1: return r;
    case 2: return r * 63.66197723675814;
    default: return r * 57.29577951308232;
    }
}

double reduceAngle(double v, int angleUnit)
{
    const double f = fullCircle(angleUnit);
    v = std::fmod(v, f);
    if (v > f / 2)
        v -= f;
    return v;
}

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
        case kArcSin: return std::asin(v);
        case kArcCos: return std::acos(v);
        default: return std::atan(v);
        }
    }
    // In long double, so that the conversion adds no rounding of its own:
    // aSin 1 is 90 degrees exactly.
    const long double l = v;
    const long double r = keyCode == kArcSin ? std::asin(l) : keyCode == kArcCos ? std::acos(l) : std::atan(l);
    return static_cast<double>(r * (angleUnit == 2 ? k200OverPi : k180OverPi));
}

double gammaFactorial(double x)
{
    // The library's long double gamma carries eleven bits more than a double,
    // so the rounded result is within an ulp; the double tgamma is not.
    return static_cast<double>(std::tgamma(static_cast<long double>(x) + 1));
}

bool permutations(std::int64_t n, std::int64_t k, double& result)
{
    if (!validChoice(n, k))
        return false;
    result = productFactorial(n) / productFactorial(n - k);
    return true;
}

bool combinations(std::int64_t n, std::int64_t k, double& result)
{
    if (!validChoice(n, k))
        return false;
    result = productFactorial(n) / (productFactorial(k) * productFactorial(n - k));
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
    case kSquareRoot: case kReciprocal: case kNot: case kFactorial: case kSquare:
    case kLog10: case kPowerOf10: case kLogE: case kPowerOfE: case kIntegerPart:
    case kFractionPart: case kSin: case kCos: case kTan: case kArcSin: case kArcCos:
    case kArcTan: case kSinh: case kCosh: case kTanh: case kArcSinh: case kArcCosh:
    case kArcTanh: case kDegreesToDms:
        return true;
    default:
        return false;
    }
}

bool isBinaryOperatorKey(int k)
{
    switch (k) {
    case kAdd: case kSubtract: case kMultiply: case kDivide: case kAnd: case kOr: case kXor:
    case kMod: case kPower: case kRoot: case kShiftLeft: case kShiftRight: case kPermutations:
    case kCombinations:
        return true;
    default:
        return false;
    }
}

bool applyUnaryFunction(DisplayNumber& x, int keyCode, int unit)
{
    DisplayNumber n = x;
    n.normalise();
    const double v = n.toDouble();
    switch (keyCode) {
    case kSquareRoot:
        if (v < 0)
            return false;
        x.setDouble(std::sqrt(v));
        return true;
    case kReciprocal:
        if (n.isZero())
            return false;
        x = n;
        x.reciprocal();
        return true;
    case kNot:
        x = n;
        x.bitNot();
        return true;
    case kFactorial:
        if (!n.factorial())
            return false;
        x = n;
        return true;
    case kSquare: {
        x = n;
        x.multiply(n);
        return true;
    }
    case kLog10:
        if (v <= 0)
            return false;
        x.setDouble(std::log10(v));
        return true;
    case kPowerOf10:
        x.setDouble(std::pow(10.0, v));
        return true;
    case kLogE:
        if (v <= 0)
            return false;
        x.setDouble(std::log(v));
        return true;
    case kPowerOfE:
        x.setDouble(std::exp(v)); // pow(e, v) would scale the error of e by v
        return true;
    case kIntegerPart:
        x = n;
        x.truncateToInteger();
        return true;
    case kFractionPart:
        x = n;
        x.fractionalPart();
        return true;
    case kSin:
        x.setDouble(sinOf(v, unit));
        return true;
    case kCos:
        x.setDouble(cosOf(v, unit));
        return true;
    case kTan: {
        const std::optional<double> t = tanOf(v, unit);
        if (!t)
            return false;
        x.setDouble(*t);
        return true;
    }
    case kArcSin:
    case kArcCos:
        if (v < -1 || v > 1)
            return false;
        x.setDouble(inverseTrig(keyCode, v, unit));
        return true;
    case kArcTan:
        x.setDouble(inverseTrig(keyCode, v, unit));
        return true;
    case kSinh:
        x.setDouble(std::sinh(v));
        return true;
    case kCosh:
        x.setDouble(std::cosh(v));
        return true;
    case kTanh:
        x.setDouble(std::tanh(v));
        return true;
    // The library's inverses keep the digits that the logarithm formulas
    // cancel (aSinh of -1e5) or lose to overflow (aSinh of -1e8 squared).
    case kArcSinh:
        x.setDouble(std::asinh(v));
        return true;
    case kArcCosh:
        x.setDouble(std::acosh(v));
        return true;
    case kArcTanh:
        x.setDouble(std::atanh(v));
        return true;
    case kDegreesToDms:
        x = n;
        degreesToDms(x);
        return true;
    default:
        return false;
    }
}

bool applyBinaryOperator(DisplayNumber& left, const DisplayNumber& right, int keyCode)
{
    DisplayNumber a = left;
    a.normalise();
    DisplayNumber b = right;
    b.normalise();
    switch (keyCode) {
    case kAdd: a.add(b); break;
    case kSubtract: a.subtract(b); break;
    case kMultiply: a.multiply(b); break;
    case kDivide:
        if (b.isZero())
            return false;
        a.divide(b);
        break;
    case kAnd: a.bitAnd(b); break;
    case kOr: a.bitOr(b); break;
    case kXor: a.bitXor(b); break;
    case kMod:
        if (b.isZero())
            return false;
        a.modulo(b);
        break;
    case kPower: a.setDouble(std::pow(a.toDouble(), b.toDouble())); break;
    case kRoot: a.setDouble(std::pow(a.toDouble(), 1 / b.toDouble())); break;
    case kShiftLeft:
    case kShiftRight: {
        // A negative count turns the shift round; integer bases have none.
        const bool negative = b.settings().isDecimal() && b.sign < 0 && !b.isZero();
        if ((keyCode == kShiftLeft) != negative)
            a.shiftLeft(b);
        else
            a.shiftRight(b);
        break;
    }
    case kPermutations:
    case kCombinations: {
        double r = 0;
        const bool ok = keyCode == kPermutations ? permutations(a.toInteger(), b.toInteger(), r)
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
