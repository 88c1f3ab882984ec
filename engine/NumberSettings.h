#pragma once
// The process-wide number settings that steer every DisplayNumber: base, word
// size, display format, precision, display length, entry limits, separators.
// One instance, owned by the application and handed down by reference; every
// DisplayNumber holds a pointer to the instance it works under.
#include <cstdint>

#include "engine/Mode.h"

namespace tb {

struct NumberSettings {
    enum Base : int { Decimal = 0, Hexadecimal = 1, Octal = 2, Binary = 3 };
    enum Format : int { Float = 0, Sci = 1, Eng = 2, Fixed = 3 };
    enum WordSize : int { DoubleWord = 0, Word = 1, Byte = 2 };

    // Inputs of recompute(): the user's choices and where the numbers are used.
    Mode mode = Mode::Simple;
    Logic logic = Logic::Algebraic;
    bool showStack = false;     // RPN stack panels shown
    int userDisplayFormat = Float;
    int userPrecision = 12;

    // Derived and effective values (read by DisplayNumber).
    int base = Decimal;
    std::int8_t radix = 10;
    int highestDigitKey = 14;
    std::int8_t groupSize = 3;
    int wordSize = DoubleWord;
    std::uint64_t wordMask = 0;      // 0 in the decimal base
    int displayLength = 15;          // L
    int maxDigits = 14;
    int maxDecimals = 14;
    int displayFormat = Float;
    int precision = 12;              // P, 0..12
    char16_t decimalSeparator = u'.';
    char16_t groupSeparator = u',';
    bool grouping = true;
    int negativeMoneyStyle = 0;      // 0 -x, 1 x-, 2 (x)

    bool isDecimal() const { return base == Decimal; }
    bool isIntegerBase() const { return base != Decimal; }

    // Recomputes radix, highest digit key, group size, word mask, display
    // length, entry limits, display format and precision from base, word size
    // and the inputs above.
    void recompute();

    // Word mask of a word size (0 for an unknown size).
    static std::uint64_t maskForWordSize(int wordSize);
};

} // namespace tb
