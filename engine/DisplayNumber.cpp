// The value of a DisplayNumber: entry, setting and reading, bases, arithmetic
// and the function-key operations. The texts are in DisplayNumberText.cpp.
#include "engine/DisplayNumber.h"

#include "engine/DigitConversion.h"
#include "engine/NumberFunctions.h"
#include "engine/NumberParser.h"

#include <cmath>
#include <limits>

namespace tb {

namespace {

// Saturating conversion: values beyond the int64 range clamp, NaN gives 0.
std::int64_t truncToInt64(double v)
{
    if (!(v == v))
        return 0;
    // The literal rounds to 2^63, one past the largest int64, so this test catches the values
    // whose cast would be undefined. The comparison below is exact, because -2^63 is itself a
    // double.
    if (v >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

const NumberSettings kDefaultSettings{};

} // namespace

const NumberSettings& DisplayNumber::defaultSettings() { return kDefaultSettings; }

DisplayNumber::DisplayNumber() : settings_(&kDefaultSettings) {}

// Only the address is stored, so the settings must outlive the number. A later change to them acts
// on it at once, and after a change of base the stored value has to go through adaptToBase.
DisplayNumber::DisplayNumber(const NumberSettings& settings) : settings_(&settings)
{
    integerRepresentation = intBase();
}

// ---------------------------------------------------------------- entry

void DisplayNumber::clear()
{
    sign = 1;
    magnitude = 0.0;
    integer = 0;
    scale = 0;
    decimals = 0;
    pointTyped = false;
    exponentEntry = false;
    exponent = 0;
    exponentSign = 1;
    exponentTyped = false;
    digitCount = 0;
    integerRepresentation = intBase();
}

// In the decimal base the digits typed form a whole magnitude, and the point only counts decimals.
// Typing 1.25 leaves magnitude 125, decimals 2 and scale -2, and normalise later turns that into
// 1.25. integer collects the same digits because formatEntry prints from it.
void DisplayNumber::appendDigit(int d)
{
    const NumberSettings& s = *settings_;
    if (d < 0 || d >= s.radix)
        return;
    if (intBase()) {
        const std::uint64_t n = static_cast<std::uint64_t>(integer) * static_cast<std::uint64_t>(s.radix)
            + static_cast<std::uint64_t>(d);
        // A digit that would leave the word is refused, not wrapped. With radix 10 and mask 0xFF,
        // 25 followed by 5 gives 255, while 25 followed by 6 is ignored.
        if (n > s.wordMask)
            return;
        integer = static_cast<std::int64_t>(n);
    } else if (exponentEntry) {
        const int e = exponent * 10 + d;
        // 20 followed by 0 is accepted as 200; 20 followed by 1 is dropped and the exponent stays
        // 20.
        if (e > 200)
            return;
        exponent = e;
        exponentTyped = e != 0;
    } else {
        if (digitCount >= s.maxDigits || (pointTyped && decimals >= s.maxDecimals))
            return;
        magnitude = magnitude * 10 + d;
        // Wraps rather than overflows should a computed value be typed on.
        integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(integer) * 10u
                                            + static_cast<std::uint64_t>(d));
        if (pointTyped)
            ++decimals;
    }
    if (!intBase())
        recomputeScale();
    // Leading zeros and exponent digits keep counting; the counter saturates.
    if (digitCount < 127)
        ++digitCount;
}

void DisplayNumber::deleteLastDigit()
{
    // A point without decimals goes first. Otherwise an open exponent is undone in steps, first
    // its digits, then its minus sign, then the exponent entry itself, before mantissa digits are
    // touched.
    if (pointTyped && decimals == 0) {
        pointTyped = false;
        return;
    }
    if (exponentEntry) {
        if (exponentTyped) {
            exponent /= 10;
            exponentTyped = exponent != 0;
            recomputeScale();
        } else if (exponentSign == -1) {
            exponentSign = 1;
        } else {
            exponentEntry = false;
        }
        return;
    }
    if (intBase()) {
        integer /= settings_->radix;
    } else {
        // Drops the last digit of the whole magnitude: 125 with two decimals becomes 12 with one,
        // which reads 1.2. pointTyped stays set when the last decimal goes, so the next call
        // removes the point.
        integer = truncToInt64(magnitude) / 10;
        magnitude = static_cast<double>(integer);
    }
    if (digitCount > 0)
        --digitCount;
    if (decimals > 0)
        --decimals;
    if (!intBase())
        recomputeScale();
}

void DisplayNumber::startFraction()
{
    if (pointTyped && decimals > 0)
        return;
    if (!exponentEntry && !intBase()) {
        pointTyped = true;
        decimals = 0;
    }
}

void DisplayNumber::startExponent()
{
    if (exponentEntry || intBase())
        return;
    exponentEntry = true;
    exponent = 0;
    exponentSign = 1;
    exponentTyped = false;
    if (magnitude == 0) {
        // The exponent key on an empty entry starts at 1.
        magnitude = 1;
        integer = 1;
        sign = 1;
        decimals = 0;
    }
    // The exponent has just been reset, so only the typed decimals count towards the scale.
    scale = -decimals;
}

void DisplayNumber::changeSign()
{
    if (intBase()) {
        // Two's complement within the word: under mask 0xFF, 5 becomes 251, and a second call
        // brings back 5. sign is not used for this.
        integer = static_cast<std::int64_t>((0 - static_cast<std::uint64_t>(integer)) & settings_->wordMask);
        return;
    }
    // During exponent entry the key acts on the exponent's sign. A zero magnitude also takes that
    // branch, so zero does not pick up a minus sign here.
    if (!exponentEntry && magnitude != 0) {
        sign = static_cast<std::int8_t>(-sign);
    } else {
        exponentSign = static_cast<std::int8_t>(-exponentSign);
        recomputeScale();
    }
}

// The settings pointer is not copied either: the target goes on working under its own base and
// word mask.
void DisplayNumber::assign(const DisplayNumber& other)
{
    sign = other.sign;
    magnitude = other.magnitude;
    integer = other.integer;
    scale = other.scale;
    integerRepresentation = other.integerRepresentation;
    exponentEntry = other.exponentEntry;
    exponent = other.exponent;
    exponentSign = other.exponentSign;
}

// ---------------------------------------------------------------- value

void DisplayNumber::setDouble(double v)
{
    scale = 0;
    if (intBase()) {
        sign = 1;
        magnitude = std::fabs(v);
        // In an integer base the sign is dropped, not folded into the word: -5.7 is stored as 5.
        // setInteger differs, as it masks the negative value itself, so -1 under 0xFF becomes 255.
        integer = truncToInt64(std::fabs(v));
        integerRepresentation = true;
        normalise();
    } else {
        // The decimal branch leaves integer as it was; from here on the magnitude alone holds the
        // value.
        sign = v < 0 ? -1 : 1;
        magnitude = std::fabs(v);
        integerRepresentation = false;
    }
}

void DisplayNumber::setInteger(std::int64_t v)
{
    integer = v;
    scale = 0;
    if (intBase()) {
        sign = 1;
        integerRepresentation = true;
        normalise();
    } else {
        sign = v < 0 ? -1 : 1;
        // Converting before taking the absolute value avoids negating the smallest int64, which
        // would overflow. Beyond 2^53 the double may be rounded.
        magnitude = std::fabs(static_cast<double>(v));
        integerRepresentation = false;
    }
}

void DisplayNumber::setParts(std::int8_t sign_, std::int64_t mantissa, std::int32_t scale_)
{
    sign = sign_ < 0 ? -1 : 1;
    integer = mantissa;
    scale = scale_;
    if (intBase()) {
        integerRepresentation = true;
    } else {
        // The magnitude stays non-negative; a negative mantissa flips the sign.
        std::uint64_t digits = static_cast<std::uint64_t>(mantissa);
        if (mantissa < 0) {
            // Negated as unsigned so that the smallest int64 has a magnitude too. A mantissa of
            // 125 with scale -2 ends as magnitude 1.25 with scale 0.
            digits = 0 - digits;
            sign = static_cast<std::int8_t>(-sign);
        }
        magnitude = decimalToDouble(digits, scale);
        scale = 0;
        integerRepresentation = false;
    }
    normalise();
}

// In the decimal base a pending scale is not applied: a number still being typed as 1.25 reads 125
// here until normalise or finish has run. toInteger does apply it.
double DisplayNumber::toDouble() const
{
    if (!intBase())
        return sign * magnitude;
    double v = static_cast<double>(integer);
    for (int i = 0; i < scale; ++i)
        v *= 10;
    for (int i = 0; i > scale; --i)
        v /= 10;
    return sign < 0 ? -v : v;
}

std::int64_t DisplayNumber::toInteger() const
{
    if (intBase())
        return integer;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t v = truncToInt64(magnitude);
    // Clamps instead of overflowing. Once v is kMax it stays there, since kMax exceeds kMax / 10.
    for (int i = 0; i < scale; ++i)
        v = v > kMax / 10 ? kMax : v * 10;
    for (int i = 0; i > scale && v != 0; --i)
        v /= 10;
    return sign < 0 ? -v : v;
}

bool DisplayNumber::isZero() const { return intBase() ? integer == 0 : magnitude == 0; }

bool DisplayNumber::isInteger() const
{
    if (intBase())
        return true;
    // The range test has to come before the cast, which is undefined for values outside int64.
    // Whole values of 2^63 and above therefore count as not integer.
    return std::isfinite(magnitude) && magnitude < 9223372036854775808.0
        && static_cast<double>(static_cast<std::int64_t>(magnitude)) == magnitude;
}

// Folds the pending parts into the value. In the decimal base scale goes into the magnitude, and
// the typing counters stay. In an integer base the sign goes into the word and the point state is
// reset.
void DisplayNumber::normalise()
{
    if (!intBase()) {
        if (scale == 0)
            return;
        if (magnitude == 0 || !std::isfinite(magnitude)) {
            scale = 0; // the steps would leave these unchanged
            return;
        }
        // A typed number's digits are a whole magnitude: the nearest double to
        // digits x 10^scale, as the parser reads the same text.
        if (magnitude < 9007199254740992.0 && magnitude == std::floor(magnitude)) {
            // Below 2^53 the cast is exact, so the result is rounded once from the digits: 125
            // with scale -2 gives the double nearest 1.25. Repeated multiplication could round at
            // each step.
            magnitude = decimalToDouble(static_cast<std::uint64_t>(magnitude), scale);
            scale = 0;
            return;
        }
        // A value that was not typed, given an exponent: step by step.
        for (; scale < 0; ++scale)
            magnitude *= 0.1;
        for (; scale > 0; --scale)
            magnitude *= 10;
        return;
    }
    if (sign == -1) {
        // Sign -1 with integer 5 becomes 251 under mask 0xFF. The mask must follow the negation,
        // which sets the high bits.
        integer = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(integer));
        sign = 1;
    }
    integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(integer) & settings_->wordMask);
    decimals = 0;
    pointTyped = false;
}

// Call this after the settings have changed base: intBase() tells the new base, while
// integerRepresentation still tells how the value is held.
void DisplayNumber::adaptToBase()
{
    if (intBase()) {
        if (!integerRepresentation) {
            // Truncate by the decimal rules while the value is still decimal.
            const NumberSettings* keep = settings_;
            // truncateToInteger returns at once in an integer base, so it runs under a temporary
            // decimal copy. That copy is local, so settings_ must be restored before this block
            // ends.
            NumberSettings decimal = *keep;
            decimal.base = NumberSettings::Decimal;
            settings_ = &decimal;
            truncateToInteger();
            settings_ = keep;
        }
        if (sign == -1)
            integer = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(integer));
        sign = 1;
        integerRepresentation = true;
        // For -300.7 under mask 0xFF, truncation leaves 300 with sign -1, and the negated value
        // masks to 212.
        integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(integer) & settings_->wordMask);
        scale = 0;
    } else {
        sign = 1;
        scale = 0;
        // The value is taken from integer whatever integerRepresentation says. Only a word with
        // bit 63 set turns negative: 0xFF in an 8-bit word becomes 255, not -1.
        magnitude = static_cast<double>(integer);
        if (magnitude < 0) {
            magnitude = -magnitude;
            sign = -1;
        }
        integerRepresentation = false;
    }
}

void DisplayNumber::applyWordMask(std::uint64_t mask)
{
    integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(integer) & mask);
    scale = 0;
    sign = 1;
}

void DisplayNumber::roundToDecimals(int n)
{
    double p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    const double u = magnitude * p;
    const double lo = std::floor(u);
    const double hi = std::ceil(u);
    // With n = 2, 1.236 scales to about 123.6 and rounds to 1.24. The sign is kept apart, so
    // halves move away from zero: -2.5 with n = 0 gives -3.
    const double r = (u - lo < hi - u) ? lo : hi; // halves go up
    magnitude = r / p;
    integer = truncToInt64(magnitude);
    if (magnitude == 0)
        sign = 1;
}

// ---------------------------------------------------------------- arithmetic

void DisplayNumber::setSignedResult(double v)
{
    if (v < 0) {
        sign = -1;
        magnitude = -v;
    } else {
        sign = 1;
        // Replaces a negative zero by plain zero. A NaN fails both comparisons and is stored as it
        // is.
        magnitude = v == 0 ? 0.0 : v;
    }
}

void DisplayNumber::add(const DisplayNumber& other)
{
    if (intBase()) {
        integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(integer)
                                            + static_cast<std::uint64_t>(other.integer));
        normalise();
        return;
    }
    // Scales are ignored here and in subtract, so both operands must be normalised first. multiply
    // and divide combine the scales instead and leave the result's scale pending.
    setSignedResult(sign * magnitude + other.sign * other.magnitude);
}

void DisplayNumber::subtract(const DisplayNumber& other)
{
    if (intBase()) {
        integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(integer)
                                            - static_cast<std::uint64_t>(other.integer));
        normalise();
        return;
    }
    setSignedResult(sign * magnitude - other.sign * other.magnitude);
}

void DisplayNumber::multiply(const DisplayNumber& other)
{
    if (intBase()) {
        if (integer == 0 || other.integer == 0) {
            clear();
            return;
        }
        integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(integer)
                                            * static_cast<std::uint64_t>(other.integer));
        normalise();
        return;
    }
    magnitude *= other.magnitude;
    scale += other.scale;
    sign = (sign == other.sign || magnitude == 0) ? 1 : -1;
}

void DisplayNumber::divide(const DisplayNumber& other)
{
    if (intBase()) {
        if (integer == 0) {
            integer = 0;
            sign = 1;
            return;
        }
        if (other.integer == 0)
            return;
        // The smallest int64 divided by -1 overflows. Its wrapped quotient would be the same bit
        // pattern, so leaving integer alone gives that result.
        if (!(integer == std::numeric_limits<std::int64_t>::min() && other.integer == -1))
            integer /= other.integer;
        normalise();
        return;
    }
    // A zero divisor is not caught in the decimal base: the magnitude becomes infinite or NaN,
    // which formatResult shows as the error text.
    magnitude /= other.magnitude;
    scale -= other.scale;
    sign = (sign == other.sign || magnitude == 0) ? 1 : -1;
}

// ---------------------------------------------------------------- functions

void DisplayNumber::truncateToInteger()
{
    if (intBase())
        return;
    normalise();
    if (!std::isfinite(magnitude))
        return;
    int dp = 0;
    if (magnitude != 0) {
        char digits[24];
        significantDigits(magnitude, 15, digits, dp);
    }
    // dp comes from the value rounded to 15 digits. 0.25 has dp 0 and is cleared, typing state
    // included. 0.9999999999999999 rounds up to 1 and passes, is then truncated to 0, and needs
    // the sign reset at the end.
    if (magnitude == 0 || dp <= 0) {
        clear();
        return;
    }
    integer = truncToInt64(magnitude);
    if (dp < 15) {
        magnitude = static_cast<double>(integer);
        pointTyped = false;
    }
    if (magnitude == 0)
        sign = 1;
}

void DisplayNumber::fractionalPart()
{
    if (intBase()) {
        integer = 0;
        sign = 1;
        return;
    }
    normalise();
    if (!std::isfinite(magnitude) || magnitude < 1)
        return;
    char digits[24];
    int dp = 0;
    int n = significantDigits(magnitude, 15, digits, dp);
    // Trailing zeros are dropped so that n marks the last digit that matters. 2.7625 gives n = 5
    // and dp = 1, hence fraction 7625 with scale -4. 300 gives n = 1 and dp = 3, so nothing lies
    // after the point.
    while (n > 1 && digits[n - 1] == '0')
        --n;
    if (dp >= n) {
        magnitude = 0;
        sign = 1;
        return;
    }
    // The double nearest the decimal digits after the point, so that 2.7625
    // keeps 0.7625 as typed rather than a binary neighbour.
    std::uint64_t fraction = 0;
    for (int i = dp; i < n; ++i)
        fraction = fraction * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    magnitude = decimalToDouble(fraction, dp - n);
    if (magnitude == 0)
        sign = 1;
}

void DisplayNumber::reciprocal()
{
    // The division needs a second object because divide overwrites its own value. Only the four
    // value fields come back, so the typing state of this number is kept.
    DisplayNumber one(*settings_);
    one.setInteger(1);
    one.divide(*this);
    sign = one.sign;
    magnitude = one.magnitude;
    integer = one.integer;
    scale = one.scale;
}

void DisplayNumber::modulo(const DisplayNumber& b)
{
    if (b.isZero())
        return;
    // Computes a - trunc(a / b) * b: for 17 and 5 the quotient is 3 and the remainder 2. In the
    // decimal base both operands must be normalised, as the magnitudes are used directly.
    DisplayNumber q = *this;
    q.divide(b);
    if (intBase()) {
        q.truncateToInteger();
        q.multiply(b);
        subtract(q);
        return;
    }
    if (q.magnitude >= 9007199254740992.0) {
        // Beyond 2^53 the quotient times b is rounded; fmod is exact.
        magnitude = std::fmod(magnitude, b.magnitude);
    } else {
        // The whole quotient: truncateToInteger keeps the fraction of one of
        // 15 digits or more, and 1e15 mod 7 then read 0.125.
        q.magnitude = std::trunc(q.magnitude);
        q.multiply(b);
        subtract(q);
    }
    {
        if (magnitude == 0)
            sign = 1;
        else
            sign = static_cast<std::int8_t>(sign * (b.sign < 0 ? -1 : 1));
    }
}

namespace {
enum class BitOp { And, Or, Xor };
}

static void bitOperation(DisplayNumber& a, const DisplayNumber& b, BitOp op, bool intBase)
{
    auto combine = [op](std::uint64_t x, std::uint64_t y) {
        switch (op) {
        case BitOp::And: return x & y;
        case BitOp::Or: return x | y;
        default: return x ^ y;
        }
    };
    if (intBase) {
        a.integer = static_cast<std::int64_t>(combine(static_cast<std::uint64_t>(a.integer),
                                                      static_cast<std::uint64_t>(b.integer))
                                              & a.settings().wordMask);
        return;
    }
    DisplayNumber bt = b;
    bt.truncateToInteger();
    a.truncateToInteger();
    // Decimal operands are combined as signed 64-bit two's complement values, so -1 And 255 gives
    // 255. setInteger then splits the result into sign and magnitude again.
    const auto r = static_cast<std::int64_t>(combine(static_cast<std::uint64_t>(a.toInteger()),
                                                     static_cast<std::uint64_t>(bt.toInteger())));
    a.setInteger(r);
}

void DisplayNumber::bitAnd(const DisplayNumber& b) { bitOperation(*this, b, BitOp::And, intBase()); }
void DisplayNumber::bitOr(const DisplayNumber& b) { bitOperation(*this, b, BitOp::Or, intBase()); }
void DisplayNumber::bitXor(const DisplayNumber& b) { bitOperation(*this, b, BitOp::Xor, intBase()); }

void DisplayNumber::bitNot()
{
    if (intBase()) {
        integer = static_cast<std::int64_t>(~static_cast<std::uint64_t>(integer) & settings_->wordMask);
        return;
    }
    truncateToInteger();
    // For whole numbers ~x equals -x - 1, so 5 becomes -6 and -6 becomes 5 without going through a
    // 64-bit word.
    setSignedResult(-(sign * magnitude) - 1);
    scale = 0;
}

namespace {
std::uint64_t shiftCount(const DisplayNumber& count)
{
    // The count is read by its own settings, not by those of the number being shifted.
    if (count.settings().isIntegerBase())
        return static_cast<std::uint64_t>(count.integer);
    DisplayNumber c = count;
    c.truncateToInteger();
    const std::int64_t v = truncToInt64(c.magnitude);
    return v < 0 ? 0 : static_cast<std::uint64_t>(v);
}
} // namespace

void DisplayNumber::shiftBy(const DisplayNumber& count, bool left)
{
    const std::uint64_t c = shiftCount(count);
    // Counts of 64 or more would be undefined for the built-in shifts.
    auto shifted = [c, left](std::uint64_t v) -> std::uint64_t {
        if (c >= 64)
            return 0;
        return left ? v << c : v >> c;
    };
    if (intBase()) {
        // The shift is on an unsigned value, so zeros enter from the left. The mask drops bits
        // pushed out of the word: 0x81 shifted left by 1 under 0xFF gives 0x02.
        integer = static_cast<std::int64_t>(shifted(static_cast<std::uint64_t>(integer)) & settings_->wordMask);
        return;
    }
    truncateToInteger();
    // Only the magnitude is shifted and the sign is kept, so -5 shifted right by 1 gives -2, not
    // -3.
    magnitude = static_cast<double>(shifted(static_cast<std::uint64_t>(truncToInt64(magnitude))));
    if (magnitude == 0)
        sign = 1;
}

void DisplayNumber::shiftLeft(const DisplayNumber& count) { shiftBy(count, true); }

void DisplayNumber::shiftRight(const DisplayNumber& count) { shiftBy(count, false); }

bool DisplayNumber::factorial()
{
    const std::int64_t n = toInteger();
    const bool whole = isInteger();
    if (n > 150 || (whole && n < 0))
        return false;
    if (intBase()) {
        std::uint64_t p = 1;
        for (std::int64_t i = 2; i <= n; ++i)
            p *= static_cast<std::uint64_t>(i);
        integer = static_cast<std::int64_t>(p & settings_->wordMask);
        return true;
    }
    setDouble(whole ? integerFactorial(n) : gammaFactorial(toDouble()));
    return true;
}

} // namespace tb
