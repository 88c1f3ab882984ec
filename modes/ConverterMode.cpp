#include "modes/ConverterMode.h"

#include "engine/DisplayNumber.h"

#include <cmath>

namespace tb {

std::u16string ConverterMode::formatResultText(double value) const
{
    DisplayNumber number(settings_);
    number.setDouble(value);
    return number.formatResult();
}

std::u16string ConverterMode::formatMoneyText(double value) const
{
    // Money texts have no error state of their own; "inf" or "nan" digits
    // would read as a number.
    if (!std::isfinite(value))
        return std::u16string(kErrorText);
    DisplayNumber number(settings_);
    number.setDouble(value);
    std::u16string text = number.formatMoney();
    // A cut money text would read as a different amount.
    if (text.size() >= SharedTexts::kFieldTextCapacity)
        return std::u16string(kErrorText);
    return text;
}

void writeModeRecord(ByteWriter& out, std::uint8_t tag, std::span<const double> values)
{
    out.u8(tag);
    for (double v : values)
        out.f64(v);
}

bool readModeRecord(ByteReader& in, std::uint8_t tag, std::span<double> values)
{
    std::uint8_t found = 0;
    if (!in.peek(found) || found != tag || in.remaining() < 1 + 8 * values.size())
        return false;
    in.u8(found);
    for (double& v : values)
        in.f64(v);
    return true;
}

} // namespace tb
