// The texts of a DisplayNumber: a small text builder, the four result formats
// (Float, Sci, Eng, Fixed), the integer bases, the number being typed and money.
#include "engine/DisplayNumber.h"

#include "engine/DigitConversion.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tb {

namespace {

constexpr char16_t kErrorText[] = u"-error-";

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
    void pushText(const char16_t* s)
    {
        for (; *s; ++s)
            c[len++] = *s;
    }
    void pushZeros(int n)
    {
        for (int i = 0; i < n; ++i)
            c[len++] = u'0';
    }
    void append(const Text& t)
    {
        for (int i = 0; i < t.len; ++i)
            c[len++] = t.c[i];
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
    void dropTrailing(char16_t ch, int keep)
    {
        while (len > keep && c[len - 1] == ch)
            --len;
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

// Writes t, cut to the capacity and terminated, into the caller's buffer.
std::size_t copyOut(const Text& t, char16_t* out, std::size_t capacity)
{
    std::size_t n = static_cast<std::size_t>(t.len);
    if (n > capacity - 1)
        n = capacity - 1;
    std::memcpy(out, t.c, n * sizeof(char16_t));
    out[n] = u'\0';
    return n;
}

// A text written by format into a buffer, into a string whose capacity is reused.
template <std::size_t Capacity, class Format> void intoString(std::u16string& text, Format&& format)
{
    char16_t buf[Capacity];
    const std::size_t n = format(buf);
    text.assign(buf, n);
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
        t.dropTrailing(u'0', 1);
    }
    t.append(e);
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The result text of one value under one set of settings (which need not be
// the value's own): integerText for the integer bases, decimalText for a
// finite decimal value.
class ResultFormatter {
public:
    using DigitString = DisplayNumber::DigitString;

    ResultFormatter(const DisplayNumber& n, const NumberSettings& s)
        : n_(n), s_(s),
          // Bounded so that no setting can outgrow the text buffers.
          length_(clamp(s.displayLength, 1, 40)), precision_(clamp(s.precision, 0, 20)),
          separator_(s.decimalSeparator)
    {
    }

    void integerText(Text& t) const
    {
        const DigitString d = n_.digitString(s_, s_.displayFormat);
        t.pushAscii(d.digits, d.n);
        if (s_.grouping)
            groupDigits(t, t.len, s_.groupSize, s_.groupSeparator);
    }

    void decimalText(Text& t) const
    {
        if (n_.sign == -1 && n_.magnitude != 0)
            t.push(u'-');
        const int format = s_.displayFormat;
        if (format == NumberSettings::Sci || format == NumberSettings::Eng) {
            if (n_.magnitude == 0)
                t.push(u'0');
            else
                scientificPart(t, n_.digitString(s_, format), format == NumberSettings::Eng);
        } else {
            positionalPart(t, n_.digitString(s_, format), format == NumberSettings::Fixed);
        }
    }

private:
    // Sci: one digit before the point; Eng: up to three, so that the
    // exponent is a multiple of three.
    void scientificPart(Text& t, const DigitString& d, bool engineering) const
    {
        int c = n_.scale + d.n + d.q - 1; // the power of ten of the leading digit
        int lead = 1;
        if (engineering) {
            const int shift = engineeringShift(c);
            c -= shift;
            lead = shift + 1;
        }
        Text body;
        body.pushAscii(d.digits, d.n);
        if (body.len < lead)
            body.pushZeros(lead - body.len);
        body.insert(lead, separator_);
        appendExponent(body, c, length_);
        t.append(body);
    }

    // Float and Fixed: the digits around the point, or Sci when the value
    // does not fit the display length or the precision.
    void positionalPart(Text& t, const DigitString& d, bool fixed) const
    {
        const int e = n_.scale + d.q;
        const int h = e + d.n; // digits before the point
        const int f = precision_ < length_ - 2 ? precision_ : length_ - 2;
        if (h > length_ || h - 1 < -f) {
            scientificPart(t, n_.digitString(s_, NumberSettings::Sci), false);
            return;
        }
        Text body;
        const int m = placeDigits(body, d, e, h, fixed);
        body.cut(length_);
        if (fixed)
            fixedEnding(body, m);
        else
            floatEnding(body, m);
        t.append(body);
    }

    // The digits with zeros and the point placed by the exponent e; returns
    // the length of the integer part that grouping applies to.
    int placeDigits(Text& body, const DigitString& d, int e, int h, bool fixed) const
    {
        if (e > 0) {
            body.pushAscii(d.digits, d.n);
            body.pushZeros(e);
            return d.n + e;
        }
        if (e == 0) {
            body.pushAscii(d.digits, d.n);
            return d.n;
        }
        if (h >= 1) {
            body.pushAscii(d.digits, d.n);
            body.insert(h, separator_);
            return h;
        }
        body.push(u'0');
        body.push(separator_);
        body.pushZeros(-h);
        body.pushAscii(d.digits, d.n);
        return fixed ? 1 : h;
    }

    // Fixed: exactly P decimals, as far as the display length allows, and
    // the point even when P is 0.
    void fixedEnding(Text& body, int m) const
    {
        const int P = precision_;
        const int tl = body.len;
        const bool hasSep = body.find(separator_) >= 0;
        if (tl - m - 1 > P) {
            body.cut(m + 1 + P);
        } else {
            const int z = clamp(hasSep ? P - (tl - m - 1) : P, 0, P);
            const int room = length_ - tl - (hasSep ? 0 : 1);
            if (tl < length_) {
                if (!hasSep)
                    body.push(separator_);
                body.pushZeros(z < room ? z : room);
            }
        }
        if (s_.grouping && m >= 1)
            groupDigits(body, m, s_.groupSize, s_.groupSeparator);
    }

    // Float: no trailing zeros after the point, and no point left bare.
    void floatEnding(Text& body, int m) const
    {
        if (s_.grouping && m > 0)
            groupDigits(body, m, s_.groupSize, s_.groupSeparator);
        if (body.find(separator_) >= 0) {
            body.dropTrailing(u'0', 0);
            if (body.len > 0 && body.c[body.len - 1] == separator_)
                --body.len;
        }
    }

    const DisplayNumber& n_;
    const NumberSettings& s_;
    const int length_;
    const int precision_;
    const char16_t separator_;
};

} // namespace

// ---------------------------------------------------------------- texts

std::size_t DisplayNumber::formatResult(char16_t* out) { return formatResult(out, *settings_); }

std::size_t DisplayNumber::formatResult(char16_t* out, const NumberSettings& s)
{
    Text t;
    if (s.isDecimal() && !std::isfinite(magnitude)) {
        // Shown once; the next key works on 0.
        magnitude = 0;
        integer = 0;
        sign = 1;
        t.pushText(kErrorText);
    } else if (s.isIntegerBase()) {
        ResultFormatter(*this, s).integerText(t);
    } else {
        ResultFormatter(*this, s).decimalText(t);
    }
    return copyOut(t, out, kTextCapacity);
}

void DisplayNumber::formatResult(std::u16string& text)
{
    intoString<kTextCapacity>(text, [this](char16_t* buf) { return formatResult(buf); });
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
        return copyOut(t, out, kTextCapacity);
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
    t.append(body);
    return copyOut(t, out, kTextCapacity);
}

void DisplayNumber::formatEntry(std::u16string& text) const
{
    intoString<kTextCapacity>(text, [this](char16_t* buf) { return formatEntry(buf); });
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
        t.pushText(kErrorText);
        return copyOut(t, out, kMoneyCapacity);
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
    t.append(body);
    if (negative && s.negativeMoneyStyle == 1)
        t.push(u'-');
    else if (negative && s.negativeMoneyStyle == 2)
        t.push(u')');
    return copyOut(t, out, kMoneyCapacity);
}

void DisplayNumber::formatMoney(std::u16string& text) const
{
    intoString<kMoneyCapacity>(text, [this](char16_t* buf) { return formatMoney(buf); });
}

std::u16string DisplayNumber::formatMoney() const
{
    std::u16string s;
    formatMoney(s);
    return s;
}

} // namespace tb
