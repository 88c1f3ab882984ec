// Ten thousand arguments per function from a fixed seed, each result within
// its limit of ulps of the true value: the long double function where that
// is exact enough (the program takes the double one), else the correctly
// rounded values of tests/engine/references/sweep.txt, which
// tools/reference/make_references.py computed for the same arguments.
#include "engine/NumberFunctions.h"

#include "engine/KeyCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tb {
namespace {

// The committed references hold this many lines per function and the second test asserts it, so a
// new count needs a new reference file.
constexpr int kCount = 10000;

// splitmix64; the arguments are built by exact operations or a single
// rounding each, so that the reference script draws the same doubles.
class Sweep {
public:
    explicit Sweep(std::uint64_t seed) : s_(seed) {}
    // The unsigned arithmetic wraps modulo 2^64, which the generator relies on. Any change to a
    // constant or shift gives other arguments, and the committed values would no longer belong to
    // them.
    std::uint64_t next()
    {
        s_ += 0x9E3779B97F4A7C15u;
        std::uint64_t z = s_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // Uniform in [-1, 1).
    double unit()
    {
        // The top 53 bits minus 2^52 give a whole number from -2^52 to 2^52 - 1. Scaled by 2^-52
        // it is exact, from -1 up to 1 - 2^-52.
        const auto k = static_cast<std::int64_t>(next() >> 11) - (std::int64_t{1} << 52);
        return std::ldexp(static_cast<double>(k), -52);
    }
    // Log-uniform: a binary exponent in [emin, emax], a random mantissa.
    double positive(int emin, int emax)
    {
        // Both ends are included: (-30, 60) chooses among 91 exponents. The exponent is drawn
        // before the mantissa, and that order is part of the sequence.
        const int e = emin + static_cast<int>(next() % static_cast<std::uint64_t>(emax - emin + 1));
        // Bit 52 is always set, so m lies in [2^52, 2^53) and the result in [2^e, 2^(e+1)). It is
        // never zero, and it may come close to twice 2^emax.
        const std::uint64_t m = (std::uint64_t{1} << 52) | (next() & ((std::uint64_t{1} << 52) - 1));
        return std::ldexp(static_cast<double>(m), e - 52);
    }
    double signedValue(int emin, int emax)
    {
        const double v = positive(emin, emax);
        // The sign costs a third draw, after the two of positive.
        return (next() & 1) ? -v : v;
    }

private:
    std::uint64_t s_;
};

// Distance in ulps of the double at the reference.
double ulps(double got, long double reference)
{
    // No ulp can be measured at zero: an exact zero of either sign counts as 0, and anything else
    // gets 1e9, far above the limits used here.
    if (reference == 0)
        return got == 0 ? 0 : 1e9;
    const long double a = std::fabs(reference);
    int e = 0;
    std::frexp(static_cast<double>(a), &e);
    // frexp gives a fraction in [0.5, 1), so doubles near a are 2^(e-53) apart: for 1, e is 1 and
    // the ulp 2^-52. Below the normal range the spacing stays at 2^-1074, hence the lower bound.
    const long double ulp = std::ldexp(1.0L, std::max(e - 53, -1074));
    return static_cast<double>(std::fabs(static_cast<long double>(got) - reference) / ulp);
}

// The value passes through DisplayNumber in both directions, as the functions work on it in place.
// No value means that the function refused the argument, which is different from an infinite
// result.
std::optional<double> unary(int key, double v, int unit)
{
    DisplayNumber x;
    x.setDouble(v);
    if (!applyUnaryFunction(x, key, unit))
        return std::nullopt;
    return x.toDouble();
}

std::optional<double> binary(double a, int key, double b)
{
    DisplayNumber x, y;
    x.setDouble(a);
    y.setDouble(b);
    // The result replaces the left operand x, while y is only the right one.
    if (!applyBinaryOperator(x, y, key))
        return std::nullopt;
    return x.toDouble();
}

// The worst error over a sweep, and where.
struct Worst {
    double ulps = 0;
    double argument = 0;
    void take(double u, double v)
    {
        // The first of several equal errors keeps its place. If all results are exact, the
        // argument stays 0.
        if (u > ulps) {
            ulps = u;
            argument = v;
        }
    }
};

// References within the range of doubles are measured; beyond it the result
// must merely agree on being finite.
bool measurable(long double r)
{
    // Being finite is not enough: a wide long double holds sinh(1000), about 10^434, which no
    // double can. The constant is the largest double.
    return std::isfinite(r) && std::fabs(r) <= 1.7976931348623157e308L;
}

// One row of the first test. unit is handed on to applyUnaryFunction and limit is in ulps.
// argument draws a double from the sweep, and reference gets that same double widened, so both
// sides start from an identical value.
struct LongDoubleCase {
    const char* name;
    int key;
    int unit;
    double limit;
    std::function<double(Sweep&)> argument;
    std::function<long double(long double)> reference;
};

void expectWithin(const char* name, double limit, const Worst& w)
{
    // EXPECT lets the remaining functions run after a failure, and the line below prints the worst
    // case even when it passes.
    EXPECT_LE(w.ulps, limit) << name << " at " << w.argument;
    std::printf("  %-22s worst %.3f ulp (at %.17g)\n", name, w.ulps, w.argument);
}

TEST(FunctionSweep, DoubleFunctionsAgainstLongDouble)
{
    // The ranges avoid overflow where the function allows it: exp stays within 709, just below ln
    // of the largest double at about 709.78, and squares stay below 2^1002. Near 1 ln has a row of
    // its own, because a log-uniform draw seldom comes close to 1.
    const LongDoubleCase cases[] = {
        {"sin (radians)", Key::Sin, 1, 1, [](Sweep& g) { return g.signedValue(-30, 60); },
         [](long double v) { return std::sin(v); }},
        {"cos (radians)", Key::Cos, 1, 1, [](Sweep& g) { return g.signedValue(-30, 60); },
         [](long double v) { return std::cos(v); }},
        {"tan (radians)", Key::Tan, 1, 1, [](Sweep& g) { return g.signedValue(-30, 60); },
         [](long double v) { return std::tan(v); }},
        {"exp", Key::PowerOfE, 0, 1, [](Sweep& g) { return g.unit() * 709; },
         [](long double v) { return std::exp(v); }},
        {"ln", Key::LogE, 0, 1, [](Sweep& g) { return g.positive(-1020, 1020); },
         [](long double v) { return std::log(v); }},
        {"ln near 1", Key::LogE, 0, 1, [](Sweep& g) { return 1 + g.signedValue(-50, -1); },
         [](long double v) { return std::log(v); }},
        {"log", Key::Log10, 0, 1, [](Sweep& g) { return g.positive(-1020, 1020); },
         [](long double v) { return std::log10(v); }},
        {"10^x", Key::PowerOf10, 0, 1, [](Sweep& g) { return g.unit() * 307; },
         [](long double v) { return std::pow(10.0L, v); }},
        {"square root", Key::SquareRoot, 0, 1, [](Sweep& g) { return g.positive(-1020, 1020); },
         [](long double v) { return std::sqrt(v); }},
        {"x squared", Key::Square, 0, 1, [](Sweep& g) { return g.signedValue(-500, 500); },
         [](long double v) { return v * v; }},
        {"1/x", Key::Reciprocal, 0, 1, [](Sweep& g) { return g.signedValue(-1000, 1000); },
         [](long double v) { return 1 / v; }},
        {"aSin (radians)", Key::ArcSin, 1, 2, [](Sweep& g) { return g.unit(); },
         [](long double v) { return std::asin(v); }},
        {"aCos (radians)", Key::ArcCos, 1, 2, [](Sweep& g) { return g.unit(); },
         [](long double v) { return std::acos(v); }},
        {"aTan (radians)", Key::ArcTan, 1, 2, [](Sweep& g) { return g.signedValue(-60, 60); },
         [](long double v) { return std::atan(v); }},
        // The program takes the long double hyperbolics; the references are
        // the exponential forms, through expm1 where they would cancel.
        {"sinh", Key::Sinh, 0, 2, [](Sweep& g) { return g.signedValue(-30, 9); },
         [](long double v) {
             // With m = e^|v| - 1, the difference e^|v| - e^-|v| equals m + m/(m+1), which loses
             // no digits for small v. For v = 1: (1.71828 + 0.63212) / 2 = 1.17520. copysign
             // restores the sign.
             const long double m = std::expm1(std::fabs(v));
             return std::copysign((m + m / (m + 1)) / 2, v);
         }},
        {"cosh", Key::Cosh, 0, 2, [](Sweep& g) { return g.signedValue(-30, 9); },
         [](long double v) { return (std::exp(v) + std::exp(-v)) / 2; }},
        {"tanh", Key::Tanh, 0, 2, [](Sweep& g) { return g.signedValue(-30, 5); },
         [](long double v) {
             // Here m = e^(2|v|) - 1, and tanh is m/(m+2). For v = 1: 6.38906 / 8.38906 = 0.76159.
             const long double m = std::expm1(2 * std::fabs(v));
             return std::copysign(m / (m + 2), v);
         }},
        {"aSinh", Key::ArcSinh, 0, 2, [](Sweep& g) { return g.signedValue(-60, 1000); },
         [](long double v) { return std::asinh(v); }},
        {"aCosh", Key::ArcCosh, 0, 2, [](Sweep& g) { return 1 + g.positive(-52, 1000); },
         [](long double v) { return std::acosh(v); }},
        {"aTanh", Key::ArcTanh, 0, 2, [](Sweep& g) { return g.unit(); },
         [](long double v) { return std::atanh(v); }},
    };
    // Raised before each use, so the first row draws from seed 1601. A row put in the middle
    // changes the arguments of the rows after it.
    std::uint64_t seed = 1600;
    for (const LongDoubleCase& c : cases) {
        Sweep g(++seed);
        Worst worst;
        for (int i = 0; i < kCount; ++i) {
            const double v = c.argument(g);
            const long double r = c.reference(v);
            const std::optional<double> got = unary(c.key, v, c.unit);
            // Must be an ASSERT, since *got is read below.
            ASSERT_TRUE(got.has_value()) << c.name << " of " << v;
            if (!measurable(r)) {
                // Arguments of sinh and cosh reach almost 1024, where the reference no longer fits
                // a double. The cast makes it infinite, and the program's result must be infinite
                // or NaN as well.
                EXPECT_EQ(std::isfinite(*got), std::isfinite(static_cast<double>(r))) << c.name << " of " << v;
                continue;
            }
            worst.take(ulps(*got, r), v);
        }
        expectWithin(c.name, c.limit, worst);
    }

    // Powers: positive bases with any exponent, negative ones with whole exponents.
    Sweep g(1700);
    Worst worst;
    for (int i = 0; i < kCount; ++i) {
        double a = g.positive(-30, 30);
        double b = g.unit() * 40;
        // One draw in four gets a negative base. Its exponent is cut to a whole number, because a
        // negative base with a fractional exponent has no real power.
        if (g.next() % 4 == 0) {
            a = -a;
            b = std::trunc(b);
        }
        const long double r = std::pow(static_cast<long double>(a), static_cast<long double>(b));
        const std::optional<double> got = binary(a, Key::Power, b);
        ASSERT_TRUE(got.has_value());
        // A base near 2^31 with an exponent near 40 comes to about 2^1240. Such results are beyond
        // doubles and are skipped here.
        if (measurable(r))
            worst.take(ulps(*got, r), a);
    }
    expectWithin("x^y", 1, worst);
}

// The committed references: per function its seed, then one line per
// argument with 21 significant digits, so that the error is measured in
// fractions of an ulp.
std::map<std::string, std::vector<std::string>> committedReferences()
{
    // If the file cannot be opened, the map stays empty and the lookup in the test fails with the
    // function's name.
    std::ifstream in(TB_SOURCE_DIR "/tests/engine/references/sweep.txt");
    std::map<std::string, std::vector<std::string>> out;
    std::string line;
    std::vector<std::string>* current = nullptr;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // A heading starts with a letter and contains a space, and its first word is the function
        // name. The entries "error" and "nonfinite" also start with a letter but have no space, so
        // they are kept as values.
        if (std::isalpha(static_cast<unsigned char>(line[0])) && line.find(' ') != std::string::npos) {
            // The pointer stays valid while further functions are added, since a std::map does not
            // move its elements.
            current = &out[line.substr(0, line.find(' '))];
            continue;
        }
        if (current)
            current->push_back(line);
    }
    return out;
}

// Draws the arguments of one committed sweep; `unit` is set for the angles.
struct CommittedCase {
    const char* name;
    int key;
    // Has to be the seed the reference values were made with: argument i here is compared with
    // line i there.
    std::uint64_t seed;
    double limit;
};

TEST(FunctionSweep, LongDoubleFunctionsAgainstCommittedReferences)
{
    const auto refs = committedReferences();
    const CommittedCase cases[] = {
        {"Sin", Key::Sin, 1501, 1}, {"Cos", Key::Cos, 1502, 1}, {"Tan", Key::Tan, 1503, 1},
        {"ArcSin", Key::ArcSin, 1504, 2}, {"ArcCos", Key::ArcCos, 1505, 2}, {"ArcTan", Key::ArcTan, 1506, 2},
        {"Factorial", Key::Factorial, 1507, 3}, {"Root", Key::Root, 1508, 1},
    };
    for (const CommittedCase& c : cases) {
        const auto found = refs.find(c.name);
        ASSERT_NE(found, refs.end()) << c.name;
        const std::vector<std::string>& expected = found->second;
        // Lines are matched to arguments by position alone, so a missing or extra line would shift
        // the rest.
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kCount)) << c.name;
        Sweep g(c.seed);
        Worst worst;
        for (int i = 0; i < kCount; ++i) {
            // Angles alternate between two units by index, without a draw: even i uses unit 0 and
            // odd i unit 2. Factorial sets it back to 0.
            int unit = i % 2 ? 2 : 0;
            double v = 0, b = 0;
            // The number and order of draws in each branch are part of the reference data. One
            // draw more or less would shift all later arguments of that function away from their
            // lines.
            switch (c.key) {
            case Key::Sin:
            case Key::Cos:
            case Key::Tan: {
                // A quarter turn in the current unit, so the cases below hit the same places on
                // the circle in both.
                const double q = unit == 2 ? 100 : 90;
                switch (g.next() % 4) {
                case 0: v = g.signedValue(-20, 10); break;
                case 1: v = g.signedValue(11, 62); break;
                // Close to a multiple of the quarter turn, where sine, cosine or tangent is near
                // zero or a pole: k runs from -40 to 40, and the offset from 2^-45 to just under 1
                // on either side.
                case 2: {
                    const double k = static_cast<double>(static_cast<int>(g.next() % 81) - 40);
                    const double off = g.signedValue(-45, -1);
                    v = k * q + off;
                    break;
                }
                // Anywhere within one full turn in either direction: 360 for unit 0, 400 for unit
                // 2.
                default: v = g.unit() * (4 * q); break;
                }
                break;
            }
            case Key::ArcTan:
                v = g.signedValue(-60, 60);
                break;
            case Key::ArcSin:
            case Key::ArcCos:
                switch (g.next() % 3) {
                case 0: v = g.unit(); break;
                case 1: v = g.signedValue(-60, -1); break;
                default:
                    // Just inside 1, down to a distance of 2^-53, where arcsine and arccosine are
                    // steepest. The extra draw mirrors half of the values to -1.
                    v = 1 - g.positive(-53, -10);
                    if (g.next() & 1)
                        v = -v;
                    break;
                }
                break;
            case Key::Factorial:
                unit = 0;
                switch (g.next() % 4) {
                case 0: v = g.unit() * 150; break;
                // Near the negative whole numbers from -1 to -150, where the extended factorial
                // has its poles. The offset stays below one half, so -k remains the nearest pole.
                case 1: {
                    const double k = static_cast<double>(1 + g.next() % 150);
                    const double off = g.signedValue(-40, -2);
                    v = -k + off;
                    break;
                }
                case 2: v = g.signedValue(-50, 2); break;
                // Uniform in [0, 151): 53 random bits scaled to [0, 1) and then multiplied.
                default: v = std::ldexp(static_cast<double>(g.next() >> 11), -53) * 151; break;
                }
                break;
            default: // Root
                unit = 0;
                v = g.positive(-1000, 1000);
                switch (g.next() % 3) {
                // The degree is a whole number from 2 to 9, any value of either sign with a size
                // from 1/8 to under 128, or a reciprocal from 1/2 to 1/6, which makes the root a
                // power.
                case 0: b = static_cast<double>(2 + g.next() % 8); break;
                case 1: b = g.signedValue(-3, 6); break;
                default: b = 1.0 / static_cast<double>(2 + g.next() % 5); break;
                }
                break;
            }
            // Root takes two operands, the radicand v and the degree b, and no unit.
            const std::optional<double> got = c.key == Key::Root ? binary(v, c.key, b) : unary(c.key, v, unit);
            const std::string& e = expected[static_cast<std::size_t>(i)];
            // An "error" line demands that the function refuses. A "nonfinite" line demands that
            // it accepts and gives infinity or NaN. Other lines are numbers.
            if (e == "error") {
                EXPECT_FALSE(got.has_value()) << c.name << " of " << v;
                continue;
            }
            ASSERT_TRUE(got.has_value()) << c.name << " of " << v << " unit " << unit;
            if (e == "nonfinite") {
                EXPECT_FALSE(std::isfinite(*got)) << c.name << " of " << v;
                continue;
            }
            // Read as long double, because a double would round away the digits that allow
            // fractions of an ulp.
            const long double r = std::strtold(e.c_str(), nullptr);
            // For Root only the radicand is recorded as the place of the worst error, not the
            // degree.
            worst.take(ulps(*got, r), v);
        }
        expectWithin(c.name, c.limit, worst);
    }
}

} // namespace
} // namespace tb
