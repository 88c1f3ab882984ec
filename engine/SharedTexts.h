#pragma once
// The shared read-out text buffers: written by the engines and mode objects,
// read by the display panels. One instance, owned by the application.
#include <array>
#include <string>

namespace tb {

struct SharedTexts {
    static constexpr std::size_t kFieldTextCapacity = 50; // characters with terminator
    static constexpr std::size_t kRateTextCapacity = 20;

    std::array<std::u16string, 5> fieldText;
    std::u16string resultText, resultText2, resultText3;
    std::array<std::u16string, 3> stackText; // Y, Z, T
    std::u16string rateText;
};

// Stores text into a buffer of the given capacity (terminator included), cutting it.
inline void setBufferText(std::u16string& buffer, std::u16string_view text,
                          std::size_t capacity = SharedTexts::kFieldTextCapacity)
{
    buffer.assign(text.substr(0, capacity ? capacity - 1 : 0));
}

} // namespace tb
