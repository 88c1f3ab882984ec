#pragma once
// Numbers into digits: the significant decimal digits of a double, rounded to
// a count, and the digits of a word in a radix. The one conversion by which
// numbers become digits (DisplayNumber::digitString, defined with these, picks
// the digit count for a display format).

#include <cstdint>

namespace tb {

// The value v (finite, positive) rounded to k significant digits (1 <= k <= 40),
// correctly rounded with ties to even as printf does: k ASCII digits
// (terminated) and the position dp of the decimal point, v ~ 0.D x 10^dp.
// Returns k.
int significantDigits(double v, int k, char* digits, int& dp);

// Digits the engineering form moves before the point so that c, the power
// of ten of the leading digit, becomes a multiple of three.
inline int engineeringShift(int c)
{
    const int r = c % 3;
    if (r == 0)
        return 0;
    return c >= 1 ? r : 3 - (r < 0 ? -r : r);
}

// Digits of an unsigned value in a radix (2 to 16, else 10), most significant
// first, upper-case letters, at most 40, terminated. Returns their count.
int radixDigits(std::uint64_t v, int radix, char* out);

} // namespace tb
