#pragma once
// Common base of the mode objects of the converter and finance modes (3 to 6).
// The input fields are engines of the engine set; a mode object only receives
// their values, computes, and writes its results into the shared result texts.
#include "engine/ByteStream.h"
#include "engine/FieldListener.h"
#include "engine/SharedTexts.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tb {

struct NumberSettings;

class ConverterMode : public FieldListener {
public:
    static constexpr std::u16string_view kErrorText = u"-error-";

    ConverterMode(const ConverterMode&) = delete;
    ConverterMode& operator=(const ConverterMode&) = delete;
    ~ConverterMode() override = default;

protected:
    ConverterMode(SharedTexts& texts, const NumberSettings& settings)
        : texts_(texts), settings_(settings) {}

    SharedTexts& texts() { return texts_; }
    const NumberSettings& numberSettings() const { return settings_; }

    // The value in the display format and precision in force (unit converter).
    std::u16string formatResultText(double value) const;
    // Two decimals with grouping and the negative-money style. A value that is
    // not finite, or too long for a result text, reads "-error-".
    std::u16string formatMoneyText(double value) const;

    static void put(std::u16string& buffer, std::u16string_view text) { setBufferText(buffer, text); }

private:
    SharedTexts& texts_;
    const NumberSettings& settings_;
};

// A mode record of "set.dat": one tag byte followed by little-endian doubles.
void writeModeRecord(ByteWriter& out, std::uint8_t tag, std::span<const double> values);

// Reads a record with the given tag into `values` and advances past it. When
// the tag differs, or the record is cut short, nothing is read, `values` is left
// alone and the position stays where it was, so the next record is looked for
// at the same place.
bool readModeRecord(ByteReader& in, std::uint8_t tag, std::span<double> values);

} // namespace tb
