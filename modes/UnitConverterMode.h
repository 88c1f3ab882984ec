#pragma once
// Mode object of the unit converter (Mode::Units): one input field, converted either
// by a plain factor or, in the temperature category, through kelvin.
#include "modes/ConverterMode.h"

namespace tb {

class UnitConverterMode : public ConverterMode {
public:
    static constexpr std::uint8_t kRecordTag = 0xDE;
    static constexpr std::size_t kRecordSize = 9;

    // Indices of the temperature category's units, in table order.
    enum TemperatureUnit : std::int32_t { Celsius = 0, Fahrenheit = 1, Rankine = 2, Reaumur = 3, Kelvin = 4 };

    UnitConverterMode(SharedTexts& texts, const NumberSettings& settings)
        : ConverterMode(texts, settings) {}

    void setInput(std::int32_t fieldIndex, double value) override;
    double getInput(std::int32_t fieldIndex) override;
    void recalculate() override;
    void writeResultText() override;

    void setFactor(double factor);
    void setTemperatureUnits(std::int32_t from, std::int32_t to);

    void saveState(ByteWriter& out) const;
    void loadState(ByteReader& in);

    // v in the from unit, converted to the to unit through kelvin.
    static double convertTemperature(double v, std::int32_t from, std::int32_t to);

    double value() const { return value_; }
    double result() const { return result_; }
    double factor() const { return factor_; }
    bool temperatureMode() const { return temperatureMode_; }
    std::int32_t fromTemperatureUnit() const { return fromTemperatureUnit_; }
    std::int32_t toTemperatureUnit() const { return toTemperatureUnit_; }

private:
    double value_ = 0;
    double result_ = 0;
    double factor_ = 0;
    bool temperatureMode_ = false;
    std::int32_t fromTemperatureUnit_ = 0;
    std::int32_t toTemperatureUnit_ = 0;
};

} // namespace tb
