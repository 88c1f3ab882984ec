#include "statistics/RegressionModel.h"

#include "engine/DisplayNumber.h"
#include "resources/Resources.h"

#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace tb {

namespace {

constexpr int kNotAvailableText = 40177;
constexpr int kFirstFailureText = 40174;
constexpr std::size_t kFailureTextCapacity = 99;

double lnOrNan(double v)
{
    return v > 0 ? std::log(v) : std::numeric_limits<double>::quiet_NaN();
}

bool allEqual(const double* v, std::uint32_t n)
{
    std::uint32_t i = 1;
    while (i < n && v[i] == v[0])
        ++i;
    return i >= n;
}

// The mean of values that are all equal is that value. The sum divided by n
// can miss it by an ulp, and deviations about such a mean tilt a level line
// (a constant y gave the power model a = -8e-32) or give a line through
// logarithms that are all equal a slope instead of no fit.
double meanOf(double sum, const double* v, std::uint32_t n)
{
    return allEqual(v, n) ? v[0] : sum / n;
}

// Two lanes of doubles. Each lane runs the same IEEE operations as a plain
// double would, so packing two independent sums into one changes no bit.
using Lanes = double __attribute__((vector_size(16)));

Lanes swapped(Lanes v) { return Lanes{v[1], v[0]}; }

// The riders' sums in lanes {x, y}.
struct RiderSums {
    explicit RiderSums(PairRiders& riders)
        : r(riders), mean{r.meanX, r.meanY}, reciprocal{r.reciprocalX, r.reciprocalY} {}
    void add(Lanes v, std::uint32_t i)
    {
        const Lanes d = v - mean;
        deviation += d * d;
        const Lanes w = v * reciprocal;
        r.weightX[i] = w[0];
        r.weightY[i] = w[1];
        weighted += v * swapped(w); // x by the y weights, y by the x weights
    }
    void store()
    {
        r.deviationX = deviation[0];
        r.deviationY = deviation[1];
        r.weightedX = weighted[0];
        r.weightedY = weighted[1];
    }
    PairRiders& r;
    const Lanes mean, reciprocal;
    Lanes deviation = {}, weighted = {};
};

// The riders alone, for pairs that no line can be fitted to.
void ride(PairRiders& riders, const double* x, const double* y, std::uint32_t n)
{
    RiderSums sums(riders);
    for (std::uint32_t i = 0; i < n; ++i)
        sums.add(Lanes{x[i], y[i]}, i);
    sums.store();
}

// The four lines in two groups of lanes, both with t = {x, ln x}: group 0
// takes u = {y, ln y} (linear, power), group 1 u = {ln y, y} (exponential,
// logarithmic). So every lane meets its own t and u without shuffling.
struct DeviationSums {
    Lanes sxx = {}; // per t
    Lanes soo = {}; // per u = {y, ln y}: the correlation's, which needs only the mean of u
    Lanes sxy[2] = {};
};

// The least-squares sums about the means of t and u, and the riders.
template <bool kRiders>
DeviationSums deviationPass(const double* x, const double* y, const double* lnX, const double* lnY,
                            std::uint32_t n, Lanes meanT, Lanes meanU, PairRiders* riders)
{
    DeviationSums s;
    PairRiders unused;
    RiderSums rider(kRiders ? *riders : unused);
    for (std::uint32_t i = 0; i < n; ++i) {
        const Lanes t = {x[i], lnX[i]};
        const Lanes u = {y[i], lnY[i]};
        const Lanes dt = t - meanT;
        const Lanes du = u - meanU;
        s.sxx += dt * dt;
        s.soo += du * du;
        s.sxy[0] += du * dt;
        s.sxy[1] += swapped(du) * dt;
        if constexpr (kRiders)
            rider.add(Lanes{t[0], u[0]}, i);
    }
    if constexpr (kRiders)
        rider.store();
    return s;
}

// The mean of the fitted values of both groups of lines, then their correlation
// sums with the observed values.
void correlationPass(const double* x, const double* y, const double* lnX, const double* lnY, std::uint32_t n,
                     const Lanes (&slope)[2], const Lanes (&intercept)[2], Lanes meanU, Lanes (&sof)[2],
                     Lanes (&sff)[2])
{
    const double count = n;
    Lanes sumF[2] = {};
    for (std::uint32_t i = 0; i < n; ++i) {
        const Lanes t = {x[i], lnX[i]};
        sumF[0] += slope[0] * t + intercept[0];
        sumF[1] += slope[1] * t + intercept[1];
    }
    const Lanes meanF[2] = {sumF[0] / count, sumF[1] / count};
    for (std::uint32_t i = 0; i < n; ++i) {
        const Lanes t = {x[i], lnX[i]};
        const Lanes du = Lanes{y[i], lnY[i]} - meanU;
        // Both groups written out: a loop here keeps the sums in memory.
        const Lanes df0 = (slope[0] * t + intercept[0]) - meanF[0];
        const Lanes df1 = (slope[1] * t + intercept[1]) - meanF[1];
        sof[0] += df0 * du;
        sff[0] += df0 * df0;
        sof[1] += df1 * swapped(du);
        sff[1] += df1 * df1;
    }
}

} // namespace

void RegressionModel::fit(const RegressionInput&) {}
double RegressionModel::evaluate(double) const { return 0; }
double RegressionModel::inverse(double) const { return 0; }
std::u16string RegressionModel::formulaText(const NumberSettings&) const { return {}; }

std::u16string RegressionModel::failureMessage() const
{
    if (failureCode_ < TooFewPairs || failureCode_ > NotPositive)
        return {};
    return res::bufferText(kFirstFailureText + failureCode_, kFailureTextCapacity);
}

std::u16string RegressionModel::coefficient(double v, const NumberSettings& settings)
{
    // A private copy at precision 4 leaves the shared settings untouched.
    NumberSettings four = settings;
    four.precision = 4;
    DisplayNumber number(four);
    number.setDouble(v);
    return number.formatResult();
}

void RegressionModel::reset()
{
    a_ = b_ = r_ = 0;
    notAvailable_ = true;
}

void RegressionModel::accept(double a, double interceptPrime, double r, const double* levelY)
{
    a_ = a;
    b_ = expIntercept_ ? std::exp(interceptPrime) : interceptPrime;
    // A level line of the multiplicative models is b = y itself, which
    // e^(ln y) may miss by an ulp.
    if (expIntercept_ && levelY && a == 0)
        b_ = *levelY;
    r_ = r;
    notAvailable_ = false;
}

void RegressionModel::fitLine(const RegressionInput& in)
{
    reset();
    const std::uint32_t n = in.pairCount;
    if (n < 2 || !in.x || !in.y)
        return fail(TooFewPairs);
    std::uint32_t differs = 1;
    while (differs < n && in.x[differs] == in.x[0])
        ++differs;
    if (differs == n)
        return fail(EqualX);
    std::vector<double> t(in.x, in.x + n), u(in.y, in.y + n);
    for (auto [values, log] : {std::pair{&t, logT_}, std::pair{&u, logU_}}) {
        if (!log)
            continue;
        for (double& v : *values) {
            if (v <= 0.0)
                return fail(NotPositive);
            v = std::log(v);
        }
    }
    double sumT = 0, sumU = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        sumT += t[i];
        sumU += u[i];
    }
    const double meanT = meanOf(sumT, t.data(), n), meanU = meanOf(sumU, u.data(), n);
    double sxy = 0, sxx = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        sxy += (u[i] - meanU) * (t[i] - meanT);
        sxx += (t[i] - meanT) * (t[i] - meanT);
    }
    if (sxx == 0)
        return fail(TooFewPairs);
    const double a = sxy / sxx, intercept = meanU - a * meanT;
    std::vector<double> f(n);
    double sumF = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        f[i] = a * t[i] + intercept;
        sumF += f[i];
    }
    const double meanF = sumF / n; // the observed mean is meanU
    double sof = 0, soo = 0, sff = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        sof += (f[i] - meanF) * (u[i] - meanU);
        soo += (u[i] - meanU) * (u[i] - meanU);
        sff += (f[i] - meanF) * (f[i] - meanF);
    }
    accept(a, intercept, sff * soo > 0 ? sof / std::sqrt(sff * soo) : 0, allEqual(in.y, n) ? in.y : nullptr);
}

// All four straight lines at once. Each sum keeps its own accumulator and its
// index order, so every line ends with the bits of its own fit; the sums
// merely share passes, where the processor overlaps them, and sums that two
// models share (the same values in the same order) are taken once.
void RegressionModel::fitAll(std::span<RegressionModel* const> models, const RegressionInput& in)
{
    for (RegressionModel* m : models)
        m->reset();
    auto failAll = [&](int code) {
        for (RegressionModel* m : models)
            m->fail(code);
    };
    const std::uint32_t n = in.pairCount;
    if (!in.x || !in.y)
        return failAll(TooFewPairs);
    std::uint32_t differs = 1;
    while (differs < n && in.x[differs] == in.x[0])
        ++differs;
    if (n < 2 || differs == n) {
        if (in.riders)
            ride(*in.riders, in.x, in.y, n);
        return failAll(n < 2 ? TooFewPairs : EqualX);
    }

    std::vector<double> lnXBuffer, lnYBuffer;
    const double* lnX = in.lnX;
    const double* lnY = in.lnY;
    for (auto [ln, values, buffer] : {std::tuple{&lnX, in.x, &lnXBuffer}, std::tuple{&lnY, in.y, &lnYBuffer}}) {
        if (*ln)
            continue;
        buffer->resize(n);
        for (std::uint32_t i = 0; i < n; ++i)
            (*buffer)[i] = lnOrNan(values[i]);
        *ln = buffer->data();
    }
    PairSums taken;
    if (!in.sums)
        for (std::uint32_t i = 0; i < n; ++i)
            taken.add(in.x[i], in.y[i], lnX[i], lnY[i]);
    const PairSums& sums = in.sums ? *in.sums : taken;
    const double* const x = in.x;
    const double* const y = in.y;

    const Lanes meanT = {meanOf(sums.x, x, n), meanOf(sums.lnX, lnX, n)};
    const Lanes meanU = {meanOf(sums.y, y, n), meanOf(sums.lnY, lnY, n)};
    const DeviationSums d = in.riders ? deviationPass<true>(x, y, lnX, lnY, n, meanT, meanU, in.riders)
                                      : deviationPass<false>(x, y, lnX, lnY, n, meanT, meanU, nullptr);
    const Lanes meanUOf[2] = {meanU, swapped(meanU)};
    const Lanes sooOf[2] = {d.soo, swapped(d.soo)};
    Lanes slope[2], intercept[2];
    for (int g = 0; g < 2; ++g) {
        slope[g] = d.sxy[g] / d.sxx;
        intercept[g] = meanUOf[g] - slope[g] * meanT;
    }

    Lanes sof[2] = {}, sff[2] = {};
    correlationPass(x, y, lnX, lnY, n, slope, intercept, meanU, sof, sff);

    const double* const levelY = allEqual(y, n) ? y : nullptr;
    const bool tOk[2] = {true, sums.nonPositiveX == 0};
    const bool uOk[2] = {true, sums.nonPositiveY == 0};
    for (RegressionModel* m : models) {
        const int lane = m->logT_, group = m->logT_ != m->logU_;
        if (!tOk[m->logT_] || !uOk[m->logU_]) {
            m->fail(NotPositive);
        } else if (d.sxx[lane] == 0) {
            m->fail(TooFewPairs);
        } else {
            const double product = sff[group][lane] * sooOf[group][lane];
            m->accept(slope[group][lane], intercept[group][lane],
                      product > 0 ? sof[group][lane] / std::sqrt(product) : 0, levelY);
        }
    }
}

// Linear: y = a*x + b.
void LinearModel::fit(const RegressionInput& in) { fitLine(in); }
double LinearModel::evaluate(double x) const { return a_ * x + b_; }
double LinearModel::inverse(double y) const { return a_ != 0 ? (y - b_) / a_ : 0; }
std::u16string LinearModel::formulaText(const NumberSettings& settings) const
{
    if (notAvailable_)
        return std::u16string(res::text(kNotAvailableText));
    std::u16string s = u"y=" + coefficient(a_, settings) + u"*x";
    if (b_ >= 0)
        s += u'+';
    return s + coefficient(b_, settings);
}

// Logarithmic: y = a*ln(x) + b.
void LogarithmicModel::fit(const RegressionInput& in) { fitLine(in); }
double LogarithmicModel::evaluate(double x) const { return a_ * std::log(x) + b_; }
double LogarithmicModel::inverse(double y) const
{
    return a_ != 0 ? std::exp((y - b_) / a_) : 0;
}
std::u16string LogarithmicModel::formulaText(const NumberSettings& settings) const
{
    if (notAvailable_)
        return std::u16string(res::text(kNotAvailableText));
    std::u16string s = u"y=" + coefficient(a_, settings) + u"*log(x)";
    if (b_ >= 0)
        s += u'+';
    return s + coefficient(b_, settings);
}

// Exponential: y = b*e^(a*x).
void ExponentialModel::fit(const RegressionInput& in) { fitLine(in); }
double ExponentialModel::evaluate(double x) const { return b_ * std::exp(a_ * x); }
double ExponentialModel::inverse(double y) const
{
    return a_ != 0 && y > 0 ? (std::log(y) - std::log(b_)) / a_ : 0;
}
std::u16string ExponentialModel::formulaText(const NumberSettings& settings) const
{
    if (notAvailable_)
        return std::u16string(res::text(kNotAvailableText));
    std::u16string s = u"y=e^(" + coefficient(a_, settings) + u"*x)*";
    const std::u16string b = coefficient(b_, settings);
    return b_ < 0 ? s + u"(" + b + u")" : s + b;
}

// Power: y = b*x^a.
void PowerModel::fit(const RegressionInput& in) { fitLine(in); }
double PowerModel::evaluate(double x) const { return b_ * std::pow(x, a_); }
double PowerModel::inverse(double y) const
{
    return a_ != 0 && b_ != 0 ? std::exp(std::log(y / b_) / a_) : 0;
}
std::u16string PowerModel::formulaText(const NumberSettings& settings) const
{
    if (notAvailable_)
        return std::u16string(res::text(kNotAvailableText));
    const std::u16string a = coefficient(a_, settings);
    const std::u16string b = coefficient(b_, settings);
    std::u16string s = u"y=x^";
    s += a_ < 0 ? u"(" + a + u")" : a;
    s += u'*';
    s += b_ < 0 ? u"(" + b + u")" : b;
    return s;
}

} // namespace tb
