#pragma once
// The results of the function keys and binary operators, shared by the
// algebraic and the RPN engines. Key codes are the engine's key codes
// (square root 30, ..., nCr 95). Angle units: 0 degrees, 1 radians, 2 grads.
#include "engine/DisplayNumber.h"

#include <cstdint>
#include <optional>

namespace tb {

// Applies the unary function of keyCode to x. Returns false on a domain error
// (x is then unchanged); also false for a code that is no unary function.
bool applyUnaryFunction(DisplayNumber& x, int keyCode, int angleUnit);
bool isUnaryFunctionKey(int keyCode);

// left = left (operator) right. Returns false on an error (division or modulo
// by zero, invalid nPr / nCr, unknown code); left is then unchanged.
bool applyBinaryOperator(DisplayNumber& left, const DisplayNumber& right, int keyCode);
bool isBinaryOperatorKey(int keyCode);

// An angle in degrees or grads brought exactly to the first octant: |v| is
// quadrant x quarter circle plus t, or plus (quarter - t) when complement.
struct OctantAngle {
    double t = 0;
    int quadrant = 0;
    bool complement = false;
    bool negative = false;
};
OctantAngle reduceToOctant(double v, int angleUnit);

// The trigonometric functions in an angle unit. Degrees and grads are reduced
// exactly in their own unit, so the special angles give exact zeros; tan has
// no value (nothing) at the odd multiples of the quarter circle.
double sinOf(double v, int angleUnit);
double cosOf(double v, int angleUnit);
std::optional<double> tanOf(double v, int angleUnit);
// aSin, aCos or aTan (by key code) of v, in the angle unit.
double inverseTrig(int keyCode, double v, int angleUnit);

// n! (1 below 2) and Gamma(x + 1) for fractions, each the double nearest
// to the true value.
double integerFactorial(std::int64_t n);
double gammaFactorial(double x);

// The b-th root of a.
double root(double a, double b);

// n! / (n - k)! and n! / (k! (n - k)!); false unless 0 <= k <= n <= 100.
bool permutations(std::int64_t n, std::int64_t k, double& result);
bool combinations(std::int64_t n, std::int64_t k, double& result);

// Decimal degrees to D.MMSS (seconds truncated).
void degreesToDms(DisplayNumber& x);

} // namespace tb
