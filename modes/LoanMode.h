#pragma once
// Mode object of the mortgage calculator (Mode::Mortgage): the monthly payment of an
// annuity loan with annual tax and insurance spread over the months.
#include "modes/ConverterMode.h"

namespace tb {

class LoanMode : public ConverterMode {
public:
    static constexpr std::uint8_t kRecordTag = 0xE0;
    static constexpr std::size_t kRecordSize = 41;
    static constexpr double kPercentToMonthly = 0.0008333333333333334; // 1 / 1200
    static constexpr double kOneTwelfth = 0.08333333333333333;

    static constexpr double kDefaultAmount = 100000;
    static constexpr double kDefaultTerm = 12;
    static constexpr double kDefaultMonthlyRate = 1.0 / 120; // 10 % a year

    LoanMode(SharedTexts& texts, const NumberSettings& settings)
        : ConverterMode(texts, settings) {}

    // Fields: 0 amount, 1 term (payments), 2 annual rate in percent, 3 annual
    // tax, 4 annual insurance. Does not recalculate: the engine set does next.
    void setInput(std::int32_t fieldIndex, double value) override;
    double getInput(std::int32_t fieldIndex) override;
    void recalculate() override;
    void writeResultText() override;

    void saveState(ByteWriter& out) const;
    void loadState(ByteReader& in);

    // p rounded to cents from its thousandths, half up (a negative value is
    // truncated). False when p is not finite or too large to count in
    // thousandths.
    static bool roundToCents(double p, double& payment);

    double amount() const { return amount_; }
    double term() const { return term_; }
    double monthlyRate() const { return monthlyRate_; }
    double annualTax() const { return annualTax_; }
    double annualInsurance() const { return annualInsurance_; }
    double payment() const { return payment_; }
    bool error() const { return error_; }
    // True when the inputs were valid but gave no payment (a term of 0).
    bool noPayment() const { return noPayment_; }

private:
    void setDefaults();

    double amount_ = kDefaultAmount;
    double term_ = kDefaultTerm;
    double monthlyRate_ = kDefaultMonthlyRate;
    double annualTax_ = 0;
    double annualInsurance_ = 0;
    double payment_ = 0;
    bool error_ = false;
    bool noPayment_ = false;
};

} // namespace tb
