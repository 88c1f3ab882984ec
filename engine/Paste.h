#pragma once
// Paste: a text (the clipboard's) read as a number in the current base and put
// into a field. White space around the number is dropped; a text that is not a
// number of that base changes nothing.
#include <string_view>

namespace tb {

class EngineSet;
struct NumberSettings;

// Into the current field, parsed in the base in force. False when the text
// does not parse (nothing changed).
bool pasteText(EngineSet& engines, const NumberSettings& settings, std::u16string_view text);

// Into field `index` of the current mode, always parsed as a decimal number
// (the loan amount of the mortgage mode).
bool pasteIntoField(EngineSet& engines, const NumberSettings& settings, int index,
                    std::u16string_view text);

} // namespace tb
