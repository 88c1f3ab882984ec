// Compiles the readable sources of the built-in tables into the binary layouts
// the program reads:
//   tb_tables units SOURCE OUT        unit database (raw resource 165)
//   tb_tables currencies SOURCE OUT   currency table (raw resource 230)
//   tb_tables constants SOURCE OUT    constants library (raw resource 231)
//
// Unit factors are evaluated as exact rationals from their definitions and
// rounded once to the nearest double; each is stored as the shortest decimal
// (mantissa, exponent) record that reads back as that double.
#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resources/Utf8.h"

namespace {

// Ends the process with status 1. The compile functions save their output as their last step, so a
// failure before that leaves an existing output file untouched.
[[noreturn]] void fail(const std::string& where, const std::string& what)
{
    std::fprintf(stderr, "tb_tables: %s: %s\n", where.c_str(), what.c_str());
    std::exit(1);
}

// ---------------------------------------------------------------- big numbers

// Unsigned integer of any size, little-endian 32-bit limbs.
struct Big {
    // Least significant limb first, with no zero limbs at the top, so zero is the empty vector.
    // cmp() relies on this when it decides by length alone.
    std::vector<std::uint32_t> d;

    Big() = default;
    // Big(0) pushes nothing and stays empty; 2^32 becomes the limbs 0, 1.
    explicit Big(std::uint64_t v)
    {
        while (v) {
            d.push_back(static_cast<std::uint32_t>(v));
            v >>= 32;
        }
    }
    bool zero() const { return d.empty(); }
    // Restores the rule of no zero limbs at the top after an operation that reserved room for a
    // carry.
    void trim()
    {
        while (!d.empty() && d.back() == 0)
            d.pop_back();
    }
};

// Long multiplication, limb by limb. The product of n and m limbs fits in n + m limbs, which is
// the size reserved.
Big mul(const Big& a, const Big& b)
{
    Big r;
    if (a.zero() || b.zero())
        return r;
    r.d.assign(a.d.size() + b.d.size(), 0);
    for (std::size_t i = 0; i < a.d.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.d.size(); ++j) {
            // The largest case, (2^32-1)^2 + 2*(2^32-1), is exactly 2^64-1, so this sum cannot
            // overflow.
            std::uint64_t t = std::uint64_t(a.d[i]) * b.d[j] + r.d[i + j] + carry;
            r.d[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        std::size_t k = i + b.d.size();
        while (carry) {
            std::uint64_t t = std::uint64_t(r.d[k]) + carry;
            r.d[k++] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
    r.trim();
    return r;
}

// Shifts left; bits must not be negative. A shift by 40 moves one whole limb and then 8 bits, with
// the bits that cross a limb border going into the next limb.
Big shl(const Big& a, int bits)
{
    if (a.zero() || bits == 0)
        return a;
    Big r;
    int limbs = bits / 32, rest = bits % 32;
    r.d.assign(a.d.size() + limbs + 1, 0);
    for (std::size_t i = 0; i < a.d.size(); ++i) {
        std::uint64_t v = std::uint64_t(a.d[i]) << rest;
        r.d[i + limbs] |= static_cast<std::uint32_t>(v);
        r.d[i + limbs + 1] |= static_cast<std::uint32_t>(v >> 32);
    }
    r.trim();
    return r;
}

// Returns -1, 0 or 1. With equal lengths, the highest limb that differs decides.
int cmp(const Big& a, const Big& b)
{
    if (a.d.size() != b.d.size())
        return a.d.size() < b.d.size() ? -1 : 1;
    for (std::size_t i = a.d.size(); i-- > 0;)
        if (a.d[i] != b.d[i])
            return a.d[i] < b.d[i] ? -1 : 1;
    return 0;
}

// Gives 10^n for n >= 0, with n = 0 giving 1. Callers negate a negative exponent and put the power
// in the denominator.
Big pow10(int n)
{
    Big r(1), ten(10);
    for (int i = 0; i < n; ++i)
        r = mul(r, ten);
    return r;
}

// A rounded value, built from the top limb down. It serves for first guesses only; the decisions
// that need exactness go through cmp().
long double approx(const Big& a)
{
    long double r = 0;
    for (std::size_t i = a.d.size(); i-- > 0;)
        r = r * 4294967296.0L + a.d[i];
    return r;
}

// A positive rational p/q (not reduced: only compared and multiplied).
struct Rational {
    // The default is 1/1, which Parser::term() uses as the starting product of a power.
    Big p{1}, q{1};
};

Rational rmul(const Rational& a, const Rational& b) { return {mul(a.p, b.p), mul(a.q, b.q)}; }
Rational rdiv(const Rational& a, const Rational& b)
{
    if (b.p.zero())
        fail("expression", "division by zero");
    return {mul(a.p, b.q), mul(a.q, b.p)};
}

long double approx(const Rational& r)
{
    // Scale both down together so that huge terms stay finite.
    long double p = approx(r.p), q = approx(r.q);
    return p / q;
}

// Compares p/q with m * 2^e.
int cmpDyadic(const Rational& r, const Big& m, int e)
{
    // Both sides are multiplied by q, and a negative power of two moves to the left, so only whole
    // numbers are compared. For 1/2 against 1 * 2^-1 this compares 1 << 1 with 2 * 1 and finds
    // them equal.
    if (e >= 0)
        return cmp(r.p, shl(mul(r.q, m), e));
    return cmp(shl(r.p, -e), mul(r.q, m));
}

// The double as m * 2^e with m a whole number.
void dyadic(double v, std::uint64_t& m, int& e)
{
    int ex;
    double f = std::frexp(v, &ex); // v = f * 2^ex, 0.5 <= f < 1
    // A double has at most 53 significant bits, so this product is whole and nothing is lost. For
    // 1.0, f is 0.5 and ex is 1, which gives m = 2^52 and e = -52.
    m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    e = ex - 53;
}

// Compares r with the midpoint of two adjacent positive doubles a < b.
int cmpMid(const Rational& r, double a, double b)
{
    std::uint64_t ma, mb;
    int ea, eb;
    dyadic(a, ma, ea);
    dyadic(b, mb, eb);
    // Neighbours on the two sides of a power of two can have different exponents, so both are
    // brought to the smaller one before adding.
    int e = std::min(ea, eb);
    Big sum = Big(0);
    Big A = shl(Big(ma), ea - e), B = shl(Big(mb), eb - e);
    // A + B
    sum.d.assign(std::max(A.d.size(), B.d.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < sum.d.size(); ++i) {
        std::uint64_t t = carry;
        if (i < A.d.size())
            t += A.d[i];
        if (i < B.d.size())
            t += B.d[i];
        sum.d[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    sum.trim();
    // The exponent e - 1 halves the sum without a division. For 1 and 1 + 2^-52 the sum is 2^53 +
    // 1 at e = -52, so the midpoint is (2^53 + 1) * 2^-53, or 1 + 2^-53.
    return cmpDyadic(r, sum, e - 1);
}

// The double nearest to r (ties to even).
double nearest(const Rational& r)
{
    // The rounded guess may be off by a few steps; the loop then moves to the neighbour for as
    // long as the exact comparison with a midpoint says so.
    double d = static_cast<double>(approx(r));
    // Written as !(d > 0) so that a NaN is refused too.
    if (!(d > 0) || !std::isfinite(d))
        fail("factor", "out of range");
    for (int guard = 0; guard < 100; ++guard) {
        double lo = std::nextafter(d, 0.0), hi = std::nextafter(d, INFINITY);
        // A positive up means that r lies beyond the midpoint towards hi; a negative down means
        // that it lies below the midpoint towards lo.
        int up = cmpMid(r, d, hi), down = cmpMid(r, lo, d);
        if (up > 0)
            d = hi;
        else if (down < 0)
            d = lo;
        else if (up == 0 || down == 0) {
            // An exact tie: keep d when its mantissa is even, else take the neighbour on the side
            // of the tie, whose mantissa is even. So 2^53 + 1, midway between 2^53 and 2^53 + 2,
            // gives 2^53.
            std::uint64_t m;
            int e;
            dyadic(d, m, e);
            if (m & 1)
                d = up == 0 ? hi : lo;
            return d;
        } else
            return d;
    }
    // Reached only if a hundred steps did not end on a double that both midpoint tests accept.
    fail("factor", "rounding did not settle");
}

// Stands for mantissa * 10^exponent.
struct FactorRecord {
    std::int64_t mantissa;
    std::int16_t exponent;
};

// The shortest decimal record whose exact value rounds to the same double as
// the factor (so "foot" is 3048e-4 and a month 2628e3).
FactorRecord chooseRecord(const Rational& r, const std::string& where)
{
    double t = nearest(r);
    // The search starts at the exponent of the leading digit and goes down, adding one digit a
    // step, so the first hit has the fewest digits. For 0.3048 top is -1; 3, 30 and 305 and their
    // neighbours fail, and 3048 at e = -4 succeeds.
    int top = static_cast<int>(std::floor(std::log10(t)));
    for (int e = top; e >= top - 19; --e) {
        long double scaled = approx(r) / std::pow(10.0L, e);
        // Stays below the int64 limit of about 9.22e18, so llround() and m0 + 1 cannot overflow.
        // Lower exponents would only make the value larger, hence the break.
        if (scaled > 9.2e18L)
            break;
        auto m0 = static_cast<std::int64_t>(std::llround(scaled));
        // The scaled value comes from rounded arithmetic, so the whole numbers next to it are
        // tried as well.
        for (std::int64_t m : {m0, m0 - 1, m0 + 1}) {
            if (m <= 0)
                continue;
            // The candidate is built as an exact fraction, with a negative exponent going into the
            // denominator, so the test has no rounding of its own before nearest().
            Rational exact = e >= 0 ? Rational{mul(Big(static_cast<std::uint64_t>(m)), pow10(e)), Big(1)}
                                    : Rational{Big(static_cast<std::uint64_t>(m)), pow10(-e)};
            if (nearest(exact) == t)
                return {m, static_cast<std::int16_t>(e)};
        }
    }
    fail(where, "no decimal record rounds to the factor");
}

// ---------------------------------------------------------------- expressions

std::map<std::string, Rational> constants;

Rational parseNumber(const std::string& s, const std::string& where)
{
    // digits [. digits] [e [+-] digits]
    std::string digits;
    // Power of ten still to be applied to the digits read as one whole number. "0.3048" gives
    // 03048 with scale -4, and "1.5e3" gives 15 with -1 + 3 = 2.
    int scale = 0;
    std::size_t i = 0;
    bool point = false, any = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
            if (point)
                --scale;
        } else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    // A lone "." has no digits and stops here.
    if (!any)
        fail(where, "bad number '" + s + "'");
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E')
            fail(where, "bad number '" + s + "'");
        int ex = std::atoi(s.c_str() + i + 1);
        scale += ex;
    }
    Big m(0);
    // Each digit is appended as m * 10 + digit. A zero digit has no carry, so leading zeros leave
    // m empty and the rule of no zero top limbs holds.
    for (char c : digits)
        m = [&] {
            Big t = mul(m, Big(10));
            Big r = t;
            std::uint64_t carry = static_cast<std::uint64_t>(c - '0');
            for (std::size_t k = 0; carry; ++k) {
                if (k == r.d.size())
                    r.d.push_back(0);
                std::uint64_t v = std::uint64_t(r.d[k]) + carry;
                r.d[k] = static_cast<std::uint32_t>(v);
                carry = v >> 32;
            }
            return r;
        }();
    // Zero is refused because values are later used as divisors and rounded by nearest(), which
    // accepts positive numbers only.
    if (m.zero())
        fail(where, "zero factor");
    if (scale >= 0)
        return {mul(m, pow10(scale)), Big(1)};
    return {m, pow10(-scale)};
}

// expr := term (('*'|'/') term)* ; term := atom ['^' int] ; atom := number | name | '(' expr ')'
struct Parser {
    // The text and the position i are shared by the parsing methods: each starts at i and leaves
    // it just behind what it has read.
    std::string s;
    std::size_t i = 0;
    std::string where;

    void ws()
    {
        while (i < s.size() && s[i] == ' ')
            ++i;
    }
    // Works from left to right, so a / b * c means (a / b) * c. Any character other than * or /
    // ends the expression, and the caller decides whether it may stand there.
    Rational expr()
    {
        Rational v = term();
        for (;;) {
            ws();
            if (i < s.size() && (s[i] == '*' || s[i] == '/')) {
                char op = s[i++];
                Rational w = term();
                v = op == '*' ? rmul(v, w) : rdiv(v, w);
            } else
                return v;
        }
    }
    // A power binds tighter than * and /, and takes one whole-number exponent. In 2^3^2 the second
    // ^ is left unread, and the caller then rejects it.
    Rational term()
    {
        Rational v = atom();
        ws();
        if (i < s.size() && s[i] == '^') {
            ++i;
            ws();
            bool neg = i < s.size() && s[i] == '-';
            if (neg)
                ++i;
            int n = 0;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9')
                n = n * 10 + (s[i++] - '0');
            Rational r;
            for (int k = 0; k < n; ++k)
                r = rmul(r, v);
            // A negative exponent divides 1/1 by the positive power, so s^-2 becomes 1 / (s * s).
            v = neg ? rdiv(Rational{}, r) : r;
        }
        return v;
    }
    Rational atom()
    {
        ws();
        if (i >= s.size())
            fail(where, "expression ends early");
        if (s[i] == '(') {
            ++i;
            Rational v = expr();
            ws();
            if (i >= s.size() || s[i] != ')')
                fail(where, "missing ')'");
            ++i;
            return v;
        }
        std::size_t start = i;
        if ((s[i] >= '0' && s[i] <= '9') || s[i] == '.') {
            // The scan takes any run of digits and points; parseNumber() then refuses a second
            // point, as in "1.2.3".
            while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.'))
                ++i;
            // The sign belongs to the number here, so 1e-3 is read as one token; the grammar has
            // no minus operator.
            if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
                ++i;
                if (i < s.size() && (s[i] == '-' || s[i] == '+'))
                    ++i;
                while (i < s.size() && s[i] >= '0' && s[i] <= '9')
                    ++i;
            }
            return parseNumber(s.substr(start, i - start), where);
        }
        // The cast matters because isalnum() is undefined for negative char values, which bytes of
        // non-ASCII UTF-8 text may be.
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
            ++i;
        std::string name = s.substr(start, i - start);
        auto it = constants.find(name);
        // The name is empty when an operator or another sign stands where a value is due. Names
        // are looked up at once, so a const must come before its first use.
        if (name.empty() || it == constants.end())
            fail(where, "unknown name '" + name + "' in '" + s + "'");
        return it->second;
    }
};

Rational evaluate(const std::string& text, const std::string& where)
{
    // Filled by position: the order of the members s, i and where must stay as it is.
    Parser p{text, 0, where};
    Rational v = p.expr();
    p.ws();
    // expr() stops quietly at what it does not know, so leftover text has to be caught here.
    if (p.i != text.size())
        fail(where, "unexpected text in '" + text + "'");
    return v;
}

// ---------------------------------------------------------------- text helpers

std::string trim(const std::string& s)
{
    // Both searches find nothing in a blank string, so it is answered with an empty one before b
    // is used.
    std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The table layouts hold one UTF-16 unit per character, so only the basic plane.
std::u16string utf16(const std::string& s, const std::string& where)
{
    std::u16string out;
    if (!tb::res::fromUtf8Strict(s, out))
        fail(where, "not UTF-8");
    // A character outside the basic plane arrives as two surrogate units, both in this range.
    for (char16_t c : out)
        if (c >= 0xD800 && c < 0xE000)
            fail(where, "unsupported character");
    return out;
}

// Alphabetical order: letters compared without case. The sources keep names
// such that this and a plain comparison by character code agree (checked).
bool alphaLess(const std::u16string& a, const std::u16string& b)
{
    // Only A to Z are folded; other letters compare by their code.
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char16_t x = fold(a[i]), y = fold(b[i]);
        if (x != y)
            return x < y;
    }
    // When one name is the start of the other, the shorter comes first.
    return a.size() < b.size();
}

// Collects the output in memory, with multi-byte numbers written lowest byte first whatever the
// machine's own order.
struct Out {
    std::vector<std::uint8_t> bytes;
    void u8(unsigned v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v)
    {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u64(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            u8(static_cast<unsigned>((v >> (8 * i)) & 0xFF));
    }
    void f64(double v)
    {
        // The bits of the double are copied as they are, so no rounding takes place.
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        u64(u);
    }
    void text(const std::u16string& s, const std::string& where)
    {
        if (s.size() * 2 > 255)
            fail(where, "text too long");
        // The length byte counts bytes, not characters: "foot" writes 8. That limits a text to 127
        // UTF-16 units.
        u8(static_cast<unsigned>(s.size() * 2));
        for (char16_t c : s)
            u16(c);
    }
    void save(const std::string& path)
    {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // This one test also catches a file that could not be opened, since the stream is then
        // already in a failed state.
        if (!f)
            fail(path, "cannot write");
    }
};

std::vector<std::string> readLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(path, "cannot read");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // The file is read in binary mode, so the \r of a CRLF line ending is dropped by hand.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Empty fields are kept: two tabs in a row give an empty part, and an empty string gives one. The
// field count is therefore the number of tabs plus one.
std::vector<std::string> splitTabs(const std::string& s)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t t = s.find('\t', start);
        parts.push_back(s.substr(start, t == std::string::npos ? std::string::npos : t - start));
        if (t == std::string::npos)
            return parts;
        start = t + 1;
    }
}

// Calls row(fields, where) for every line of a tab-separated source that is not
// blank or a '#' comment; a line without `count` fields stops the build with `layout`.
template <class Row>
void forEachRow(const std::string& src, std::size_t count, const char* layout, Row row)
{
    auto lines = readLines(src);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string where = src + ":" + std::to_string(i + 1);
        // The # must be the very first character of the line, while blank lines may contain
        // spaces. Fields are passed on untrimmed.
        if (trim(lines[i]).empty() || lines[i][0] == '#')
            continue;
        auto parts = splitTabs(lines[i]);
        if (parts.size() != count)
            fail(where, layout);
        row(parts, where);
    }
}

double parseDouble(const std::string& s, const std::string& where)
{
    double v = 0;
    // from_chars() ignores the locale and skips no leading spaces; the pointer test then demands
    // that the whole text was used, so "1.5x" is refused.
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        fail(where, "bad number '" + s + "'");
    return v;
}

// ---------------------------------------------------------------- units

struct Unit {
    std::string name;
    Rational value; // in the unit of the category's definitions
};

// The count and base index stated in the source are checks on the units read, not inputs to the
// layout.
struct Category {
    std::string name;
    int expectedCount = -1;
    // Position of the base unit after sorting, counted from 0.
    int expectedBase = -1;
    std::string baseName;
    std::vector<Unit> units;
};

// Source format (one item a line, '#' starts a comment line):
//   const NAME = EXPR                 a named quantity for later expressions
//   set NAME                          a list of units for compound units...
//     UNIT NAME = EXPR
//   end
//   category NAME | COUNT | BASE INDEX | BASE NAME
//     UNIT NAME = EXPR
//     each SET / SET                  every "a/b" of two sets, value a/b
//   end
int compileUnits(const std::string& src, const std::string& outPath)
{
    // The source is first read in full into sets and categories; only then are the categories
    // sorted, checked and written.
    auto lines = readLines(src);
    std::map<std::string, std::vector<Unit>> sets;
    std::vector<Category> cats;
    // The list that unit lines go to. Map entries stay in place as sets are added; a new category
    // may move the older ones in the vector, but target is pointed at the new one straight away.
    std::vector<Unit>* target = nullptr;
    bool inCategory = false;

    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string where = src + ":" + std::to_string(n + 1);
        std::string line = trim(lines[n]);
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("const ", 0) == 0) {
            auto eq = line.find(" = ");
            if (eq == std::string::npos)
                fail(where, "const needs ' = '");
            // Evaluated at once, using only the constants defined further up; a repeated name
            // replaces the earlier value.
            constants[trim(line.substr(6, eq - 6))] = evaluate(trim(line.substr(eq + 3)), where);
        } else if (line.rfind("set ", 0) == 0) {
            // A set name that was used before is opened again, and its new units are added to the
            // old ones.
            target = &sets[trim(line.substr(4))];
            inCategory = false;
        } else if (line.rfind("category ", 0) == 0) {
            std::vector<std::string> parts;
            std::stringstream ss(line.substr(9));
            std::string part;
            while (std::getline(ss, part, '|'))
                parts.push_back(trim(part));
            if (parts.size() != 4)
                fail(where, "category NAME | COUNT | BASE INDEX | BASE NAME");
            Category c;
            c.name = parts[0];
            c.expectedCount = std::atoi(parts[1].c_str());
            c.expectedBase = std::atoi(parts[2].c_str());
            c.baseName = parts[3];
            cats.push_back(c);
            target = &cats.back().units;
            inCategory = true;
        } else if (line == "end") {
            target = nullptr;
            inCategory = false;
        } else if (line.rfind("each ", 0) == 0) {
            // This test also ensures that target is set, as the two are set and cleared together
            // for a category.
            if (!inCategory)
                fail(where, "'each' outside a category");
            auto slash = line.find(" / ");
            if (slash == std::string::npos)
                fail(where, "each SET / SET");
            std::string a = trim(line.substr(5, slash - 5)), b = trim(line.substr(slash + 3));
            // Asked with count() because sets[] would quietly create an empty set for a misspelt
            // name.
            if (!sets.count(a) || !sets.count(b))
                fail(where, "unknown set");
            // Sets of 3 and 4 units add 12 compound units. Their order here does not matter,
            // because the category is sorted before it is written.
            for (const Unit& x : sets[a])
                for (const Unit& y : sets[b])
                    target->push_back({x.name + "/" + y.name, rdiv(x.value, y.value)});
        } else {
            if (!target)
                fail(where, "unit outside a set or category");
            auto eq = line.find(" = ");
            if (eq == std::string::npos)
                fail(where, "unit needs ' = '");
            target->push_back({trim(line.substr(0, eq)), evaluate(trim(line.substr(eq + 3)), where)});
        }
    }

    // The number of categories is stored in one byte.
    if (cats.size() > 255)
        fail(src, "too many categories");
    // Header sizes first, so that every unit block's offset is known.
    std::size_t headerEnd = 1;
    // An entry takes a length byte, the name at two bytes a character, and three 16-bit numbers:
    // "Area" needs 1 + 8 + 6 = 15 bytes. The initial 1 is the category count byte. This sum must
    // match what is written to head below.
    for (const Category& c : cats)
        headerEnd += 1 + utf16(c.name, src).size() * 2 + 6;

    // Header and unit blocks grow side by side and are joined at the end. Problems in the tables
    // set bad instead of stopping, so one run can report several of them.
    Out head, blocks;
    head.u8(static_cast<unsigned>(cats.size()));
    bool bad = false;
    for (Category& c : cats) {
        std::string where = src + ": category '" + c.name + "'";
        struct Named {
            std::u16string name;
            const Unit* unit;
        };
        // Holds pointers into c.units, so that vector must not change while they are in use.
        std::vector<Named> named;
        for (const Unit& u : c.units)
            named.push_back({utf16(u.name, where), &u});
        std::stable_sort(named.begin(), named.end(),
                         [](const Named& a, const Named& b) { return alphaLess(a.name, b.name); });
        for (std::size_t i = 1; i < named.size(); ++i) {
            // After sorting, neighbours that are not strictly ascending must be equal apart from
            // case, as "Foot" and "foot" are.
            if (!alphaLess(named[i - 1].name, named[i].name)) {
                std::fprintf(stderr, "tb_tables: %s: duplicate unit '%s'\n", where.c_str(), named[i].unit->name.c_str());
                bad = true;
            }
            // A plain comparison must give the same order. "alpha" before "Zeta" fails, because
            // the code of Z is lower than that of a.
            if (!(named[i - 1].name < named[i].name)) {
                std::fprintf(stderr, "tb_tables: %s: '%s' and '%s' sort differently by case\n", where.c_str(),
                             named[i - 1].unit->name.c_str(), named[i].unit->name.c_str());
                bad = true;
            }
        }
        int base = -1;
        for (std::size_t i = 0; i < named.size(); ++i)
            if (named[i].unit->name == c.baseName)
                base = static_cast<int>(i);
        // Skips the rest for this category, because the code below indexes named with base. The
        // loop still goes on to check the other categories.
        if (static_cast<int>(named.size()) != c.expectedCount || base != c.expectedBase) {
            std::fprintf(stderr, "tb_tables: %s: %zu units (want %d), base '%s' at %d (want %d)\n", where.c_str(),
                         named.size(), c.expectedCount, c.baseName.c_str(), base, c.expectedBase);
            bad = true;
            continue;
        }
        const Rational baseValue = named[base].unit->value;

        // Counted from the start of the file. Only the start of a block has to fit in 16 bits; the
        // last block may run past that point.
        std::size_t offset = headerEnd + blocks.bytes.size();
        if (offset > 0xFFFF)
            fail(where, "unit block beyond 64 KB");
        head.text(utf16(c.name, where), where);
        head.u16(static_cast<unsigned>(named.size()));
        head.u16(static_cast<unsigned>(offset));
        head.u16(static_cast<unsigned>(base));
        // A block holds all the names first and then all the factors, both in sorted order, so the
        // n-th record belongs to the n-th name.
        for (const Named& u : named)
            blocks.text(u.name, where);
        for (const Named& u : named) {
            // Dividing by the base unit's value makes its own factor 1, stored as mantissa 1 and
            // exponent 0. The values may thus be defined in any common unit.
            FactorRecord r = chooseRecord(rdiv(u.unit->value, baseValue), where + " unit '" + u.unit->name + "'");
            blocks.u64(static_cast<std::uint64_t>(r.mantissa));
            blocks.u16(static_cast<std::uint16_t>(r.exponent));
        }
    }
    // Returns before saving, so a rejected source does not replace an existing output file.
    if (bad)
        return 1;
    head.bytes.insert(head.bytes.end(), blocks.bytes.begin(), blocks.bytes.end());
    head.save(outPath);
    return 0;
}

// ---------------------------------------------------------------- currencies

// Lines "SYMBOL<TAB>NAME<TAB>RATE" in table order.
int compileCurrencies(const std::string& src, const std::string& outPath)
{
    Out out;
    int n = 0;
    // Rows are written in the order of the source, without sorting.
    forEachRow(src, 3, "SYMBOL<TAB>NAME<TAB>RATE", [&](const std::vector<std::string>& parts,
                                                      const std::string& where) {
        std::u16string symbol = utf16(parts[0], where), name = utf16(parts[1], where);
        // These limits are tighter than that of Out::text(), which would take up to 127 units.
        if (symbol.empty() || symbol.size() > 3 || name.empty() || name.size() > 38)
            fail(where, "symbol of 1-3 and name of 1-38 characters");
        out.text(symbol, where);
        out.text(name, where);
        out.f64(parseDouble(parts[2], where));
        out.u8(1);
        ++n;
    });
    out.save(outPath);
    // A source without any rows counts as a failure.
    return n > 0 ? 0 : 1;
}

// ---------------------------------------------------------------- constants

// Lines "NAME<TAB>VALUE TEXT"; every constant is a favourite.
int compileConstants(const std::string& src, const std::string& outPath)
{
    std::vector<std::pair<std::u16string, std::string>> items;
    forEachRow(src, 2, "NAME<TAB>VALUE TEXT", [&](const std::vector<std::string>& parts,
                                                 const std::string& where) {
        std::u16string name = utf16(parts[0], where);
        // The fields have 50 and 30 places, so these limits leave at least one zero after the
        // text.
        if (name.empty() || name.size() > 49 || parts[1].empty() || parts[1].size() > 29)
            fail(where, "name of 1-49 and value text of 1-29 characters");
        // The result is dropped: the call is here to reject a bad value while its line number is
        // still known.
        parseDouble(parts[1], where);
        items.emplace_back(name, parts[1]);
    });
    // The number of constants is stored in one byte.
    if (items.size() > 255)
        fail(src, "more than 255 constants");
    Out out;
    out.u8(0xFA);
    out.u8(static_cast<unsigned>(items.size()));
    for (const auto& [name, text] : items) {
        std::size_t start = out.bytes.size();
        for (std::size_t k = 0; k < 50; ++k)
            out.u16(k < name.size() ? name[k] : 0);
        // The text has passed parseDouble() and is plain ASCII, so one byte becomes one 16-bit
        // unit.
        for (std::size_t k = 0; k < 30; ++k)
            out.u16(k < text.size() ? static_cast<unsigned char>(text[k]) : 0);
        out.f64(parseDouble(text, src));
        out.u8(1);
        // Name, text, double and the byte after it take 100 + 60 + 8 + 1 = 169 bytes; 7 zeros
        // bring each record to the fixed 176.
        while (out.bytes.size() < start + 176)
            out.u8(0);
    }
    out.save(outPath);
    return 0;
}

} // namespace

// Returns 2 for a wrong call and 1 when a source is rejected or a file cannot be read or written.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tb_tables units|currencies|constants SOURCE OUT\n");
        return 2;
    }
    std::string kind = argv[1];
    if (kind == "units")
        return compileUnits(argv[2], argv[3]);
    if (kind == "currencies")
        return compileCurrencies(argv[2], argv[3]);
    if (kind == "constants")
        return compileConstants(argv[2], argv[3]);
    std::fprintf(stderr, "tb_tables: unknown table '%s'\n", argv[1]);
    return 2;
}
