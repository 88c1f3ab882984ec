#pragma once
// The four two-parameter regression models of the statistics mode. Each one
// transforms the pairs so that the model becomes a straight line, fits that
// line by least squares and keeps the coefficients, or why it could not.
#include "engine/NumberSettings.h"

#include <cstdint>
#include <span>
#include <string>

namespace tb {

// First-pass sums over the pairs i < count, each taken in index order from 0.
// A data set that only appends pairs carries them forward by one addition per
// new pair, which gives exactly the bits of a pass over all the pairs.
struct PairSums {
    std::uint32_t count = 0;
    double x = 0, y = 0, lnX = 0, lnY = 0;
    // Values that cannot be logged (<= 0); NaN is not among them, as for std::log.
    std::uint32_t nonPositiveX = 0, nonPositiveY = 0;

    void add(double xi, double yi, double lnXi, double lnYi)
    {
        ++count;
        x += xi;
        y += yi;
        lnX += lnXi;
        lnY += lnYi;
        nonPositiveX += xi <= 0.0;
        nonPositiveY += yi <= 0.0;
    }
};

// Sums over the pairs that a caller takes about values it already knows (its
// own means and weights). They ride along the fits' first pass over the
// deviations instead of taking a pass of their own, each in index order; they
// are taken even when no fit is possible.
struct PairRiders {
    // In: Σ (x - meanX)², Σ (y - meanY)², and the weights x·reciprocalX and
    // y·reciprocalY, stored in weightX and weightY.
    double meanX = 0, meanY = 0;
    double reciprocalX = 0, reciprocalY = 0;
    double* weightX = nullptr;
    double* weightY = nullptr;
    // Out: the two deviation sums, Σ x·weightY and Σ y·weightX.
    double deviationX = 0, deviationY = 0;
    double weightedX = 0, weightedY = 0;
};

// What a fit reads. The logarithm caches are optional: a data set that keeps
// ln of its values (NaN where a value is not > 0) passes them so that a refit
// after every key does not take a logarithm of every value again. They hold
// exactly what std::log gives, so the results do not depend on whether they
// are passed. `sums`, also optional, must cover exactly the pairCount pairs.
struct RegressionInput {
    const double* x = nullptr;
    const double* y = nullptr;
    std::uint32_t pairCount = 0;
    const double* lnX = nullptr;
    const double* lnY = nullptr;
    const PairSums* sums = nullptr;
    PairRiders* riders = nullptr; // fitAll only
};

class RegressionModel {
public:
    enum FailureCode : int { TooFewPairs = 0, EqualX = 1, NotPositive = 2 };

    virtual ~RegressionModel() = default;

    virtual void fit(const RegressionInput& input);
    virtual double evaluate(double x) const;
    virtual double inverse(double y) const;
    // The formula with the coefficients at precision 4, or the not-available text.
    virtual std::u16string formulaText(const NumberSettings& settings) const;

    void fit(const double* x, const double* y, std::uint32_t pairCount)
    {
        fit(RegressionInput{x, y, pairCount, nullptr, nullptr});
    }

    // Fits several models to the same pairs in shared passes over the data;
    // each model ends exactly as its own fit would leave it. Needs the
    // logarithm caches to stay free of allocation.
    static void fitAll(std::span<RegressionModel* const> models, const RegressionInput& input);

    // The text for failureCode (empty for an unknown code).
    std::u16string failureMessage() const;

    double a() const { return a_; }
    double b() const { return b_; }
    double r() const { return r_; }
    bool notAvailable() const { return notAvailable_; }
    bool available() const { return !notAvailable_; }
    int failureCode() const { return failureCode_; }

protected:
    // The straight line u = a*t + b' is fitted to t = x or ln x and u = y or
    // ln y; `expIntercept`: b = e^b' (the multiplicative models).
    RegressionModel(bool logT, bool logU, bool expIntercept)
        : logT_(logT), logU_(logU), expIntercept_(expIntercept) {}
    RegressionModel() = default;
    // A coefficient at precision 4, in the display format in force.
    static std::u16string coefficient(double v, const NumberSettings& settings);

    double a_ = 0;
    double b_ = 0;
    double r_ = 0;
    bool notAvailable_ = true;
    int failureCode_ = TooFewPairs;

    // The fit of this model alone, one pass per sum.
    void fitLine(const RegressionInput& in);

private:
    void reset();
    void fail(int code) { failureCode_ = code; }
    // The model from its straight line u = a*t + b' and correlation r;
    // levelY: the one value of Y when all are equal.
    void accept(double a, double interceptPrime, double r, const double* levelY);

    bool logT_ = false, logU_ = false, expIntercept_ = false;
};

class LinearModel final : public RegressionModel {
public:
    LinearModel() : RegressionModel(false, false, false) {}
    void fit(const RegressionInput& input) override;
    double evaluate(double x) const override;
    double inverse(double y) const override;
    std::u16string formulaText(const NumberSettings& settings) const override;
    using RegressionModel::fit;
};

class LogarithmicModel final : public RegressionModel {
public:
    LogarithmicModel() : RegressionModel(true, false, false) {}
    void fit(const RegressionInput& input) override;
    double evaluate(double x) const override;
    double inverse(double y) const override;
    std::u16string formulaText(const NumberSettings& settings) const override;
    using RegressionModel::fit;
};

class ExponentialModel final : public RegressionModel {
public:
    ExponentialModel() : RegressionModel(false, true, true) {}
    void fit(const RegressionInput& input) override;
    double evaluate(double x) const override;
    double inverse(double y) const override;
    std::u16string formulaText(const NumberSettings& settings) const override;
    using RegressionModel::fit;
};

class PowerModel final : public RegressionModel {
public:
    PowerModel() : RegressionModel(true, true, true) {}
    void fit(const RegressionInput& input) override;
    double evaluate(double x) const override;
    double inverse(double y) const override;
    std::u16string formulaText(const NumberSettings& settings) const override;
    using RegressionModel::fit;
};

} // namespace tb
