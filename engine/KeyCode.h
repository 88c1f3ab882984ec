#pragma once
// Key codes: the one input of every engine. On-screen keys, hardware characters
// and menu commands all arrive as these integers; the tape records them too.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/Mode.h"

namespace tb {

using KeyCode = std::int32_t;

namespace Key {
enum : KeyCode {
    None = 0,
    Clear = 1,
    ClearEntry = 2,
    Backspace = 3,
    ClearX = 4,
    Digit0 = 5, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    DigitA = 15, DigitB, DigitC, DigitD, DigitE, DigitF,
    MemoryRecall = 21,
    MemoryClear = 22,
    MemoryAdd = 23,
    MemoryStore = 24,
    ChangeSign = 25,
    Add = 26,
    Subtract = 27,
    Multiply = 28,
    Divide = 29,
    SquareRoot = 30,
    Percent = 31,
    Reciprocal = 32,
    Equals = 33,
    DecimalPoint = 34,
    OpenParen = 35,
    CloseParen = 36,
    Exponent = 37,
    And = 38,
    Or = 39,
    Xor = 40,
    Not = 41,
    Mod = 42,
    Factorial = 43,
    Square = 49,
    Power = 50,
    Root = 51,
    Log10 = 52,
    PowerOf10 = 53,
    LogE = 54,
    PowerOfE = 55,
    IntegerPart = 56,
    FractionPart = 57,
    ShiftLeft = 58,
    ShiftRight = 59,
    Sin = 60,
    Cos = 61,
    Tan = 62,
    ArcSin = 64,
    ArcCos = 65,
    ArcTan = 66,
    Sinh = 69,
    Cosh = 70,
    Tanh = 71,
    ArcSinh = 72,
    ArcCosh = 73,
    ArcTanh = 74,
    AngleDeg = 75,
    AngleRad = 76,
    AngleGrad = 77,
    ToDeg = 78,
    ToRad = 79,
    ToGrad = 80,
    WordDouble = 81,
    WordSingle = 82,
    WordByte = 83,
    Enter = 84,
    SwapXY = 85,
    RollDown = 86,
    TaxPlus = 88,
    TaxMinus = 89,
    SetTaxRate = 90,
    DegreesToDms = 93,
    Permutations = 94,
    Combinations = 95,
    Random = 96,
};
} // namespace Key

// Keypad codes that open windows or change the mode's lists: the window and
// the application state take them, the engines ignore them.
namespace WindowKey {
enum : KeyCode {
    Constants = 63, // the constants library
    Swap = 87,      // exchanges the units or currencies
    DataPage = 106, // the statistics data page
};
} // namespace WindowKey

// Codes 97..129 belong to the statistics keypad; engines ignore them.
inline constexpr KeyCode kFirstStatisticsKey = 97;
inline constexpr KeyCode kLastStatisticsKey = 129;
inline constexpr KeyCode kLastEngineKey = 96;

// Which codes are binary operators or unary functions: isBinaryOperatorKey and
// isUnaryFunctionKey in engine/NumberFunctions.h.

// Priority of a binary operator in algebraic logic, before the parenthesis level.
int algebraicLevel(KeyCode code);

// The text a code leaves on the calculation tape; empty for codes without one.
std::u16string_view tapeText(KeyCode code);
// Same, written into a tape field (replaces its contents).
void tapeText(KeyCode code, std::u16string& destination);

// A hardware character as a key code for the given mode and logic; 0 when dropped.
KeyCode charToKey(char16_t character, Mode mode, Logic logic);

// The enumerator names, for scripts and the driver.
struct KeyName {
    std::string_view name;
    KeyCode code;
};
std::span<const KeyName> keyNames();
// Case-insensitive lookup of an enumerator name; 0 when unknown.
KeyCode keyCodeFromName(std::string_view name);
// The enumerator name of a code; empty when the code has none.
std::string_view keyName(KeyCode code);

} // namespace tb
