#include "engine/DigitConversion.h"

#include "engine/DisplayNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace tb {

namespace {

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

// The shortest digits that read back as v (v finite and positive), v ~ 0.D x
// 10^dp. Worked out once when a value is rounded to several digit counts.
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

DisplayNumber::DigitString DisplayNumber::digitString(const NumberSettings& s, int displayFormat) const
{
    DigitString ds{};
    if (s.isIntegerBase()) {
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
    case NumberSettings::Eng:
        convert(p + 1);
        if (const int extra = engineeringShift(scale + ds.n + ds.q - 1))
            convert(p + 1 + extra);
        break;
    default:
        convert(14);
        if (ds.q < -p && ds.n + ds.q + p > 0)
            convert(ds.n + ds.q + p); // rounds to P decimals
        break;
    }
    return ds;
}

} // namespace tb
