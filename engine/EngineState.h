#pragma once
// State shared by every engine of the process. One object, owned by the
// application and handed to each engine by reference.
#include <array>
#include <cstdint>
#include <string>

namespace tb {

struct EngineState {
    static constexpr std::size_t kRateTextCapacity = 20; // characters with terminator

    explicit EngineState(std::u16string& rateTextBuffer) : rateText(rateTextBuffer) {}
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    std::int8_t openParenCount = 0; // close parenthesis works only while above 0
    int angleUnit = 0;              // 0 degrees, 1 radians, 2 grads
    int targetAngleUnit = 0;        // of the conversion keys ToDeg..ToGrad
    // The word size is NumberSettings::wordSize: one place for it.
    double storedTaxRate = 0;       // 0..100, saved with the settings
    int adaptedBase = 0;            // the base the engines last adapted their values to
    std::u16string& rateText;       // "rate= ...%" read-out

    // factor[from * 3 + to] converting between angle units.
    static constexpr std::array<double, 9> angleFactor = {
        1.0, 0.017453292519943295, 1.1111111111111112,
        57.29577951308232, 1.0, 63.66197723675813,
        0.9, 0.015707963267948967, 1.0,
    };
    static double angleFactorFor(int from, int to)
    {
        if (from < 0 || from > 2 || to < 0 || to > 2)
            return 1.0;
        return angleFactor[static_cast<std::size_t>(from) * 3 + static_cast<std::size_t>(to)];
    }
};

} // namespace tb
