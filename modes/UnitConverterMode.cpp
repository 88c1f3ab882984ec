/*
 * Converts one input value and writes the result text, either by multiplying with a factor or by
 * going through kelvin. setFactor() and setTemperatureUnits() each switch to their own way of
 * converting, so the last one called decides which is used. Both, like setInput(), recalculate at
 * once.
 */
#include "modes/UnitConverterMode.h"

namespace tb {

namespace {
constexpr double kFiveNinths = 0.5555555555555556;
constexpr double kZeroCelsius = 273.15;
} // namespace

void UnitConverterMode::setInput(std::int32_t fieldIndex, double value)
{
    if (fieldIndex == 0)
        value_ = value;
    recalculate();
}

double UnitConverterMode::getInput(std::int32_t fieldIndex)
{
    return fieldIndex == 0 ? value_ : 0;
}

void UnitConverterMode::recalculate()
{
    result_ = temperatureMode_ ? convertTemperature(value_, fromTemperatureUnit_, toTemperatureUnit_)
                               : factor_ * value_;
    writeResultText();
}

void UnitConverterMode::writeResultText()
{
    put(texts().resultText, formatResultText(result_));
}

void UnitConverterMode::setFactor(double factor)
{
    temperatureMode_ = false;
    factor_ = factor;
    recalculate();
}

void UnitConverterMode::setTemperatureUnits(std::int32_t from, std::int32_t to)
{
    temperatureMode_ = true;
    fromTemperatureUnit_ = from;
    toTemperatureUnit_ = to;
    recalculate();
}

// The first switch brings v to kelvin and the second takes it from there, so a new unit needs a
// case in both. 212 Fahrenheit is 180 * 5/9 + 273.15 = 373.15 K, which gives 80 in Reaumur. An
// index without a case counts as kelvin.
double UnitConverterMode::convertTemperature(double v, std::int32_t from, std::int32_t to)
{
    // The order of operations is kept so that results match to the last bit.
    double k;
    switch (from) {
    case Celsius: k = v + kZeroCelsius; break;
    case Fahrenheit: k = (v - 32) * kFiveNinths + kZeroCelsius; break;
    case Rankine: k = v * kFiveNinths; break;
    case Reaumur: k = v * 1.25 + kZeroCelsius; break;
    default: k = v; break; // kelvin
    }
    switch (to) {
    case Celsius: return k - kZeroCelsius;
    case Fahrenheit: return (k - kZeroCelsius) * 1.8 + 32;
    case Rankine: return k * 1.8;
    case Reaumur: return (k - kZeroCelsius) * 0.8;
    default: return k; // kelvin
    }
}

void UnitConverterMode::saveState(ByteWriter& out) const
{
    const double values[] = {value_};
    writeModeRecord(out, kRecordTag, values);
}

void UnitConverterMode::loadState(ByteReader& in)
{
    double values[] = {0};
    readModeRecord(in, kRecordTag, values);
    // The result stays old until recalculate() runs.
    value_ = values[0];
}

} // namespace tb
