#pragma once
// Mode object of the currency converter (Mode::Currency): field 0 the commission in
// percent, field 1 the amount; the rate comes from the currency table.
#include "modes/ConverterMode.h"

namespace tb {

class CurrencyTable;

class CurrencyConverterMode : public ConverterMode {
public:
    static constexpr std::uint8_t kRecordTag = 0xDF;
    static constexpr std::size_t kRecordSize = 17;
    static constexpr double kDefaultAmount = 100;

    CurrencyConverterMode(SharedTexts& texts, const NumberSettings& settings)
        : ConverterMode(texts, settings) {}

    void setInput(std::int32_t fieldIndex, double value) override;
    double getInput(std::int32_t fieldIndex) override;
    void recalculate() override;
    void writeResultText() override;

    void setRate(double rate);

    // The converter screen's events: each changes the table's selection and
    // takes the new rate. A choice of the position already selected changes
    // nothing.
    void useTable(const CurrencyTable& table);
    void chooseFrom(CurrencyTable& table, int position);
    void chooseTo(CurrencyTable& table, int position);
    void swapCurrencies(CurrencyTable& table);

    void saveState(ByteWriter& out) const;
    void loadState(ByteReader& in);

    double amount() const { return amount_; }
    double commission() const { return commission_; } // a fraction
    double rate() const { return rate_; }
    double result() const { return result_; }
    bool error() const { return error_; }

private:
    double result_ = 0;
    double amount_ = kDefaultAmount;
    double rate_ = 0;
    double commission_ = 0;
    bool error_ = false;
};

} // namespace tb
