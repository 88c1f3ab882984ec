/*
 * Keeps a running list of numbers, operation keys and end marks, and lays it out as text lines on
 * request. The recording functions compare a new item with the last entry alone, so the order of
 * calls decides what is dropped or replaced. buildLines reads the list without changing it.
 */
#include "engine/CalcTape.h"

#include "engine/DisplayNumber.h"
#include "engine/NumberSettings.h"
#include "engine/SharedTexts.h"
#include "resources/Resources.h"

namespace tb {

namespace {
constexpr int kEmptyTapeTextId = 40071;
constexpr std::u16string_view kEndMarkText = u"----------------------";
} // namespace

void CalcTape::addNumber(const DisplayNumber& value) { addNumber(value.toDouble()); }

void CalcTape::addNumber(double value)
{
    // The comparison is exact and sees just the last entry: 5, plus, 5 stays three entries,
    // because the operation stands between the equal numbers.
    if (!entries_.empty() && entries_.back().kind == TapeEntry::Number && entries_.back().value == value)
        return;
    entries_.push_back({TapeEntry::Number, value, 0});
}

void CalcTape::addOperation(KeyCode key)
{
    if (!entries_.empty()) {
        const TapeEntry& last = entries_.back();
        if ((key == Key::Clear || key == Key::ClearEntry) && last.kind == TapeEntry::Number && last.value == 0)
            return;
        // A second operator replaces the first, but parentheses and the RPN
        // stack moves stand on their own.
        if (last.kind == TapeEntry::Operation && key != Key::OpenParen && key != Key::SwapXY &&
            key != Key::RollDown && last.keyCode != Key::CloseParen) {
            // An opening parenthesis is tested as the new key and a closing one as the last, so
            // the plus survives in "+ (" and the parenthesis in ") +".
            entries_.back().keyCode = key;
            return;
        }
    }
    entries_.push_back({TapeEntry::Operation, 0, key});
}

void CalcTape::addEndMark()
{
    if (!entries_.empty() && entries_.back().kind == TapeEntry::EndMark)
        return;
    entries_.push_back({TapeEntry::EndMark, 0, 0});
}

void CalcTape::clear() { entries_.clear(); }

void CalcTape::buildLines(TapeLineList& lines, std::u16string_view label,
                          const NumberSettings& settings) const
{
    // The returned reference holds only until the next line is added, since the vector may then
    // move its lines; the loop below therefore remembers an index.
    auto newLine = [&lines](std::int8_t kind, std::u16string_view text) -> TapeLine& {
        TapeLine& line = lines.emplace_back();
        line.kind = kind;
        setBufferText(line.text, text, kLineTextCapacity);
        return line;
    };

    if (!label.empty()) {
        std::u16string header = u" ";
        header.append(label);
        header.append(u" ");
        newLine(TapeLine::Header, header);
    }
    if (entries_.empty()) {
        std::u16string placeholder = u"<";
        placeholder.append(res::text(kEmptyTapeTextId));
        placeholder.append(u">");
        newLine(TapeLine::Placeholder, placeholder);
        return;
    }

    // Index of the line that an operation annotates; none right after one.
    std::size_t current = SIZE_MAX;
    DisplayNumber number(settings);
    std::u16string text;
    for (const TapeEntry& e : entries_) {
        switch (e.kind) {
        case TapeEntry::Number:
            number.setDouble(e.value);
            number.formatResult(text);
            newLine(TapeLine::Value, text);
            current = lines.size() - 1;
            break;
        case TapeEntry::EndMark:
            newLine(TapeLine::Value, kEndMarkText);
            current = lines.size() - 1;
            break;
        default:
            // An operation that comes first or follows another has no line to join, so it gets an
            // empty one: 5, plus, ( gives 5 with the plus, then a blank line with the parenthesis.
            if (current == SIZE_MAX) {
                newLine(TapeLine::Value, {});
                current = lines.size() - 1;
            }
            setBufferText(lines[current].operatorText, tapeText(e.keyCode), kLineTextCapacity);
            current = SIZE_MAX;
            break;
        }
    }
}

} // namespace tb
