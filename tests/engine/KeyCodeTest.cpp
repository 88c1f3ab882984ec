/*
 * Pins down the fixed tables around the key codes: which typed character gives which key, what
 * text a key leaves on the tape, how names map to codes and back, and the level of the binary
 * operators. The character lookup depends on mode and logic as well as on the character. Most
 * expectations are literal values, so a change in a table shows up here even when the table still
 * agrees with itself.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/KeyCode.h"

using namespace tb;

namespace {

constexpr Mode kSimple = Mode::Simple, kEngineering = Mode::Engineering, kStatistics = Mode::Statistics,
               kCurrency = Mode::Currency;
constexpr Logic kSimpleLogic = Logic::Simple, kAlgebraic = Logic::Algebraic, kRpn = Logic::Rpn;

TEST(KeyCodeTest, HardwareCharactersByModeAndLogic)
{
    struct Row {
        char16_t ch;
        Mode mode;
        Logic logic;
        KeyCode code;
    };
    // Rows often differ from a neighbour in one condition. '!' is Factorial in Engineering with
    // Algebraic logic, but None once the logic is Rpn or the mode is Simple. Character 13 is Enter
    // with Rpn logic in Simple and Engineering, but None in Currency or with Algebraic logic.
    const Row rows[] = {
        {8, kCurrency, kAlgebraic, Key::Backspace},
        {u'0', kStatistics, kAlgebraic, Key::Digit0},
        {u'9', kSimple, kAlgebraic, Key::Digit9},
        {u'%', kSimple, kRpn, Key::Percent},
        {u'*', kCurrency, kAlgebraic, Key::Multiply},
        {u'+', kSimple, kSimpleLogic, Key::Add},
        {u'-', kSimple, kSimpleLogic, Key::Subtract},
        {u'/', kSimple, kSimpleLogic, Key::Divide},
        {u'.', kCurrency, kSimpleLogic, Key::DecimalPoint},
        {u'=', kSimple, kRpn, Key::Equals},
        {u'c', kCurrency, kAlgebraic, Key::Clear},
        {u'C', kStatistics, kRpn, Key::Clear},
        {u'A', kEngineering, kAlgebraic, Key::None},
        {u'a', kEngineering, kAlgebraic, Key::None},
        {u'!', kEngineering, kAlgebraic, Key::Factorial},
        {u'!', kEngineering, kRpn, Key::None},
        {u'!', kSimple, kAlgebraic, Key::None},
        {u'(', kEngineering, kSimpleLogic, Key::OpenParen},
        {u')', kEngineering, kAlgebraic, Key::CloseParen},
        {u'(', kSimple, kAlgebraic, Key::None},
        {u'(', kCurrency, kAlgebraic, Key::None},
        {13, kSimple, kRpn, Key::Enter},
        {13, kEngineering, kRpn, Key::Enter},
        {13, kEngineering, kAlgebraic, Key::None},
        {13, kCurrency, kRpn, Key::None},
        {u' ', kSimple, kAlgebraic, Key::None},
        {0x4E00, kSimple, kAlgebraic, Key::None},
    };
    for (const Row& r : rows)
        EXPECT_EQ(charToKey(r.ch, r.mode, r.logic), r.code)
            << "char " << int(r.ch) << " mode " << modeName(r.mode) << " logic " << logicName(r.logic);
}

TEST(KeyCodeTest, TapeTexts)
{
    // Clear and ClearEntry share the text "C", so a tape text cannot be turned back into one key
    // code.
    EXPECT_EQ(tapeText(Key::Clear), u"C");
    EXPECT_EQ(tapeText(Key::ClearEntry), u"C");
    EXPECT_EQ(tapeText(Key::ClearX), u"CLX");
    EXPECT_EQ(tapeText(Key::SquareRoot), u"\u221A");
    EXPECT_EQ(tapeText(Key::Square), u"x\u00B2");
    EXPECT_EQ(tapeText(Key::Root), u"y\u221Ax");
    EXPECT_EQ(tapeText(Key::ToGrad), u"> Grad");
    EXPECT_EQ(tapeText(Key::RollDown), u"RDOWN");
    EXPECT_EQ(tapeText(Key::Combinations), u"nCr");
    // Never recorded, or codes without a text.
    for (KeyCode k : {KeyCode(Key::Digit7), KeyCode(Key::MemoryStore), KeyCode(Key::Random),
                      KeyCode(63), KeyCode(87), KeyCode(200), KeyCode(-1)})
        EXPECT_TRUE(tapeText(k).empty()) << k;
    // The form with a second argument replaces what the string held instead of appending to it.
    std::u16string field = u"old";
    tapeText(Key::TaxPlus, field);
    EXPECT_EQ(field, u"Tax+");
}

TEST(KeyCodeTest, NamesLookUpIgnoringCase)
{
    // The codes are written as numbers, so renumbering the Key constants fails here even if names
    // and constants still match.
    EXPECT_EQ(keyCodeFromName("Digit7"), 12);
    EXPECT_EQ(keyCodeFromName("changesign"), 25);
    EXPECT_EQ(keyCodeFromName("SQUAREROOT"), 30);
    EXPECT_EQ(keyCodeFromName("TaxPlus"), 88);
    EXPECT_EQ(keyCodeFromName("RollDown"), 86);
    EXPECT_EQ(keyCodeFromName("DigitF"), 20);
    // 0 means no such key. The whole name has to match: "Digit" is the start of a real name and
    // "RollDownX" runs past one, and both give 0.
    EXPECT_EQ(keyCodeFromName(""), 0);
    EXPECT_EQ(keyCodeFromName("Digit"), 0);
    EXPECT_EQ(keyCodeFromName("RollDownX"), 0);

    // Collects the named codes, which proves them unique and lets the loop below find the gaps.
    std::set<KeyCode> codes;
    for (const KeyName& k : keyNames()) {
        EXPECT_TRUE(codes.insert(k.code).second) << k.name;
        EXPECT_EQ(keyName(k.code), k.name);
        EXPECT_GE(k.code, 1);
        EXPECT_LE(k.code, kLastEngineKey);
    }
    // Every engine code except those the keypad keeps for itself has a name.
    for (KeyCode c = 1; c <= kLastEngineKey; ++c) {
        const bool reserved = (c >= 44 && c <= 48) || c == 63 || c == 67 || c == 68 || c == 87 ||
                              c == 91 || c == 92;
        // Works both ways: a reserved code that gains a name fails, and so does an ordinary code
        // that loses its name.
        EXPECT_EQ(codes.count(c) == 0, reserved) << c;
    }
}

TEST(KeyCodeTest, AlgebraicLevels)
{
    // Mod, the shifts and the bitwise keys share level 0 with Add and Subtract, so Mod has a lower
    // level than Multiply and Divide, unlike % in C++.
    for (KeyCode k : {Key::Add, Key::Subtract, Key::And, Key::Or, Key::Xor, Key::Mod, Key::ShiftLeft,
                      Key::ShiftRight})
        EXPECT_EQ(algebraicLevel(k), 0) << k;
    EXPECT_EQ(algebraicLevel(Key::Multiply), 1);
    EXPECT_EQ(algebraicLevel(Key::Divide), 1);
    EXPECT_EQ(algebraicLevel(Key::Power), 2);
    EXPECT_EQ(algebraicLevel(Key::Root), 2);
    EXPECT_EQ(algebraicLevel(Key::Permutations), 3);
    EXPECT_EQ(algebraicLevel(Key::Combinations), 3);
}

} // namespace
