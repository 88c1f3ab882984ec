/*
 * Computes the amount left after commission in the target currency and writes it to the shared
 * result text. Inputs, rate changes and table selections all end in recalculate(), which refreshes
 * the error flag, the result and the text together. The currency table owns the selection; this
 * object keeps just a copy of its rate.
 */
#include "modes/CurrencyConverterMode.h"

#include "modes/CurrencyTable.h"

namespace tb {

void CurrencyConverterMode::setInput(std::int32_t fieldIndex, double value)
{
    // Percent becomes a fraction here: 2.5 is kept as 0.025.
    if (fieldIndex == 0)
        commission_ = value * 0.01;
    else if (fieldIndex == 1)
        amount_ = value;
    recalculate();
}

double CurrencyConverterMode::getInput(std::int32_t fieldIndex)
{
    if (fieldIndex == 0)
        return commission_ * 100;
    if (fieldIndex == 1)
        return amount_;
    return 0;
}

void CurrencyConverterMode::setRate(double rate)
{
    rate_ = rate;
    recalculate();
}

void CurrencyConverterMode::recalculate()
{
    // The negated test also catches NaN. On error result_ keeps its previous value; with
    // commission 0.02, rate 0.5 and amount 100 it becomes 49.
    error_ = !(commission_ >= 0 && commission_ <= 1);
    if (!error_)
        result_ = ((1 - commission_) * rate_) * amount_;
    writeResultText();
}

void CurrencyConverterMode::writeResultText()
{
    put(texts().resultText, error_ ? std::u16string(kErrorText) : formatMoneyText(result_));
}

void CurrencyConverterMode::useTable(const CurrencyTable& table)
{
    setRate(table.rate());
}

void CurrencyConverterMode::chooseFrom(CurrencyTable& table, int position)
{
    if (position == table.fromPosition())
        return;
    table.setFrom(position);
    setRate(table.rate());
}

void CurrencyConverterMode::chooseTo(CurrencyTable& table, int position)
{
    if (position == table.toPosition())
        return;
    table.setTo(position);
    setRate(table.rate());
}

void CurrencyConverterMode::swapCurrencies(CurrencyTable& table)
{
    table.swap();
    setRate(table.rate());
}

void CurrencyConverterMode::saveState(ByteWriter& out) const
{
    const double values[] = {amount_, commission_};
    writeModeRecord(out, kRecordTag, values);
}

void CurrencyConverterMode::loadState(ByteReader& in)
{
    // readModeRecord() leaves these defaults alone when no record is found. The result is not
    // recomputed here, so it is out of date until the next recalculate().
    double values[] = {kDefaultAmount, 0};
    readModeRecord(in, kRecordTag, values);
    amount_ = values[0];
    commission_ = values[1];
}

} // namespace tb
