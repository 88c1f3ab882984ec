/*
 * Translates named desktop keys into calculator key codes for the current mode, logic and radix,
 * and finds the key to show as the shortcut of a code. A name is first made canonical and then
 * matched against one constant table, where the first entry whose name and scope both fit decides.
 * The reverse search runs the table's names through that same lookup, so both directions agree,
 * and then falls back to the hardware characters of charToKey. Nothing is stored between calls;
 * the table's order is what callers depend on.
 */
#include "app/core/KeyboardMap.h"

#include <array>

#include "engine/AsciiText.h"
#include "statistics/StatDataSet.h"

namespace tb {

namespace {

// The keypad's modifier keys.
constexpr KeyCode kShiftKey = 48, kHypKey = 68;

using S = KeyScope;

// Earlier entries win: the hex digits come before the dms and exponent letters.
constexpr std::array kEntries{
    KeyboardEntry{"Return", Key::Equals, S::EnterKey},
    KeyboardEntry{"KP_Enter", Key::Equals, S::EnterKey},
    KeyboardEntry{"a", Key::DigitA, S::Hex},
    KeyboardEntry{"b", Key::DigitB, S::Hex},
    KeyboardEntry{"c", Key::DigitC, S::Hex},
    KeyboardEntry{"d", Key::DigitD, S::Hex},
    KeyboardEntry{"e", Key::DigitE, S::Hex},
    KeyboardEntry{"f", Key::DigitF, S::Hex},
    KeyboardEntry{"e", Key::Exponent, S::Exponent},
    KeyboardEntry{"s", Key::Sin, S::Engineering},
    KeyboardEntry{"o", Key::Cos, S::Engineering},
    KeyboardEntry{"t", Key::Tan, S::Engineering},
    KeyboardEntry{"i", kShiftKey, S::Engineering},
    KeyboardEntry{"h", kHypKey, S::Engineering},
    KeyboardEntry{"l", Key::Log10, S::Engineering},
    KeyboardEntry{"n", Key::LogE, S::Engineering},
    KeyboardEntry{"q", Key::Square, S::Engineering},
    KeyboardEntry{"y", Key::Power, S::Engineering},
    KeyboardEntry{"@", Key::SquareRoot, S::Engineering},
    KeyboardEntry{"r", Key::Reciprocal, S::Engineering},
    KeyboardEntry{"F9", Key::ChangeSign, S::Engineering},
    KeyboardEntry{"d", Key::DegreesToDms, S::Engineering},
    KeyboardEntry{"!", Key::Factorial, S::Engineering},
    KeyboardEntry{"ctrl+m", Key::MemoryStore, S::Memories},
    KeyboardEntry{"ctrl+p", Key::MemoryAdd, S::Memories},
    KeyboardEntry{"ctrl+r", Key::MemoryRecall, S::Memories},
    KeyboardEntry{"ctrl+l", Key::MemoryClear, S::Memories},
    KeyboardEntry{"x", StatKey::AddX, S::Statistics},
    KeyboardEntry{"y", StatKey::AddY, S::Statistics},
};

// Accepts F1 to F12 with either case of the F. The length test keeps n at two digits at most, and
// the test for a leading zero refuses spellings such as "F01", so that each key has one name.
bool isFunctionKeyName(std::string_view base)
{
    if (base.size() < 2 || base.size() > 3 || (base[0] != 'F' && base[0] != 'f'))
        return false;
    int n = 0;
    for (char c : base.substr(1)) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 12 && base[1] != '0';
}

bool applies(KeyScope scope, Mode mode, int radix)
{
    // The radix counts in Engineering mode only; a hexadecimal index left set while another mode
    // is active has no effect here.
    const bool hex = mode == Mode::Engineering && radix == kHexRadixIndex;
    switch (scope) {
    case S::EnterKey: return true;
    case S::Hex: return hex;
    // Hex is excluded because "e" is a digit there.
    case S::Exponent: return (mode == Mode::Engineering && !hex) || mode == Mode::Statistics;
    case S::Engineering: return mode == Mode::Engineering;
    case S::Memories: return isCalculatorMode(mode);
    case S::Statistics: return mode == Mode::Statistics;
    }
    return false;
}

// In the calculator modes Enter follows the logic: the Enter code for RPN, Equals otherwise. Other
// modes get Equals whatever the logic, and Currency and Mortgage also ask for a move to the next
// field.
DesktopKeyAction enterKey(Mode mode, Logic logic)
{
    if (isCalculatorMode(mode))
        return {logic == Logic::Rpn ? KeyCode(Key::Enter) : KeyCode(Key::Equals)};
    return {Key::Equals, false, mode == Mode::Currency || mode == Mode::Mortgage};
}

} // namespace

std::optional<std::string> canonicalKeyName(std::string_view name)
{
    // Modifiers may come in any order, case or number, since each one only sets a flag:
    // "Shift+CTRL+F9" ends as "ctrl+shift+F9".
    bool ctrl = false, shift = false, alt = false;
    for (;;) {
        auto take = [&name](std::string_view prefix, bool& flag) {
            // The name must be longer than the prefix, so something is always left as the base:
            // "ctrl++" is the plus key with ctrl, while a bare "ctrl+" stays whole and is refused
            // below.
            if (name.size() > prefix.size() && equalsIgnoringAsciiCase(name.substr(0, prefix.size()), prefix)) {
                name.remove_prefix(prefix.size());
                flag = true;
                return true;
            }
            return false;
        };
        if (!take("ctrl+", ctrl) && !take("shift+", shift) && !take("alt+", alt))
            break;
    }
    std::string base;
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7f) {
        const char c = name[0];
        // A letter is the same key with or without shift; punctuation carries its shift.
        base = std::string(1, c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
        // Digits keep their shift, so "shift+7" remains distinct from "7", whereas "shift+A"
        // becomes "a".
        if (c < '0' || c > '9')
            shift = false;
    } else if (equalsIgnoringAsciiCase(name, "Return") || equalsIgnoringAsciiCase(name, "KP_Enter") ||
               equalsIgnoringAsciiCase(name, "Insert")) {
        base = equalsIgnoringAsciiCase(name, "Return")     ? "Return"
               : equalsIgnoringAsciiCase(name, "KP_Enter") ? "KP_Enter"
                                                            : "Insert";
    } else if (isFunctionKeyName(name)) {
        base = "F" + std::string(name.substr(1));
    } else {
        return std::nullopt;
    }
    return std::string(ctrl ? "ctrl+" : "") + (shift ? "shift+" : "") + (alt ? "alt+" : "") + base;
}

std::optional<DesktopKeyAction> desktopKeyAction(std::string_view name, Mode mode, Logic logic, int radix)
{
    const std::optional<std::string> key = canonicalKeyName(name);
    if (!key)
        return std::nullopt;
    // One name can mean different things by scope: "d" is DigitD in hex but DegreesToDms in the
    // other Engineering radixes, and "y" is Power in Engineering but AddY in Statistics. Modifiers
    // are part of the name, so "shift+Return" does not match "Return".
    for (const KeyboardEntry& e : kEntries) {
        if (e.name != *key || !applies(e.scope, mode, radix))
            continue;
        // The code in the table's Enter entries is not used as it stands, because the result
        // depends on mode and logic.
        if (e.scope == S::EnterKey)
            return enterKey(mode, logic);
        return DesktopKeyAction{e.code, e.scope == S::Engineering || e.scope == S::Memories};
    }
    return std::nullopt;
}

std::span<const KeyboardEntry> keyboardEntries() { return kEntries; }

std::string_view keypadKeyName(KeyCode code)
{
    return code == kShiftKey ? "Shift" : code == kHypKey ? "Hyp" : keyName(code);
}

std::u16string displayKeyName(std::string_view name)
{
    std::u16string shown;
    auto append = [&shown](std::string_view text) {
        for (char c : text)
            shown += char16_t(c);
    };
    // The prefixes are tried once each in canonical order, so the name must already be canonical;
    // in "shift+ctrl+a" the ctrl part would stay as raw text.
    for (const auto& [prefix, text] : {std::pair{"ctrl+", "Ctrl+"}, {"shift+", "Shift+"}, {"alt+", "Alt+"}})
        if (name.starts_with(prefix)) {
            append(text);
            name.remove_prefix(std::string_view(prefix).size());
        }
    if (name == "Return")
        append("Enter");
    else if (name == "KP_Enter")
        append("Enter (keypad)");
    else if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        shown += char16_t(name[0] - 'a' + 'A');
    else
        append(name);
    return shown;
}

// Returns the first match, trying the map, then the carriage return and backspace characters, then
// printable ASCII. Return stands before KP_Enter in the table, so Equals is shown as "Enter"
// rather than "Enter (keypad)".
std::u16string shortcutOf(KeyCode code, Mode mode, Logic logic, int radix)
{
    // Without this, a lookup that yields Key::None would pass for a shortcut.
    if (code == Key::None)
        return {};
    // The full lookup is used instead of the entry's own code, so entries out of scope or hidden
    // by earlier ones are not offered, and Enter is matched by what it does now: in RPN calculator
    // modes that is Key::Enter.
    for (const KeyboardEntry& e : kEntries)
        if (const auto a = desktopKeyAction(e.name, mode, logic, radix); a && a->code == code)
            return displayKeyName(e.name);
    if (charToKey(u'\r', mode, logic) == code)
        return displayKeyName("Return");
    if (charToKey(u'\b', mode, logic) == code)
        return u"Backspace";
    for (char16_t c = u'!'; c < 0x7f; ++c) {
        const bool hexLetter = c >= u'a' && c <= u'f';
        // Capitals are skipped because a lower-case letter is already displayed as a capital, so
        // the two could not be told apart.
        if (charToKey(c, mode, logic) != code || (c >= u'A' && c <= u'Z'))
            continue;
        // In hex the letters are digits, whatever the hardware table says.
        if (hexLetter && mode == Mode::Engineering && radix == kHexRadixIndex)
            continue;
        return displayKeyName(std::string(1, char(c)));
    }
    return {};
}

} // namespace tb
