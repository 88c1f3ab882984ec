#include "engine/NumberParser.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace tb {

namespace {

int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Copies `input` without its group separators (and in capitals when asked). A
// text that does not fit is refused: reading only its first hundred characters
// would take a longer number for a smaller one, or a number followed by anything
// for a number.
template <std::size_t N>
bool copyWithoutGroups(std::u16string_view input, char16_t groupSeparator, bool upperCase, char16_t (&text)[N],
                       int& length)
{
    length = 0;
    for (char16_t c : input) {
        if (c == groupSeparator)
            continue;
        if (length == int(N))
            return false;
        if (upperCase && c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        text[length++] = c;
    }
    return true;
}

// A leading '-' (-1) or '+' (1) at `position`, stepped over; 1 without a sign.
int takeSign(std::u16string_view text, int& position)
{
    if (std::size_t(position) >= text.size())
        return 1;
    const char16_t c = text[std::size_t(position)];
    if (c == u'-' || c == u'+')
        ++position;
    return c == u'-' ? -1 : 1;
}

// The exponent after the 'e': an optional sign and digits only. The first four
// significant digits count; leading zeros are skipped so that e005 reads as e5.
bool readExponent(std::u16string_view digits, int& exponent)
{
    int position = 0;
    const int sign = takeSign(digits, position);
    int value = 0;
    int used = 0;
    for (; position < int(digits.size()); ++position) {
        const char16_t c = digits[std::size_t(position)];
        if (c < u'0' || c > u'9')
            return false;
        if (used < 4 && (used > 0 || c != u'0')) {
            value = value * 10 + (c - u'0');
            ++used;
        }
    }
    exponent = sign * value;
    return true;
}

// The digits of a number in `radix`, gathered as the steps of
// NumberParser::run read them.
struct Digits {
    std::uint64_t mantissa = 0;
    int taken = 0;              // digits read, significant or not
    std::int32_t integerScale = 0; // integer digits beyond the seventeenth
    int decimals = 0;           // fraction digits kept in the mantissa
};

bool isDigitOf(char16_t c, std::int64_t radix)
{
    const int v = digitValue(c);
    return v >= 0 && v < radix;
}

// The integer digits. In decimal only the first 17 digits are significant;
// later integer digits still count as powers of ten. The other bases take every
// digit of a 64-bit value (a 32-digit binary read-out must read back whole) and
// refuse a longer one.
bool readIntegerDigits(std::u16string_view text, std::int64_t radix, int& position, Digits& digits)
{
    const int length = int(text.size());
    if (position >= length || !isDigitOf(text[std::size_t(position)], radix))
        return false;
    while (position < length && isDigitOf(text[std::size_t(position)], radix)) {
        const auto d = static_cast<std::uint64_t>(digitValue(text[std::size_t(position)]));
        if (radix != 10) {
            if (digits.mantissa > (~std::uint64_t{0} - d) / static_cast<std::uint64_t>(radix))
                return false;
            digits.mantissa = digits.mantissa * static_cast<std::uint64_t>(radix) + d;
        } else if (digits.taken < 17) {
            digits.mantissa = digits.mantissa * 10 + d;
        } else {
            ++digits.integerScale;
        }
        ++digits.taken;
        ++position;
    }
    return true;
}

// The fraction digits after the decimal separator, the first 17 significant.
void readFractionDigits(std::u16string_view text, std::int64_t radix, int& position, Digits& digits)
{
    const int length = int(text.size());
    while (position < length && isDigitOf(text[std::size_t(position)], radix)) {
        if (digits.taken < 17) {
            digits.mantissa = digits.mantissa * 10 + static_cast<std::uint64_t>(digitValue(text[std::size_t(position)]));
            ++digits.decimals;
        }
        ++digits.taken;
        ++position;
    }
}

} // namespace

NumberParser::NumberParser(const NumberSettings& settings)
    : NumberParser(settings.decimalSeparator, settings.groupSeparator)
{
}

NumberParser::NumberParser(char16_t decimalSeparator, char16_t groupSeparator)
    : decimalSeparator_(decimalSeparator), groupSeparator_(groupSeparator)
{
}

bool NumberParser::run(std::u16string_view input, std::int64_t radix, bool allowSign,
                       bool allowFraction, bool allowExponent, bool upperCase)
{
    char16_t buffer[kTextCapacity];
    int length = 0;
    if (!copyWithoutGroups(input, groupSeparator_, upperCase, buffer, length))
        return false;
    if (length == 0)
        return false;
    const std::u16string_view text(buffer, std::size_t(length));

    int position = 0;
    Result r;
    if (allowSign)
        r.sign = takeSign(text, position);

    Digits digits;
    if (!readIntegerDigits(text, radix, position, digits))
        return false;
    if (position < length && text[std::size_t(position)] == decimalSeparator_) {
        if (!allowFraction)
            return false;
        ++position;
        readFractionDigits(text, radix, position, digits);
    }
    r.scale = digits.integerScale - digits.decimals;

    if (position < length) {
        if (!allowExponent)
            return false;
        const char16_t e = text[std::size_t(position)];
        if ((e != u'e' && e != u'E') || position + 1 >= length)
            return false;
        int exponent = 0;
        if (!readExponent(text.substr(std::size_t(position) + 1), exponent))
            return false;
        r.scale = exponent - digits.decimals + digits.integerScale;
    }

    std::uint64_t mantissa = digits.mantissa;
    while (radix == 10 && mantissa != 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        ++r.scale;
    }
    r.mantissa = mantissa;
    result_ = r;
    return true;
}

bool NumberParser::parseDecimal(std::u16string_view text)
{
    return run(text, 10, true, true, true, false);
}

bool NumberParser::parseHexadecimal(std::u16string_view text)
{
    return run(text, 16, false, false, false, true);
}

bool NumberParser::parseOctal(std::u16string_view text) { return run(text, 8, false, false, false, false); }

bool NumberParser::parseBinary(std::u16string_view text) { return run(text, 2, false, false, false, false); }

bool NumberParser::parse(std::u16string_view text, int base)
{
    switch (base) {
    case NumberSettings::Hexadecimal: return parseHexadecimal(text);
    case NumberSettings::Octal: return parseOctal(text);
    case NumberSettings::Binary: return parseBinary(text);
    default: return parseDecimal(text);
    }
}

double decimalToDouble(std::uint64_t mantissa, std::int32_t scale)
{
    // Scaling step by step by 10 or 0.1 would drift by an ulp per step, and a
    // read-out such as 453.904e+114 would then read back as a different number.
    if (mantissa == 0)
        return 0.0;
    // Both operands exact, so one correctly rounded operation is the nearest
    // double: the common case of typed numbers, without a text.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (mantissa <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
        const double m = static_cast<double>(mantissa);
        return scale >= 0 ? m * kPowers[scale] : m / kPowers[-scale];
    }
    char buf[48];
    char* end = std::to_chars(buf, buf + 24, mantissa).ptr;
    *end++ = 'e';
    end = std::to_chars(end, buf + sizeof buf, scale).ptr;
    double v = 0;
    const auto r = std::from_chars(buf, end, v);
    if (r.ec == std::errc::result_out_of_range)
        v = scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return v;
}

double NumberParser::parsedValue() const
{
    return result_.sign * decimalToDouble(result_.mantissa, result_.scale);
}

bool decimalEntryAllowed(std::u16string_view text, std::size_t maxLength, char16_t decimalSeparator,
                         bool separatorAllowed)
{
    if (text.size() > maxLength)
        return false;
    bool separatorSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9')
            continue;
        if (!separatorAllowed || c != decimalSeparator || separatorSeen || i == 0)
            return false;
        separatorSeen = true;
    }
    return true;
}

} // namespace tb
