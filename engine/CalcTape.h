#pragma once
// The record of one engine's calculations: numbers, operation keys and the
// marks where a calculation ended. Memory only; never saved.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/KeyCode.h"

namespace tb {

class DisplayNumber;
struct NumberSettings;

struct TapeEntry {
    enum Kind : std::int8_t { Number = 0, Operation = 1, EndMark = 2 };
    std::int8_t kind = Number;
    double value = 0;        // Number
    KeyCode keyCode = 0;     // Operation
};

struct TapeLine {
    enum Kind : std::int8_t { Value = 0, Header = 1, Placeholder = 2 };
    std::int8_t kind = Value;
    std::u16string text;          // number, dashes, header or placeholder
    std::u16string operatorText;  // tapeText of an operation (value lines)
};

using TapeLineList = std::vector<TapeLine>;

class CalcTape {
public:
    static constexpr std::size_t kLineTextCapacity = 100;

    // Records toDouble of the value (callers pass normalised values); a repeat
    // of the last number is not recorded twice.
    void addNumber(const DisplayNumber& value);
    void addNumber(double value);
    // Consecutive operations collapse into the last, except around parentheses
    // and the RPN stack moves.
    void addOperation(KeyCode key);
    void addEndMark();
    void clear();

    // Appends this tape's lines (a header when the label is not empty), the
    // numbers formatted under the given settings as they are now.
    void buildLines(TapeLineList& lines, std::u16string_view label,
                    const NumberSettings& settings) const;

    bool empty() const { return entries_.empty(); }
    const std::vector<TapeEntry>& entries() const { return entries_; }

private:
    std::vector<TapeEntry> entries_;
};

} // namespace tb
