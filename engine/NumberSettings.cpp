/*
 * Turns the base, word size, mode and user choices into the limits that number entry and display
 * work from. recompute() overwrites the derived fields in place, so it has to run again after an
 * input changes.
 */
#include "engine/NumberSettings.h"

namespace tb {

std::uint64_t NumberSettings::maskForWordSize(int size)
{
    switch (size) {
    case DoubleWord: return 0xFFFFFFFFull;
    case Word: return 0xFFFFull;
    case Byte: return 0xFFull;
    default: return 0;
    }
}

void NumberSettings::recompute()
{
    // Each highest digit key is the radix plus 4, so octal gives 8 + 4 = 12.
    switch (base) {
    case Hexadecimal: radix = 16; highestDigitKey = 20; groupSize = 4; break;
    case Octal: radix = 8; highestDigitKey = 12; groupSize = 3; break;
    case Binary: radix = 2; highestDigitKey = 6; groupSize = 4; break;
    default: radix = 10; highestDigitKey = 14; groupSize = 3; break;
    }
    // Set afresh on each call, as an earlier one may have left 10 or 12 here.
    displayLength = 15;

    const bool calculatorMode = isCalculatorMode(mode);
    // An integer base leaves maxDigits and maxDecimals at their previous values.
    if (base != Decimal) {
        // An unknown word size keeps the mask in force.
        if (std::uint64_t mask = maskForWordSize(wordSize))
            wordMask = mask;
    } else {
        wordMask = 0;
        if (calculatorMode && logic == Logic::Rpn && showStack) {
            // The stack panels leave room for ten characters.
            maxDigits = 10;
            maxDecimals = 8;
            displayLength = 10;
        } else if (isMoneyMode(mode)) {
            maxDigits = 10;
            maxDecimals = 2;
            displayLength = 12;
        } else {
            maxDigits = 14;
            maxDecimals = 14;
        }
    }

    // userDisplayFormat itself stays untouched, so the user's format returns with the next
    // calculator mode.
    displayFormat = calculatorMode ? userDisplayFormat : Float;
    if (mode == Mode::Currency)
        precision = 10;
    else if (mode == Mode::Mortgage || mode == Mode::Tip)
        precision = 2;
    else
        precision = userPrecision;
}

} // namespace tb
