#include "engine/DisplayNumber.h"

#include "engine/NumberFunctions.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace tb {

namespace {

constexpr char16_t kErrorText[] = u"-error-";

// Saturating conversion: values beyond the int64 range clamp, NaN gives 0.
std::int64_t truncToInt64(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// Digits and exponent of a scientific to_chars text; value = 0.D x 10^dp.
int parseScientific(const char* p, const char* end, char* digits, int& dp)
{
    int n = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            digits[n++] = *p;
    int exp = 0;
    if (p < end) {
        ++p;
        const bool neg = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        for (; p < end; ++p)
            exp = exp * 10 + (*p - '0');
        if (neg)
            exp = -exp;
    }
    digits[n] = '\0';
    dp = exp + 1;
    return n;
}

// The exact conversion (v finite and positive, 1 <= k <= 40).
int preciseDigits(double v, int k, char* digits, int& dp)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, k - 1);
    return parseScientific(buf, r.ptr, digits, dp);
}

// The shortest digits that read back as v.
struct ShortestDigits {
    char d[24];
    int n;
    int dp;
};

ShortestDigits shortestDigits(double v)
{
    ShortestDigits s;
    if (v < 1e15 && v == static_cast<double>(static_cast<std::uint64_t>(v))) {
        // Whole numbers (most results): their exact digits, trailing zeros
        // dropped, are the shortest ones.
        auto u = static_cast<std::uint64_t>(v);
        char rev[20];
        int n = 0;
        do {
            rev[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        s.dp = n;
        int first = 0;
        while (first < n - 1 && rev[first] == '0')
            ++first;
        s.n = n - first;
        for (int i = 0; i < s.n; ++i)
            s.d[i] = rev[n - 1 - i];
        s.d[s.n] = '\0';
        return s;
    }
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    s.n = parseScientific(buf, r.ptr, s.d, s.dp);
    return s;
}

// Rounds v to k digits by way of its shortest digits, which is much cheaper
// than the exact conversion and gives the same digits: for k <= 15 a decimal
// of at most k digits lies within half an ulp only if it is the nearest one,
// and the rounding midpoint of k digits cannot lie between v and its shortest
// digits unless they end in exactly that midpoint (...5), which goes the exact
// way. (Otherwise that midpoint, being shorter, would have been the shortest.)
int roundedDigits(const ShortestDigits& s, double v, int k, char* out, int& dp)
{
    // Subnormals carry too few bits for the argument above.
    if (k > 15 || v < std::numeric_limits<double>::min() || (s.n == k + 1 && s.d[k] == '5'))
        return preciseDigits(v, k, out, dp);
    dp = s.dp;
    if (s.n <= k) {
        std::memcpy(out, s.d, static_cast<std::size_t>(s.n));
        std::memset(out + s.n, '0', static_cast<std::size_t>(k - s.n));
        out[k] = '\0';
        return k;
    }
    std::memcpy(out, s.d, static_cast<std::size_t>(k));
    out[k] = '\0';
    if (s.d[k] >= '5') {
        int i = k - 1;
        while (i >= 0 && out[i] == '9')
            out[i--] = '0';
        if (i >= 0) {
            ++out[i];
        } else {
            out[0] = '1'; // 9.99 -> 10.0: the rest are already zeros
            ++dp;
        }
    }
    return k;
}

} // namespace

int significantDigits(double v, int k, char* digits, int& dp)
{
    return roundedDigits(shortestDigits(v), v, k, digits, dp);
}

namespace {

// A small fixed text builder; the longest text fits its buffer with room.
struct Text {
    char16_t c[128];
    int len = 0;

    void push(char16_t ch) { c[len++] = ch; }
    void pushAscii(const char* s, int n)
    {
        for (int i = 0; i < n; ++i)
            c[len++] = static_cast<char16_t>(s[i]);
    }
    void pushZeros(int n)
    {
        for (int i = 0; i < n; ++i)
            c[len++] = u'0';
    }
    void cut(int n)
    {
        if (len > n)
            len = n;
    }
    int find(char16_t ch) const
    {
        for (int i = 0; i < len; ++i)
            if (c[i] == ch)
                return i;
        return -1;
    }
    void insert(int at, char16_t ch)
    {
        std::memmove(c + at + 1, c + at, (len - at) * sizeof(char16_t));
        c[at] = ch;
        ++len;
    }
};

void groupDigits(Text& t, int m, int groupSize, char16_t separator)
{
    if (groupSize <= 0)
        return;
    for (int i = m - groupSize; i > 0; i -= groupSize)
        t.insert(i, separator);
}

void pushInt(Text& t, int v)
{
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    t.pushAscii(buf, static_cast<int>(r.ptr - buf));
}

// Digits of an unsigned value in a radix, most significant first (at most 40).
int radixDigits(std::uint64_t v, int radix, char* out)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    if (radix < 2 || radix > 16)
        radix = 10;
    char rev[64];
    int n = 0;
    do {
        rev[n++] = kDigits[v % static_cast<unsigned>(radix)];
        v /= static_cast<unsigned>(radix);
    } while (v != 0 && n < 40);
    for (int i = 0; i < n; ++i)
        out[i] = rev[n - 1 - i];
    out[n] = '\0';
    return n;
}

std::size_t finish(const Text& t, char16_t* out, std::size_t capacity)
{
    std::size_t n = static_cast<std::size_t>(t.len);
    if (n > capacity - 1)
        n = capacity - 1;
    std::memcpy(out, t.c, n * sizeof(char16_t));
    out[n] = u'\0';
    return n;
}

// The exponent suffix and the cut shared by Sci and Eng.
void appendExponent(Text& t, int c, int displayLength)
{
    Text e;
    e.push(u'e');
    if (c >= 1)
        e.push(u'+');
    pushInt(e, c);
    if (t.len + e.len > displayLength + 2) {
        t.cut(displayLength + 2 - e.len);
        while (t.len > 1 && t.c[t.len - 1] == u'0')
            --t.len;
    }
    for (int i = 0; i < e.len; ++i)
        t.push(e.c[i]);
}

const NumberSettings kDefaultSettings{};

} // namespace

const NumberSettings& DisplayNumber::defaultSettings() { return kDefaultSettings; }

DisplayNumber::DisplayNumber() : settings_(&kDefaultSettings) {}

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

void DisplayNumber::appendDigit(int d)
{
    const NumberSettings& s = *settings_;
    if (d < 0 || d >= s.radix)
        return;
    if (intBase()) {
        const std::uint64_t n = static_cast<std::uint64_t>(integer) * static_cast<std::uint64_t>(s.radix)
            + static_cast<std::uint64_t>(d);
        if (n > s.wordMask)
            return;
        integer = static_cast<std::int64_t>(n);
    } else if (exponentEntry) {
        const int e = exponent * 10 + d;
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
    scale = -decimals;
}

void DisplayNumber::changeSign()
{
    if (intBase()) {
        integer = static_cast<std::int64_t>((0 - static_cast<std::uint64_t>(integer)) & settings_->wordMask);
        return;
    }
    if (!exponentEntry && magnitude != 0) {
        sign = static_cast<std::int8_t>(-sign);
    } else {
        exponentSign = static_cast<std::int8_t>(-exponentSign);
        recomputeScale();
    }
}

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
        integer = truncToInt64(std::fabs(v));
        integerRepresentation = true;
        normalise();
    } else {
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
        magnitude = static_cast<double>(mantissa);
        if (magnitude < 0) {
            magnitude = -magnitude;
            sign = static_cast<std::int8_t>(-sign);
        }
        integerRepresentation = false;
    }
    normalise();
}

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
    return std::isfinite(magnitude) && magnitude < 9223372036854775808.0
        && static_cast<double>(static_cast<std::int64_t>(magnitude)) == magnitude;
}

void DisplayNumber::normalise()
{
    if (!intBase()) {
        if (magnitude == 0 || !std::isfinite(magnitude)) {
            scale = 0; // the steps would leave these unchanged
            return;
        }
        for (; scale < 0; ++scale)
            magnitude *= 0.1;
        for (; scale > 0; --scale)
            magnitude *= 10;
        return;
    }
    if (sign == -1) {
        integer = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(integer));
        sign = 1;
    }
    integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(integer) & settings_->wordMask);
    decimals = 0;
    pointTyped = false;
}

void DisplayNumber::adaptToBase()
{
    if (intBase()) {
        if (!integerRepresentation) {
            // Truncate by the decimal rules while the value is still decimal.
            const NumberSettings* keep = settings_;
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
        integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(integer) & settings_->wordMask);
        scale = 0;
    } else {
        sign = 1;
        scale = 0;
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
        if (!(integer == std::numeric_limits<std::int64_t>::min() && other.integer == -1))
            integer /= other.integer;
        normalise();
        return;
    }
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
    while (n > 1 && digits[n - 1] == '0')
        --n;
    if (dp >= n) {
        magnitude = 0;
        sign = 1;
        return;
    }
    // Rebuilt from the decimal digits so that 2.7625 keeps 0.7625 exactly as
    // typed rather than a binary neighbour.
    double m = 0;
    for (int i = n - 1; i >= dp; --i)
        m = (digits[i] - '0') + m * 0.1;
    magnitude = m * 0.1;
    if (magnitude == 0)
        sign = 1;
}

void DisplayNumber::reciprocal()
{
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
    DisplayNumber q = *this;
    q.divide(b);
    q.truncateToInteger();
    q.multiply(b);
    subtract(q);
    if (!intBase()) {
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
    setSignedResult(-(sign * magnitude) - 1);
    scale = 0;
}

namespace {
std::uint64_t shiftCount(const DisplayNumber& count)
{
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
        integer = static_cast<std::int64_t>(shifted(static_cast<std::uint64_t>(integer)) & settings_->wordMask);
        return;
    }
    truncateToInteger();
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
    if (whole) {
        double p = 1;
        for (std::int64_t i = 2; i <= n; ++i)
            p *= static_cast<double>(i);
        setDouble(p);
        return true;
    }
    setDouble(lanczosFactorial(toDouble()));
    return true;
}

// ---------------------------------------------------------------- digits

DisplayNumber::DigitString DisplayNumber::digitString(int displayFormat) const
{
    DigitString ds{};
    const NumberSettings& s = *settings_;
    if (intBase()) {
        ds.n = radixDigits(static_cast<std::uint64_t>(integer), s.radix, ds.digits);
        ds.q = 0;
        return ds;
    }
    if (magnitude == 0 || !std::isfinite(magnitude)) {
        ds.digits[0] = '0';
        ds.digits[1] = '\0';
        ds.n = 1;
        ds.q = 0;
        return ds;
    }
    const int p = s.precision;
    const ShortestDigits shortest = shortestDigits(magnitude);
    auto convert = [&](int k) {
        if (k < 1)
            k = 1;
        if (k > 40)
            k = 40;
        int dp = 0;
        ds.n = roundedDigits(shortest, magnitude, k, ds.digits, dp);
        ds.q = dp - ds.n;
        while (ds.n > 1 && ds.digits[ds.n - 1] == '0') {
            --ds.n;
            ++ds.q;
        }
        ds.digits[ds.n] = '\0';
    };
    switch (displayFormat) {
    case NumberSettings::Sci:
        convert(p + 1);
        break;
    case NumberSettings::Eng: {
        convert(p + 1);
        const int c = scale + ds.n + ds.q - 1;
        const int r = c % 3;
        int extra = 0;
        if (r != 0)
            extra = c >= 1 ? r : 3 - (r < 0 ? -r : r);
        if (extra != 0)
            convert(p + 1 + extra);
        break;
    }
    default:
        convert(14);
        if (ds.q < -p && ds.n + ds.q + p > 0)
            convert(ds.n + ds.q + p); // rounds to P decimals
        break;
    }
    return ds;
}

// ---------------------------------------------------------------- texts

std::size_t DisplayNumber::formatResult(char16_t* out) { return formatResult(out, *settings_); }

std::size_t DisplayNumber::formatResult(char16_t* out, const NumberSettings& s)
{
    const NumberSettings* keep = settings_;
    settings_ = &s;
    Text t;
    if (!intBase() && !std::isfinite(magnitude)) {
        magnitude = 0;
        integer = 0;
        sign = 1;
        settings_ = keep;
        for (const char16_t* p = kErrorText; *p; ++p)
            t.push(*p);
        return finish(t, out, kTextCapacity);
    }

    const int format = s.displayFormat;
    DigitString ds = digitString(format);
    if (intBase()) {
        t.pushAscii(ds.digits, ds.n);
        if (s.grouping)
            groupDigits(t, t.len, s.groupSize, s.groupSeparator);
        settings_ = keep;
        return finish(t, out, kTextCapacity);
    }

    // Bounded so that no setting can outgrow the text buffers.
    const int L = s.displayLength < 1 ? 1 : (s.displayLength > 40 ? 40 : s.displayLength);
    const int P = s.precision < 0 ? 0 : (s.precision > 20 ? 20 : s.precision);
    const char16_t sep = s.decimalSeparator;
    if (sign == -1 && magnitude != 0)
        t.push(u'-');

    auto sci = [&](const DigitString& d, bool eng) {
        int c = scale + d.n + d.q - 1;
        int lead = 1;
        if (eng) {
            const int r = c % 3;
            if (r != 0) {
                const int shift = c >= 1 ? r : 3 - (r < 0 ? -r : r);
                c -= shift;
                lead = shift + 1;
            }
        }
        Text body;
        body.pushAscii(d.digits, d.n);
        if (body.len < lead)
            body.pushZeros(lead - body.len);
        body.insert(lead, sep);
        appendExponent(body, c, L);
        for (int i = 0; i < body.len; ++i)
            t.push(body.c[i]);
    };

    if ((format == NumberSettings::Sci || format == NumberSettings::Eng) && magnitude == 0) {
        t.push(u'0');
    } else if (format == NumberSettings::Sci || format == NumberSettings::Eng) {
        sci(ds, format == NumberSettings::Eng);
    } else {
        const int e = scale + ds.q;
        const int h = e + ds.n;
        const int f = P < L - 2 ? P : L - 2;
        if (h > L || h - 1 < -f) {
            sci(digitString(NumberSettings::Sci), false);
        } else {
            Text body;
            int m = 0;
            if (e > 0) {
                body.pushAscii(ds.digits, ds.n);
                body.pushZeros(e);
                m = ds.n + e;
            } else if (e == 0) {
                body.pushAscii(ds.digits, ds.n);
                m = ds.n;
            } else if (h >= 1) {
                body.pushAscii(ds.digits, ds.n);
                body.insert(h, sep);
                m = h;
            } else {
                body.push(u'0');
                body.push(sep);
                body.pushZeros(-h);
                body.pushAscii(ds.digits, ds.n);
                m = format == NumberSettings::Fixed ? 1 : h;
            }
            body.cut(L);
            if (format == NumberSettings::Fixed) {
                const int tl = body.len;
                const bool hasSep = body.find(sep) >= 0;
                if (tl - m - 1 > P) {
                    body.cut(m + 1 + P);
                } else {
                    int z = hasSep ? P - (tl - m - 1) : P;
                    if (z < 0)
                        z = 0;
                    if (z > P)
                        z = P;
                    int room = L - tl - (hasSep ? 0 : 1);
                    if (z > room)
                        z = room;
                    if (tl < L) {
                        if (!hasSep)
                            body.push(sep);
                        body.pushZeros(z);
                    }
                }
                if (s.grouping && m >= 1)
                    groupDigits(body, m, s.groupSize, s.groupSeparator);
            } else {
                if (s.grouping && m > 0)
                    groupDigits(body, m, s.groupSize, s.groupSeparator);
                if (body.find(sep) >= 0) {
                    while (body.len > 0 && body.c[body.len - 1] == u'0')
                        --body.len;
                    if (body.len > 0 && body.c[body.len - 1] == sep)
                        --body.len;
                }
            }
            for (int i = 0; i < body.len; ++i)
                t.push(body.c[i]);
        }
    }
    settings_ = keep;
    return finish(t, out, kTextCapacity);
}

void DisplayNumber::formatResult(std::u16string& text)
{
    char16_t buf[kTextCapacity];
    const std::size_t n = formatResult(buf);
    text.assign(buf, n);
}

std::u16string DisplayNumber::formatResult()
{
    std::u16string s;
    formatResult(s);
    return s;
}

std::size_t DisplayNumber::formatEntry(char16_t* out) const
{
    const NumberSettings& s = *settings_;
    const char16_t sep = s.decimalSeparator;
    // Typing never gets near 40 decimals; the bound keeps the buffer safe.
    const int decimals = this->decimals < 0 ? 0 : (this->decimals > 40 ? 40 : this->decimals);
    Text t;
    if (isZero()) {
        t.push(u'0');
        if (pointTyped) {
            t.push(sep);
            t.pushZeros(decimals);
        }
        return finish(t, out, kTextCapacity);
    }
    if (sign == -1 && !intBase())
        t.push(u'-');
    Text body;
    char g[48];
    const int gn = radixDigits(static_cast<std::uint64_t>(integer), s.radix, g);
    int m = 0;
    if (pointTyped && gn <= decimals) {
        body.push(u'0');
        body.push(sep);
        body.pushZeros(decimals - gn);
        body.pushAscii(g, gn);
        m = 1;
    } else {
        body.pushAscii(g, gn);
        m = body.len;
        if (pointTyped) {
            m = gn - decimals;
            body.insert(m, sep);
        }
    }
    if (exponentEntry && !pointTyped)
        body.push(sep);
    if (exponentEntry) {
        body.push(u'e');
        if (exponentSign == -1)
            body.push(u'-');
        else if (exponent != 0)
            body.push(u'+');
    }
    if (s.grouping)
        groupDigits(body, m, s.groupSize, s.groupSeparator);
    if (exponentEntry && exponent != 0)
        pushInt(body, exponent);
    for (int i = 0; i < body.len; ++i)
        t.push(body.c[i]);
    return finish(t, out, kTextCapacity);
}

void DisplayNumber::formatEntry(std::u16string& text) const
{
    char16_t buf[kTextCapacity];
    const std::size_t n = formatEntry(buf);
    text.assign(buf, n);
}

std::u16string DisplayNumber::formatEntry() const
{
    std::u16string s;
    formatEntry(s);
    return s;
}

std::size_t DisplayNumber::formatMoney(char16_t* out) const
{
    const NumberSettings& s = *settings_;
    const double v = intBase() ? std::fabs(toDouble()) : magnitude;
    if (!std::isfinite(v)) {
        Text t;
        for (const char16_t* p = kErrorText; *p; ++p)
            t.push(*p);
        return finish(t, out, kMoneyCapacity);
    }
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    const int n = static_cast<int>(r.ptr - buf);
    // Texts that would not fit are cut at the front: the digits that remain
    // are the low ones and the two decimals, never a misplaced point.
    constexpr int kMaxDigits = 60;
    const int from = n > kMaxDigits ? n - kMaxDigits : 0;
    Text body;
    body.pushAscii(buf + from, n - from);
    body.c[body.len - 3] = s.decimalSeparator;
    if (s.grouping)
        groupDigits(body, body.len - 3, s.groupSize, s.groupSeparator);
    Text t;
    const bool negative = sign == -1;
    if (negative && s.negativeMoneyStyle == 2)
        t.push(u'(');
    else if (negative && s.negativeMoneyStyle != 1)
        t.push(u'-');
    for (int i = 0; i < body.len; ++i)
        t.push(body.c[i]);
    if (negative && s.negativeMoneyStyle == 1)
        t.push(u'-');
    else if (negative && s.negativeMoneyStyle == 2)
        t.push(u')');
    return finish(t, out, kMoneyCapacity);
}

void DisplayNumber::formatMoney(std::u16string& text) const
{
    char16_t buf[kMoneyCapacity];
    const std::size_t n = formatMoney(buf);
    text.assign(buf, n);
}

std::u16string DisplayNumber::formatMoney() const
{
    std::u16string s;
    formatMoney(s);
    return s;
}

} // namespace tb
