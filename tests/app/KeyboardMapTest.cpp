// The desktop keyboard map: what each named key posts per mode, logic and base.
#include <gtest/gtest.h>

#include "app/core/KeyboardMap.h"
#include "statistics/StatDataSet.h"

namespace tb {
namespace {

// These are radix indexes, not bases: binary is 3 and decimal is 0. The map takes the index.
constexpr int kDec = 0, kHex = kHexRadixIndex, kBin = 3;

TEST(KeyboardMapTest, EachKeyPostsItsCodeWhereItApplies)
{
    struct Case {
        const char* name;
        Mode mode;
        Logic logic;
        int radix;
        KeyCode code; // 0: the map has no entry
        // Rows that leave the two flags out still check them: both must then be false in the
        // action.
        bool throughKeypad = false;
        bool thenNextField = false;
    };
    // The same name can give different codes, so rows come in groups that change one condition at
    // a time. Return is Enter in Simple mode with Rpn logic, yet Equals in Statistics and Units
    // with the same logic; in Currency and Mortgage it also asks for the next field. "d" is DigitD
    // in hex but DegreesToDms in decimal, and "e" goes from DigitE to Exponent or to nothing,
    // depending on radix and mode.
    const Case cases[] = {
        {"Return", Mode::Simple, Logic::Simple, kDec, Key::Equals},
        {"KP_Enter", Mode::Engineering, Logic::Algebraic, kHex, Key::Equals},
        {"Return", Mode::Simple, Logic::Rpn, kDec, Key::Enter},
        {"Return", Mode::Statistics, Logic::Rpn, kDec, Key::Equals},
        {"Return", Mode::Units, Logic::Rpn, kDec, Key::Equals},
        {"Return", Mode::Tip, Logic::Simple, kDec, Key::Equals},
        {"Return", Mode::Currency, Logic::Simple, kDec, Key::Equals, false, true},
        {"KP_Enter", Mode::Mortgage, Logic::Rpn, kDec, Key::Equals, false, true},
        // Hex digits only in hex, C included; D and E are digits there.
        {"c", Mode::Engineering, Logic::Algebraic, kHex, Key::DigitC},
        {"shift+f", Mode::Engineering, Logic::Rpn, kHex, Key::DigitF},
        {"A", Mode::Engineering, Logic::Simple, kHex, Key::DigitA},
        {"d", Mode::Engineering, Logic::Simple, kHex, Key::DigitD},
        {"e", Mode::Engineering, Logic::Simple, kHex, Key::DigitE},
        {"c", Mode::Engineering, Logic::Algebraic, kDec, 0},
        {"a", Mode::Engineering, Logic::Algebraic, kBin, 0},
        {"a", Mode::Simple, Logic::Algebraic, kHex, 0},
        // Exponent where the mode has the key.
        {"e", Mode::Engineering, Logic::Algebraic, kDec, Key::Exponent},
        {"E", Mode::Statistics, Logic::Simple, kDec, Key::Exponent},
        {"e", Mode::Simple, Logic::Algebraic, kDec, 0},
        {"e", Mode::Currency, Logic::Algebraic, kDec, 0},
        // Engineering letters go through the keypad, in every logic.
        {"s", Mode::Engineering, Logic::Rpn, kDec, Key::Sin, true},
        {"O", Mode::Engineering, Logic::Algebraic, kDec, Key::Cos, true},
        {"t", Mode::Engineering, Logic::Simple, kHex, Key::Tan, true},
        {"i", Mode::Engineering, Logic::Simple, kDec, 48, true},
        {"h", Mode::Engineering, Logic::Simple, kDec, 68, true},
        {"l", Mode::Engineering, Logic::Simple, kDec, Key::Log10, true},
        {"n", Mode::Engineering, Logic::Simple, kDec, Key::LogE, true},
        {"q", Mode::Engineering, Logic::Simple, kDec, Key::Square, true},
        {"y", Mode::Engineering, Logic::Simple, kDec, Key::Power, true},
        {"@", Mode::Engineering, Logic::Simple, kDec, Key::SquareRoot, true},
        {"shift+@", Mode::Engineering, Logic::Simple, kDec, Key::SquareRoot, true},
        {"r", Mode::Engineering, Logic::Simple, kDec, Key::Reciprocal, true},
        {"F9", Mode::Engineering, Logic::Simple, kDec, Key::ChangeSign, true},
        {"d", Mode::Engineering, Logic::Simple, kDec, Key::DegreesToDms, true},
        {"!", Mode::Engineering, Logic::Rpn, kDec, Key::Factorial, true},
        {"s", Mode::Simple, Logic::Simple, kDec, 0},
        {"ctrl+s", Mode::Engineering, Logic::Simple, kDec, 0},
        {"F10", Mode::Engineering, Logic::Simple, kDec, 0},
        // Memories in the calculator modes.
        {"ctrl+m", Mode::Simple, Logic::Simple, kDec, Key::MemoryStore, true},
        {"ctrl+P", Mode::Engineering, Logic::Rpn, kDec, Key::MemoryAdd, true},
        {"ctrl+r", Mode::Simple, Logic::Algebraic, kDec, Key::MemoryRecall, true},
        {"ctrl+l", Mode::Engineering, Logic::Simple, kHex, Key::MemoryClear, true},
        {"ctrl+m", Mode::Statistics, Logic::Simple, kDec, 0},
        {"m", Mode::Simple, Logic::Simple, kDec, 0},
        // Statistics entries.
        {"x", Mode::Statistics, Logic::Simple, kDec, StatKey::AddX},
        {"Y", Mode::Statistics, Logic::Rpn, kDec, StatKey::AddY},
        {"x", Mode::Engineering, Logic::Simple, kDec, 0},
        // In the vocabulary without an entry; characters stay charToKey's.
        {"Insert", Mode::Simple, Logic::Simple, kDec, 0},
        {"7", Mode::Simple, Logic::Simple, kDec, 0},
        {"+", Mode::Engineering, Logic::Simple, kDec, 0},
    };
    for (const Case& c : cases) {
        // The result is empty when the name has no meaning in this mode, logic and radix, which
        // the table writes as code 0.
        const std::optional<DesktopKeyAction> a = desktopKeyAction(c.name, c.mode, c.logic, c.radix);
        // Names the row in each failure message, since the assertions below show only codes and
        // flags.
        SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(int(c.mode)) + " radix " +
                     std::to_string(c.radix));
        // Must be an assertion that ends the test: if the row expects a code and there is no
        // action, going on would read through an empty optional. It also catches the reverse, an
        // action where the row has code 0.
        ASSERT_EQ(a.has_value(), c.code != 0);
        if (!a)
            continue;
        EXPECT_EQ(a->code, c.code);
        EXPECT_EQ(a->throughKeypad, c.throughKeypad);
        EXPECT_EQ(a->thenNextField, c.thenNextField);
    }
}

TEST(KeyboardMapTest, NamesOutsideTheVocabularyAreRefused)
{
    // Each name breaks one rule. Function keys run from F1 to F12 and take no leading zero,
    // "ctrl+" lacks a key after the modifier, "ctrl+ctrl" has a modifier in the key's place,
    // "meta" is no known modifier, and "ab" is more than one character.
    for (const char* name : {"", "Return2", "F0", "F13", "F01", "ctrl+", "meta+a", "ab", "Escape", "ctrl+ctrl"})
        EXPECT_FALSE(canonicalKeyName(name)) << name;
    // Modifiers are accepted in any case and order and come out in lower case with ctrl before
    // alt. Shift is dropped for a letter, so "shift+f" and "F" meet the same map entry as "f".
    EXPECT_EQ(canonicalKeyName("ALT+Shift+ctrl+Q"), "ctrl+alt+q");
    // Shift stays on a digit, unlike on a letter.
    EXPECT_EQ(canonicalKeyName("shift+5"), "shift+5");
    // Named keys are matched without regard to case and returned in their one fixed spelling, with
    // a capital first letter.
    EXPECT_EQ(canonicalKeyName("return"), "Return");
    EXPECT_EQ(canonicalKeyName("f12"), "F12");
}

// This is the lookup in reverse: from a code to the text of the key that gives it under the same
// mode, logic and radix. The text is for display, so it has capitals, as in "Ctrl+M" for the name
// "ctrl+m".
TEST(KeyboardMapTest, ShortcutsNameTheKeyThatGivesTheCode)
{
    EXPECT_EQ(shortcutOf(Key::Sin, Mode::Engineering, Logic::Simple, kDec), u"S");
    EXPECT_EQ(shortcutOf(Key::MemoryStore, Mode::Simple, Logic::Simple, kDec), u"Ctrl+M");
    // The key named "Return" is shown as "Enter". The next line expects the same text for another
    // code, because in Rpn logic that key gives Enter in place of Equals.
    EXPECT_EQ(shortcutOf(Key::Equals, Mode::Simple, Logic::Algebraic, kDec), u"Enter");
    EXPECT_EQ(shortcutOf(Key::Enter, Mode::Engineering, Logic::Rpn, kDec), u"Enter");
    // desktopKeyAction has no entry for "7", as the table above shows, yet a shortcut is found.
    // Shortcuts therefore also cover keys that are reached by typing their character.
    EXPECT_EQ(shortcutOf(Key::Digit7, Mode::Simple, Logic::Simple, kDec), u"7");
    EXPECT_EQ(shortcutOf(Key::Clear, Mode::Simple, Logic::Simple, kDec), u"C");
    EXPECT_EQ(shortcutOf(Key::DigitC, Mode::Engineering, Logic::Simple, kHex), u"C");
    // In hex C is a digit, so the clear key has no letter (Escape is the window's).
    EXPECT_EQ(shortcutOf(Key::Clear, Mode::Engineering, Logic::Simple, kHex), u"");
    // Sin has a letter only in Engineering mode. A code that no key gives yields an empty string,
    // not an error.
    EXPECT_EQ(shortcutOf(Key::Sin, Mode::Simple, Logic::Simple, kDec), u"");
}

} // namespace
} // namespace tb
