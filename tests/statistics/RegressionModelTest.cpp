/*
 * Checks the four regression models: fitting, coefficients, failure codes, evaluation in both
 * directions, and their texts. A fit either makes a model available with a, b and r, or leaves it
 * unavailable with a failure code and zeros in all three. The logarithmic and power models work on
 * ln x, the exponential and power models on ln y, which decides what data they can take. Models
 * can be fitted one by one, with logarithms passed in, or together through fitAll, and the results
 * have to agree to the last bit. For that reason those comparisons use exact equality, while
 * hand-worked coefficients get a tolerance.
 */
#include "statistics/RegressionModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tb {
namespace {

// The order is part of the tests: index 0 is linear, 1 logarithmic, 2 exponential and 3 power. The
// expected codes and the model numbers in the tables below rely on it.
std::vector<std::unique_ptr<RegressionModel>> allModels()
{
    std::vector<std::unique_ptr<RegressionModel>> m;
    m.push_back(std::make_unique<LinearModel>());
    m.push_back(std::make_unique<LogarithmicModel>());
    m.push_back(std::make_unique<ExponentialModel>());
    m.push_back(std::make_unique<PowerModel>());
    return m;
}

// Lies outside the failure codes 0, 1 and 2, so it can share an array with them.
constexpr int kOk = -1; // expected: available

struct FitCase {
    const char* name;
    std::vector<double> x, y;
    int expected[4]; // per model: kOk or the failure code
};

TEST(RegressionFit, AvailabilityAndFailureCodes)
{
    const double e = std::exp(1.0);
    // Code 0 is too few pairs, 1 is equal x values, and 2 is a value whose logarithm does not
    // exist. x = 0 therefore stops models 1 and 3, which take ln x, and a negative y stops models
    // 2 and 3, which take ln y. Equal x is reported ahead of code 2, so {2, 2} with a negative y
    // gives 1 for all four.
    const FitCase cases[] = {
        {"straight line", {1, 2, 3}, {3, 5, 7}, {kOk, kOk, kOk, kOk}},
        {"x = 0 cannot be logged", {0, 1}, {1, e}, {kOk, 2, kOk, 2}},
        {"negative y", {1, 2}, {2, -1}, {kOk, kOk, 2, 2}},
        {"one pair", {1}, {1}, {0, 0, 0, 0}},
        {"no pairs", {}, {}, {0, 0, 0, 0}},
        {"equal x wins over negative y", {2, 2}, {-1, 5}, {1, 1, 1, 1}},
        {"equal x wins over x = 0", {0, 0, 0}, {1, 2, 3}, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        // New models for each case, so no result is left over from the case before.
        auto models = allModels();
        for (int m = 0; m < 4; ++m) {
            models[m]->fit(c.x.data(), c.y.data(), static_cast<std::uint32_t>(c.x.size()));
            SCOPED_TRACE(std::string(c.name) + " model " + std::to_string(m));
            if (c.expected[m] == kOk) {
                EXPECT_TRUE(models[m]->available());
            } else {
                EXPECT_TRUE(models[m]->notAvailable());
                EXPECT_EQ(models[m]->failureCode(), c.expected[m]);
                // A failed fit has to read as zeros, so a caller that looks at the coefficients
                // finds no half-finished values.
                EXPECT_EQ(models[m]->a(), 0);
                EXPECT_EQ(models[m]->b(), 0);
                EXPECT_EQ(models[m]->r(), 0);
            }
        }
    }
}

TEST(RegressionFit, Coefficients)
{
    const double e = std::exp(1.0);
    // What a and b mean depends on the model: for the power model {1, 2, 4} to {2, 4, 8} is y = 2
    // * x^1, so a = 1 is the exponent and b = 2 the factor. For the exponential model a stands in
    // the exponent and b is again the factor.
    struct Case {
        int model;
        std::vector<double> x, y;
        double a, b, r;
    } cases[] = {
        {0, {1, 2, 3}, {3, 5, 7}, 2, 1, 1},
        {3, {1, 2, 4}, {2, 4, 8}, 1, 2, 1},
        {2, {0, 1}, {1, e}, 1, 1, 1},
        {0, {1, 2}, {2, -1}, -3, 5, 1},             // falling line: r is still 1
        {1, {1, e, e * e}, {1, 3, 5}, 2, 1, 1},      // y = 2 ln x + 1
        {0, {1, 2, 3}, {4, 4, 4}, 0, 4, 0},          // flat: a = 0 and r = 0
    };
    for (const auto& c : cases) {
        auto models = allModels();
        auto& m = *models[c.model];
        m.fit(c.x.data(), c.y.data(), static_cast<std::uint32_t>(c.x.size()));
        SCOPED_TRACE(c.model);
        ASSERT_TRUE(m.available());
        EXPECT_NEAR(m.a(), c.a, 1e-12);
        EXPECT_NEAR(m.b(), c.b, 1e-12);
        EXPECT_NEAR(m.r(), c.r, 1e-12);
    }
}

TEST(RegressionFit, NoisyDataGivesPartialCorrelation)
{
    const std::vector<double> x{1, 2, 3, 4}, y{1, 3, 2, 4};
    LinearModel m;
    // Both means are 2.5. The products of the deviations add up to 4 and the squares to 5 for x
    // and for y: slope 4 / 5, intercept 2.5 - 0.8 * 2.5 = 0.5, and r = 4 / sqrt(5 * 5).
    m.fit(x.data(), y.data(), 4);
    // Slope 0.8, intercept 0.5; r = 0.8 for this data.
    EXPECT_NEAR(m.a(), 0.8, 1e-12);
    EXPECT_NEAR(m.b(), 0.5, 1e-12);
    EXPECT_NEAR(m.r(), 0.8, 1e-12);
}

TEST(RegressionFit, FailureAfterSuccessResets)
{
    const std::vector<double> x{1, 2, 3}, y{3, 5, 7};
    LinearModel m;
    m.fit(x.data(), y.data(), 3);
    ASSERT_TRUE(m.available());
    // The same arrays with a count of 1: the second fit fails and must wipe the 2 and 1 that the
    // first one left in a and b.
    m.fit(x.data(), y.data(), 1);
    EXPECT_TRUE(m.notAvailable());
    EXPECT_EQ(m.failureCode(), RegressionModel::TooFewPairs);
    EXPECT_EQ(m.a(), 0);
    EXPECT_EQ(m.b(), 0);
    EXPECT_EQ(m.r(), 0);
}

TEST(RegressionFit, CachedLogarithmsGiveTheSameCoefficients)
{
    // Positive throughout, so the logarithms exist and the four models can be fitted.
    const std::vector<double> x{0.5, 1.7, 2.2, 9.1, 13}, y{3.1, 0.2, 7.7, 8, 40};
    std::vector<double> lnX, lnY;
    for (double v : x)
        lnX.push_back(std::log(v));
    for (double v : y)
        lnY.push_back(std::log(v));
    auto plain = allModels(), cached = allModels();
    for (int m = 0; m < 4; ++m) {
        plain[m]->fit(x.data(), y.data(), 5);
        // The last two members hand over ready logarithms, in the same order as x and y. They come
        // from std::log, and the results must equal those of a fit given the raw values alone.
        cached[m]->fit(RegressionInput{x.data(), y.data(), 5, lnX.data(), lnY.data()});
        EXPECT_EQ(plain[m]->a(), cached[m]->a());
        EXPECT_EQ(plain[m]->b(), cached[m]->b());
        EXPECT_EQ(plain[m]->r(), cached[m]->r());
    }
}

TEST(RegressionFit, FittingTogetherMatchesFittingAlone)
{
    const std::vector<double> x{0.5, 1.7, 2.2, 9.1, 13, 0.25}, y{3.1, 0.2, 7.7, 8, 40, 1e-3};
    // The negative second value makes the exponential and power models fail from n = 2 on, while
    // the other two still fit. A failure in one model must not disturb its neighbours in a shared
    // pass.
    const std::vector<double> negative{3.1, -0.2, 7.7, 8, 40, 1};
    for (const auto* ys : {&y, &negative}) {
        // 1 is too few pairs for any model, 2 is the smallest count that can be fitted, and 6
        // takes the whole list.
        for (std::uint32_t n : {1u, 2u, 6u}) {
            auto alone = allModels(), together = allModels();
            // Plain pointers into together, which keeps ownership and has to outlive the call.
            std::vector<RegressionModel*> ptrs;
            for (auto& m : together)
                ptrs.push_back(m.get());
            ptrs.push_back(ptrs[0]); // a fifth model is fitted on its own
            // No logarithms are passed here, so fitAll has to find them from x and y itself.
            RegressionModel::fitAll(ptrs, RegressionInput{x.data(), ys->data(), n});
            for (int m = 0; m < 4; ++m) {
                alone[m]->fit(x.data(), ys->data(), n);
                SCOPED_TRACE(::testing::Message() << "n " << n << " model " << m);
                EXPECT_EQ(alone[m]->notAvailable(), together[m]->notAvailable());
                // Failures have to agree as well, down to the code.
                EXPECT_EQ(alone[m]->failureCode(), together[m]->failureCode());
                EXPECT_EQ(alone[m]->a(), together[m]->a());
                EXPECT_EQ(alone[m]->b(), together[m]->b());
                EXPECT_EQ(alone[m]->r(), together[m]->r());
            }
        }
    }
}

TEST(RegressionFit, LevelLinesAreExact)
{
    // A constant Y is a level line in every model: a = 0, r = 0 and b the
    // value itself, whether fitted alone or together (0.1 + 0.1 + 0.1 over 3
    // is not 0.1, and ln 5 summed and divided is not ln 5).
    const std::vector<double> x{1, 2, 3, 4.5, 7};
    // The outer levels strain the squares: 3e300 squared is past the largest double and 1e-300
    // squared becomes 0, so a plain sum of squares would give infinity or nothing.
    for (double level : {0.1, 5.0, 1e-300, 3e300}) {
        const std::vector<double> y(x.size(), level);
        auto alone = allModels(), together = allModels();
        std::vector<RegressionModel*> ptrs;
        for (auto& m : together)
            ptrs.push_back(m.get());
        RegressionModel::fitAll(ptrs, RegressionInput{x.data(), y.data(), 5});
        for (int m = 0; m < 4; ++m) {
            alone[m]->fit(x.data(), y.data(), 5);
            for (const RegressionModel* model : {alone[m].get(), together[m].get()}) {
                SCOPED_TRACE(::testing::Message() << "level " << level << " model " << m);
                ASSERT_TRUE(model->available());
                EXPECT_EQ(model->a(), 0.0);
                // Exact even for the exponential and power models, where taking the logarithm and
                // raising it again could miss the level by a bit.
                EXPECT_EQ(model->b(), level);
                EXPECT_EQ(model->r(), 0.0);
            }
        }
    }
    // X values that differ but whose logarithms are equal leave the lines in
    // ln x no slope to find: no fit, rather than a slope from rounding.
    std::vector<double> wide{1e300};
    // Four steps to the next double above 1e300. Neighbours there differ by about one part in
    // 1e16, while ln 1e300 is about 691 and far too coarse to show it.
    for (int i = 0; i < 4; ++i)
        wide.push_back(std::nextafter(wide.back(), 1e308));
    const std::vector<double> y{1, 2, 3, 4, 5};
    // The case rests on this: were the logarithms different, there would be a slope to find after
    // all.
    ASSERT_EQ(std::log(wide[0]), std::log(wide[4]));
    for (auto& model : allModels()) {
        model->fit(wide.data(), y.data(), 5);
        // Picks the two models that work on ln x; the others are not checked here.
        if (dynamic_cast<LogarithmicModel*>(model.get()) || dynamic_cast<PowerModel*>(model.get())) {
            EXPECT_TRUE(model->notAvailable());
            // Five pairs were given, but the code is the one for too few, not the one for equal x
            // values, since the x values do differ.
            EXPECT_EQ(model->failureCode(), RegressionModel::TooFewPairs);
        }
    }
}

TEST(RegressionFit, FittingTogetherMatchesFittingAloneOnALongList)
{
    // Mixed magnitudes, so that a sum in any other order shows in the bits.
    std::vector<double> x, y;
    // x mixes terms near 1e7 with ones near 1e-3, and y terms near 1e4 with ones near 1e-5. Adding
    // such numbers rounds differently in a different order. The values stay above 0, so no model
    // drops out.
    for (int i = 0; i < 3000; ++i) {
        x.push_back((i % 17 + 1) * (i % 3 == 0 ? 1e7 : 1e-3) + i * 0.37);
        y.push_back((i % 11 + 1) * (i % 5 == 0 ? 1e-5 : 1e4) + i / 7.0);
    }
    auto alone = allModels(), together = allModels();
    std::vector<RegressionModel*> ptrs;
    for (auto& m : together)
        ptrs.push_back(m.get());
    RegressionModel::fitAll(ptrs, RegressionInput{x.data(), y.data(), 3000});
    for (int m = 0; m < 4; ++m) {
        alone[m]->fit(x.data(), y.data(), 3000);
        SCOPED_TRACE(m);
        // Equal zeros from two failed fits would prove nothing, so the fit itself is asserted
        // first.
        ASSERT_TRUE(together[m]->available());
        EXPECT_EQ(alone[m]->a(), together[m]->a());
        EXPECT_EQ(alone[m]->b(), together[m]->b());
        EXPECT_EQ(alone[m]->r(), together[m]->r());
    }
}

// A model with chosen coefficients, fitted from two exact points.
template <class M> M fitted(std::vector<double> x, std::vector<double> y)
{
    M m;
    // The count comes from x, so y must be at least as long. Success is not checked, which lets
    // the failure tests below use this helper too.
    m.fit(x.data(), y.data(), static_cast<std::uint32_t>(x.size()));
    return m;
}

TEST(RegressionEvaluate, BothDirections)
{
    const double e = std::exp(1.0);
    auto lin = fitted<LinearModel>({1, 2}, {3, 5});                // y = 2x + 1
    EXPECT_DOUBLE_EQ(lin.evaluate(3), 7);
    // Solves y = a * x + b for x: (7 - 1) / 2 = 3.
    EXPECT_DOUBLE_EQ(lin.inverse(7), 3);
    auto flat = fitted<LinearModel>({1, 2}, {4, 4});
    // A level line has no single x for a given y, and the division by a = 0 is avoided by
    // answering 0.
    EXPECT_EQ(flat.inverse(123), 0);

    auto lg = fitted<LogarithmicModel>({1, e}, {1, 3});            // y = 2 ln x + 1
    EXPECT_NEAR(lg.evaluate(e * e), 5, 1e-12);
    EXPECT_NEAR(lg.inverse(5), e * e, 1e-12);
    // evaluate passes on the NaN of the logarithm, while inverse answers 0 where it has no
    // solution.
    EXPECT_TRUE(std::isnan(lg.evaluate(-1)));                      // outside the domain

    auto ex = fitted<ExponentialModel>({0, 1}, {2, 2 * e});        // y = 2 e^x
    EXPECT_NEAR(ex.evaluate(2), 2 * e * e, 1e-12);
    // ln(2e / 2) / 1 = 1.
    EXPECT_NEAR(ex.inverse(2 * e), 1, 1e-12);
    // 2 e^x stays above 0, so no x belongs to 0 or to a negative y; the answer is 0, not NaN or
    // infinity.
    EXPECT_EQ(ex.inverse(-3), 0);
    EXPECT_EQ(ex.inverse(0), 0);

    auto pw = fitted<PowerModel>({1, 2}, {3, 12});                 // y = 3 x^2
    EXPECT_NEAR(pw.evaluate(3), 27, 1e-12);
    EXPECT_NEAR(pw.inverse(27), 3, 1e-12);

    // A model that was never fitted behaves like a level line.
    LinearModel unfitted;                                          // a = 0
    EXPECT_EQ(unfitted.inverse(5), 0);
}

TEST(RegressionFormula, Texts)
{
    const NumberSettings settings;
    const double e = std::exp(1.0);
    // A negative b brings its own sign, so the text reads "-2" and not "+-2".
    EXPECT_EQ(fitted<LinearModel>({0, 2}, {-2, -1}).formulaText(settings), u"y=0.5*x-2");
    EXPECT_EQ(fitted<LinearModel>({1, 2}, {3, 5}).formulaText(settings), u"y=2*x+1");
    // The slope 1/3 is cut to four digits in the text, although the settings ask for 12.
    EXPECT_EQ(fitted<LinearModel>({0, 3}, {1, 2}).formulaText(settings), u"y=0.3333*x+1");
    EXPECT_EQ(fitted<LogarithmicModel>({1, e}, {1, 3}).formulaText(settings), u"y=2*log(x)+1");
    // A factor of 1 is written out, and here b comes last as a multiplier, not as an added term.
    EXPECT_EQ(fitted<ExponentialModel>({0, 1}, {2, 2 * e}).formulaText(settings), u"y=e^(1*x)*2");
    // The exponent stands in brackets, which keeps its minus sign readable: 3 / x becomes
    // x^(-1)*3.
    EXPECT_EQ(fitted<PowerModel>({1, 2}, {3, 1.5}).formulaText(settings), u"y=x^(-1)*3");
    // Without a fit the text says that the model is not available, in place of a formula with
    // zeros.
    EXPECT_EQ(LinearModel().formulaText(settings), u"不可用.");
    EXPECT_EQ(settings.precision, 12);
}

TEST(RegressionFailure, Messages)
{
    // A model that was never fitted already carries the failure for too few pairs, so it has a
    // message from the start.
    LinearModel tooFew;
    EXPECT_EQ(tooFew.failureMessage(), u"回归模型不可用. 无足够的数据. 必须有多于一对的数值.");
    // Two pairs would be enough, but both have x = 1, so this is the failure for equal x values.
    LinearModel equal = fitted<LinearModel>({1, 1}, {1, 2});
    EXPECT_EQ(equal.failureMessage(), u"回归模型不能在相同的 X 值条件下建立.");
    // The x values are fine here; the -2 in y has no logarithm and causes the third failure.
    PowerModel negative = fitted<PowerModel>({1, 2}, {1, -2});
    EXPECT_EQ(negative.failureMessage(), u"所选定的类型的回归模型不能使用负的数据建立.");
}

} // namespace
} // namespace tb
