#pragma once
// Reads a number from a text (paste, editing dialogs): decimal with sign,
// fraction and exponent, or an unsigned hexadecimal, octal or binary whole
// number. Group separators are ignored; the separators are taken from the
// settings at construction.
#include "engine/NumberSettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tb {

// The double nearest to mantissa x 10^scale (infinity or 0 beyond the range).
// The one decimal-to-double conversion: texts read by NumberParser and
// numbers typed into a DisplayNumber both end here.
double decimalToDouble(std::uint64_t mantissa, std::int32_t scale);

class NumberParser {
public:
    static constexpr int kTextCapacity = 100;
    static constexpr int kDigitsCapacity = 31;

    explicit NumberParser(const NumberSettings& settings);
    NumberParser(char16_t decimalSeparator, char16_t groupSeparator);

    // True when the whole text is a number of that kind; a text of more than
    // kTextCapacity characters (group separators aside) is none. A failed
    // parse keeps the previous value.
    bool parseDecimal(std::u16string_view text);
    bool parseHexadecimal(std::u16string_view text);
    bool parseOctal(std::u16string_view text);
    bool parseBinary(std::u16string_view text);
    // The entry of a number base (0 decimal, 1 hexadecimal, 2 octal, 3 binary).
    bool parse(std::u16string_view text, int base);

    // The value of the last successful parse: the double nearest to the
    // digits read, with the sign.
    double parsedValue() const;

private:
    struct Result {
        std::int8_t sign = 1;
        std::uint64_t mantissa = 0; // the other bases may fill all 64 bits
        std::int32_t scale = 0;
    };
    bool run(std::u16string_view text, std::int64_t radix, bool allowSign, bool allowFraction,
             bool allowExponent, bool upperCase);

    char16_t decimalSeparator_;
    char16_t groupSeparator_;
    Result result_;
};

// What an edit for a plain decimal may hold while typing: at most `maxLength`
// characters, digits and, when allowed, one decimal separator that does not
// come first.
bool decimalEntryAllowed(std::u16string_view text, std::size_t maxLength, char16_t decimalSeparator,
                         bool separatorAllowed);

} // namespace tb
