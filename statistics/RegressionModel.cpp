#include "statistics/RegressionModel.h"

#include "engine/DisplayNumber.h"
#include "resources/Resources.h"

#include <cmath>
#include <vector>

namespace tb {

namespace {

constexpr int kNotAvailableText = 40177;
constexpr int kFirstFailureText = 40174;
constexpr std::size_t kFailureTextCapacity = 99;

// t or u of the straight-line fit: the values themselves, or their logarithms
// (cached or taken into `buffer`). Null when a value cannot be logged.
const double* transformed(const double* values, const double* cache, std::uint32_t n, bool log,
                          std::vector<double>& buffer)
{
    if (!log)
        return values;
    for (std::uint32_t i = 0; i < n; ++i)
        if (values[i] <= 0.0)
            return nullptr;
    if (cache)
        return cache;
    buffer.resize(n);
    for (std::uint32_t i = 0; i < n; ++i)
        buffer[i] = std::log(values[i]);
    return buffer.data();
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

// The fit of up to N models in shared passes. Each model's sums run in index
// order on their own accumulators, exactly as a fit of that model alone, so
// fitting together changes no digit; it only lets the passes of the four
// models overlap instead of waiting on one long chain of additions each.
template <std::size_t N>
void RegressionModel::fitLines(RegressionModel* const* m, const RegressionInput& in)
{
    for (std::size_t j = 0; j < N; ++j) {
        m[j]->a_ = m[j]->b_ = m[j]->r_ = 0;
        m[j]->notAvailable_ = true;
    }
    auto failAll = [&](int code) {
        for (std::size_t j = 0; j < N; ++j)
            m[j]->failureCode_ = code;
    };
    const std::uint32_t n = in.pairCount;
    if (n < 2 || !in.x || !in.y)
        return failAll(TooFewPairs);
    bool allEqual = true;
    for (std::uint32_t i = 1; i < n && allEqual; ++i)
        allEqual = in.x[i] == in.x[0];
    if (allEqual)
        return failAll(EqualX);

    bool needLnX = false, needLnY = false;
    for (std::size_t j = 0; j < N; ++j) {
        needLnX = needLnX || m[j]->logT_;
        needLnY = needLnY || m[j]->logU_;
    }
    std::vector<double> lnXBuffer, lnYBuffer;
    const double* lnX = needLnX ? transformed(in.x, in.lnX, n, true, lnXBuffer) : nullptr;
    const double* lnY = needLnY ? transformed(in.y, in.lnY, n, true, lnYBuffer) : nullptr;

    const double* t[N];
    const double* u[N];
    bool active[N];
    for (std::size_t j = 0; j < N; ++j) {
        t[j] = m[j]->logT_ ? lnX : in.x;
        u[j] = m[j]->logU_ ? lnY : in.y;
        active[j] = t[j] && u[j];
        if (!active[j]) {
            m[j]->failureCode_ = NotPositive;
            t[j] = in.x; // keeps the passes below uniform; the result is dropped
            u[j] = in.y;
        }
    }

    const double count = n;
    double sumT[N] = {}, sumU[N] = {};
    for (std::uint32_t i = 0; i < n; ++i)
#pragma GCC unroll 4
        for (std::size_t j = 0; j < N; ++j) {
            sumT[j] += t[j][i];
            sumU[j] += u[j][i];
        }
    double meanT[N], meanU[N];
    for (std::size_t j = 0; j < N; ++j) {
        meanT[j] = sumT[j] / count;
        meanU[j] = sumU[j] / count;
    }

    // Least squares of u on t.
    double sxy[N] = {}, sxx[N] = {};
    for (std::uint32_t i = 0; i < n; ++i)
#pragma GCC unroll 4
        for (std::size_t j = 0; j < N; ++j) {
            const double dt = t[j][i] - meanT[j];
            sxy[j] += (u[j][i] - meanU[j]) * dt;
            sxx[j] += dt * dt;
        }
    double a[N], intercept[N];
    for (std::size_t j = 0; j < N; ++j) {
        if (active[j] && sxx[j] == 0) {
            active[j] = false;
            m[j]->failureCode_ = TooFewPairs;
        }
        a[j] = active[j] ? sxy[j] / sxx[j] : 0;
        intercept[j] = meanU[j] - a[j] * meanT[j];
    }

    // Correlation of u against the fitted line. The fitted values are
    // recomputed in each pass rather than stored: the same expression gives
    // the same doubles.
    double sumF[N] = {};
    for (std::uint32_t i = 0; i < n; ++i)
#pragma GCC unroll 4
        for (std::size_t j = 0; j < N; ++j)
            sumF[j] += a[j] * t[j][i] + intercept[j];
    double meanF[N];
    for (std::size_t j = 0; j < N; ++j)
        meanF[j] = sumF[j] / count;
    double sof[N] = {}, soo[N] = {}, sff[N] = {};
    for (std::uint32_t i = 0; i < n; ++i)
#pragma GCC unroll 4
        for (std::size_t j = 0; j < N; ++j) {
            const double df = (a[j] * t[j][i] + intercept[j]) - meanF[j];
            const double dobs = u[j][i] - meanU[j]; // the mean of u is the observed mean
            sof[j] += df * dobs;
            soo[j] += dobs * dobs;
            sff[j] += df * df;
        }

    for (std::size_t j = 0; j < N; ++j) {
        if (!active[j])
            continue;
        RegressionModel& model = *m[j];
        const double product = sff[j] * soo[j];
        model.a_ = a[j];
        model.r_ = product > 0 ? sof[j] / std::sqrt(product) : 0;
        model.b_ = model.expIntercept_ ? std::exp(intercept[j]) : intercept[j];
        model.notAvailable_ = false;
    }
}

void RegressionModel::fitAll(std::span<RegressionModel* const> models, const RegressionInput& in)
{
    std::size_t i = 0;
    for (; i + 4 <= models.size(); i += 4)
        fitLines<4>(models.data() + i, in);
    for (; i < models.size(); ++i)
        models[i]->fit(in);
}

// Linear: y = a*x + b.
void LinearModel::fit(const RegressionInput& in)
{
    RegressionModel* self = this;
    fitLines<1>(&self, in);
}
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
void LogarithmicModel::fit(const RegressionInput& in)
{
    RegressionModel* self = this;
    fitLines<1>(&self, in);
}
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
void ExponentialModel::fit(const RegressionInput& in)
{
    RegressionModel* self = this;
    fitLines<1>(&self, in);
}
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
void PowerModel::fit(const RegressionInput& in)
{
    RegressionModel* self = this;
    fitLines<1>(&self, in);
}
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
