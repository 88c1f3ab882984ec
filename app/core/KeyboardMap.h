#pragma once
// The desktop keyboard's keys beyond the hardware characters: Enter as equals,
// the hex digits, the exponent, the Engineering letters, the memories and the
// statistics entries. Keys are named in one fixed vocabulary ("Return",
// "KP_Enter", "Insert", "F1".."F12", "a".."z", digits, punctuation, with
// "ctrl+", "shift+", "alt+" in front), so that the window and the driver ask
// the same table. Characters the map leaves alone go to charToKey.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/KeyCode.h"

namespace tb {

// The Engineering radix index of the settings that reads as hexadecimal.
inline constexpr int kHexRadixIndex = 1;

struct DesktopKeyAction {
    KeyCode code = 0;
    // Posted as a tap on the keypad's key of this plain code, so that the
    // keypad's sticky SHIFT and HYP apply to it.
    bool throughKeypad = false;
    // Then the next input field (the forms of the currency and mortgage modes).
    bool thenNextField = false;
};

// A key name in canonical form ("ctrl+shift+a" order, letters lower case);
// nothing when it is not of the vocabulary.
std::optional<std::string> canonicalKeyName(std::string_view name);
// What the key does in this mode, logic and Engineering radix index; nothing
// when the map has no entry (then the hardware character, if any, applies).
std::optional<DesktopKeyAction> desktopKeyAction(std::string_view name, Mode mode, Logic logic, int radix);

// Where an entry of the map applies.
enum class KeyScope { EnterKey, Hex, Exponent, Engineering, Memories, Statistics };

struct KeyboardEntry {
    std::string_view name; // canonical
    KeyCode code;
    KeyScope scope;
};
// The whole map in the order it is shown.
std::span<const KeyboardEntry> keyboardEntries();

// The keyboard key that gives `code` in this mode, logic and radix, as shown
// to users ("S", "Ctrl+M", "Enter", "7"); empty when none does.
std::u16string shortcutOf(KeyCode code, Mode mode, Logic logic, int radix);
// The name of a keypad key's code ("Equals"), the keypad's SHIFT and HYP
// included ("Shift", "Hyp"); empty for none.
std::string_view keypadKeyName(KeyCode code);
// A canonical name as shown to users: "ctrl+m" -> "Ctrl+M", "Return" -> "Enter".
std::u16string displayKeyName(std::string_view name);

} // namespace tb
