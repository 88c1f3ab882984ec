/*
 * Checks a loan calculator that turns amount, term, interest, tax and insurance into one monthly
 * payment, shown as text. Setting a field only stores it; recalculate() then does the work and
 * writes the shared read-out text, and enter() does both. Rounding to cents is tested on its own,
 * without a mode object.
 */
#include "modes/LoanMode.h"

#include "engine/NumberSettings.h"
#include "tests/modes/ModeFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace tb {
namespace {

// Fields: 0 amount, 1 term in months, 2 yearly interest in percent, 3 tax, 4 insurance.
struct LoanFixture : test::ModeFixture<LoanMode, Mode::Mortgage> {
    // As the engine set does after a field changes.
    void enter(int field, double v)
    {
        mode.setInput(field, v);
        mode.recalculate();
    }
};

TEST_F(LoanFixture, DefaultPayment)
{
    mode.recalculate();
    EXPECT_EQ(mode.payment(), 8791.59);
    EXPECT_EQ(texts.resultText, u"8,791.59");
    EXPECT_DOUBLE_EQ(mode.getInput(2), 10);
}

TEST_F(LoanFixture, TaxAndInsuranceAreSpreadOverTheMonths)
{
    enter(0, 0);
    enter(3, 1200);
    // With the amount at 0 only the charges remain: 1200 / 12 = 100, then 600 / 12 = 50 more.
    EXPECT_EQ(texts.resultText, u"100.00");
    enter(4, 600);
    EXPECT_EQ(texts.resultText, u"150.00");
}

TEST_F(LoanFixture, SetInputAloneDoesNotRecalculate)
{
    mode.recalculate();
    mode.setInput(0, 50000);
    EXPECT_EQ(texts.resultText, u"8,791.59");
    mode.setInput(7, 1); // not a field
    EXPECT_EQ(mode.getInput(7), 0);
}

TEST_F(LoanFixture, InvalidInputsShowError)
{
    struct Case {
        int field;
        double value;
        bool error;
    };
    const Case cases[] = {
        {2, 100, true}, {2, 150, true}, {2, 99.99, false}, {0, -1, true},
        {1, -12, true}, {3, -0.01, true}, {4, -5, true},
    };
    for (const auto& c : cases) {
        // A new object per case starts from the defaults, so one bad field cannot spoil the next
        // case.
        LoanMode m(texts, settings);
        m.setInput(c.field, c.value);
        m.recalculate();
        EXPECT_EQ(m.error(), c.error) << "field " << c.field << " = " << c.value;
        EXPECT_EQ(texts.resultText == u"-error-", c.error) << "field " << c.field << " = " << c.value;
        // The inputs are kept as typed.
        EXPECT_NEAR(m.getInput(c.field), c.value, 1e-9);
    }
}

TEST_F(LoanFixture, ErrorClearsWithTheNextValidInput)
{
    enter(2, 100);
    EXPECT_EQ(texts.resultText, u"-error-");
    enter(2, 10);
    EXPECT_EQ(texts.resultText, u"8,791.59");
}

TEST(LoanRounding, OnlyTheThousandthsDecide)
{
    struct Case {
        double p, payment;
    };
    const Case cases[] = {
        {12.345, 12.35}, {12.3449, 12.34}, {12.3459, 12.35}, {12.3441, 12.34},
        {8791.5887, 8791.59}, {0.004, 0}, {0.005, 0.01}, {-12.345, -12.34},
    };
    for (const auto& c : cases) {
        // Starts at -1, which no case expects, so a result that was not written cannot pass for
        // the 0 of 0.004.
        double payment = -1;
        ASSERT_TRUE(LoanMode::roundToCents(c.p, payment)) << c.p;
        EXPECT_DOUBLE_EQ(payment, c.payment) << c.p;
    }
    double payment = 0;
    EXPECT_FALSE(LoanMode::roundToCents(1e300, payment));
    EXPECT_FALSE(LoanMode::roundToCents(std::numeric_limits<double>::infinity(), payment));
    EXPECT_FALSE(LoanMode::roundToCents(std::numeric_limits<double>::quiet_NaN(), payment));
}

TEST_F(LoanFixture, ZeroInterestPaysTheAmountOverTheTerm)
{
    // The usual annuity formula would divide 0 by 0 here, so the payment is 100000 / 12 = 8333.33.
    enter(2, 0);
    EXPECT_FALSE(mode.error());
    EXPECT_EQ(texts.resultText, u"8,333.33");
    enter(3, 1200);
    EXPECT_EQ(texts.resultText, u"8,433.33");
}

TEST_F(LoanFixture, ZeroTermHasNoPayment)
{
    enter(1, 0);
    // A term of 0 is a valid input, so error() stays false, but the text reports that no payment
    // can be worked out.
    EXPECT_FALSE(mode.error());
    EXPECT_EQ(texts.resultText, u"-error-");
    enter(2, 0); // and without interest too
    EXPECT_EQ(texts.resultText, u"-error-");
    enter(1, 24);
    EXPECT_EQ(texts.resultText, u"4,166.67");
}

} // namespace
} // namespace tb
