#include "engine/NumberFunctions.h"

#include <cmath>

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

constexpr double kPi = 3.141592653589793;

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

// Angles where sin (sinZero) or cos (cosZero) is exactly 0 after reduction;
// radians have none.
bool sinZero(double v, int unit)
{
    return (unit == 0 && (v == 180 || v == -180)) || (unit == 2 && (v == 200 || v == -200));
}
bool cosZero(double v, int unit)
{
    return (unit == 0 && (v == 90 || v == -90)) || (unit == 2 && (v == 100 || v == -100));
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

double lanczosFactorial(double x)
{
    static constexpr double q[7] = {75122.6331530, 80916.6278952, 36308.2951477, 8687.24529705,
                                    1168.92649479, 83.8676043424, 2.50662827511};
    const double w = x + 1;
    const double s = std::fabs(w);
    double a = 0;
    double p = 1;
    for (int i = 0; i < 7; ++i) {
        a += q[i] * std::pow(s, i);
        p *= s + i;
    }
    const double g = (a / p) * std::pow(s + 5.5, s + 0.5) * std::pow(std::exp(1.0), -(s + 5.5));
    if (w >= 0)
        return g;
    return -kPi / (s * std::sin(kPi * s) * g);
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
        x.setDouble(std::pow(std::exp(1.0), v));
        return true;
    case kIntegerPart:
        x = n;
        x.truncateToInteger();
        return true;
    case kFractionPart:
        x = n;
        x.fractionalPart();
        return true;
    case kSin: {
        const double r = reduceAngle(v, unit);
        x.setDouble(sinZero(r, unit) ? 0.0 : std::sin(toRadians(r, unit)));
        return true;
    }
    case kCos: {
        const double r = reduceAngle(v, unit);
        x.setDouble(cosZero(r, unit) ? 0.0 : std::cos(toRadians(r, unit)));
        return true;
    }
    case kTan: {
        const double r = reduceAngle(v, unit);
        if (cosZero(r, unit))
            return false;
        x.setDouble(sinZero(r, unit) ? 0.0 : std::tan(toRadians(r, unit)));
        return true;
    }
    case kArcSin:
        if (v < -1 || v > 1)
            return false;
        x.setDouble(fromRadians(std::asin(v), unit));
        return true;
    case kArcCos:
        if (v < -1 || v > 1)
            return false;
        x.setDouble(fromRadians(std::acos(v), unit));
        return true;
    case kArcTan:
        x.setDouble(fromRadians(std::atan(v), unit));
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
    case kArcSinh:
        x.setDouble(std::log(std::sqrt(v * v + 1) + v));
        return true;
    case kArcCosh:
        x.setDouble(std::log(std::sqrt(v + 1) * std::sqrt(v - 1) + v));
        return true;
    case kArcTanh:
        x.setDouble((std::log(v + 1) - std::log(1 - v)) * 0.5);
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
