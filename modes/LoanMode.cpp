/*
 * Works out a loan's monthly payment, tax and insurance included, from five inputs and shows it as
 * text. setInput, setDefaults and loadState only store values; recalculate must follow to check
 * them, compute the payment and write the result. Invalid inputs and a payment that cannot be
 * represented both show the error text.
 */
#include "modes/LoanMode.h"

#include <cmath>
#include <cstdint>

namespace tb {

void LoanMode::setInput(std::int32_t fieldIndex, double value)
{
    switch (fieldIndex) {
    case 0: amount_ = value; break;
    case 1: term_ = value; break;
    // Taken as percent a year and kept as a fraction a month: a stored 0.005 reads back as 6.
    case 2: monthlyRate_ = value * kPercentToMonthly; break;
    case 3: annualTax_ = value; break;
    case 4: annualInsurance_ = value; break;
    default: break;
    }
}

double LoanMode::getInput(std::int32_t fieldIndex)
{
    switch (fieldIndex) {
    case 0: return amount_;
    case 1: return term_;
    case 2: return monthlyRate_ * 1200;
    case 3: return annualTax_;
    case 4: return annualInsurance_;
    default: return 0;
    }
}

// 12.3456 becomes 12345 thousandths, then 12350 and 12.35; digits past the third decimal are cut
// off, so 12.3449 gives 12.34. On false, payment is unchanged.
bool LoanMode::roundToCents(double p, double& payment)
{
    const double thousandths = p * 1000;
    // Beyond this the conversion to a 64-bit count has no defined value.
    constexpr double kLimit = 9.2e18;
    if (!std::isfinite(thousandths) || thousandths >= kLimit || thousandths <= -kLimit)
        return false;
    std::int64_t m = static_cast<std::int64_t>(thousandths);
    const std::int64_t d = m % 10;
    if (d > 4)
        m += 10 - d;
    const std::int64_t cents = m / 10;
    payment = static_cast<double>(cents) * 0.01;
    return true;
}

void LoanMode::recalculate()
{
    const double r = monthlyRate_;
    const double n = term_;
    error_ = !(!(amount_ < 0) && n >= 0 && r >= 0 && r < kOneTwelfth && annualTax_ >= 0 &&
               annualInsurance_ >= 0);
    noPayment_ = false;
    if (!error_) {
        // At 0.005 over 360 months g is about 5.0226 and f about 0.0059955, so 100000 costs 599.55
        // a month.
        const double g = std::pow(1 + r, n) - 1;
        // Without interest (or with one too small to show in 1 + r) the annuity
        // factor is its limit 1 / n; a term of 0 leaves no payment at all.
        const double f = g != 0 ? r / g + r : 1 / n;
        const double p = f * amount_ + (annualTax_ + annualInsurance_) * kOneTwelfth;
        // A term of 0 makes f infinite, which roundToCents refuses.
        noPayment_ = !roundToCents(p, payment_);
    }
    writeResultText();
}

void LoanMode::writeResultText()
{
    put(texts().resultText,
        error_ || noPayment_ ? std::u16string(kErrorText) : formatMoneyText(payment_));
}

void LoanMode::setDefaults()
{
    amount_ = kDefaultAmount;
    term_ = kDefaultTerm;
    monthlyRate_ = kDefaultMonthlyRate;
    annualTax_ = 0;
    annualInsurance_ = 0;
}

void LoanMode::saveState(ByteWriter& out) const
{
    const double values[] = {amount_, term_, monthlyRate_, annualTax_, annualInsurance_};
    writeModeRecord(out, kRecordTag, values);
}

// The values must be taken in saveState's order.
void LoanMode::loadState(ByteReader& in)
{
    double values[5];
    if (readModeRecord(in, kRecordTag, values)) {
        amount_ = values[0];
        term_ = values[1];
        monthlyRate_ = values[2];
        annualTax_ = values[3];
        annualInsurance_ = values[4];
    } else {
        setDefaults();
    }
}

} // namespace tb
