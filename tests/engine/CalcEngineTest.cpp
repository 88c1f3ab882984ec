/*
 * Drives the calculator engine with scripted key presses and checks the text it shows, along with
 * its state, memory, warnings and undo history. A script is split into key codes, each is handled
 * by the engine, and the result is read from the shared field text. The engine works on a world of
 * settings, state and memory that outlives it and can serve several engines. After a test changes
 * the base in the settings it must call onBaseChanged, or the engine's registers would not be
 * adapted.
 */
#include <gtest/gtest.h>

#include <string>

#include "CalcEngineTestWorld.h"

using namespace tb;
using namespace tb::test;

namespace {

// One row of the table below: a key script and the exact text that must stand in the field after
// its last key. A token that names no key is typed character by character, so "10" is two digit
// keys.
struct Case {
    Logic logic;
    const char* keys;
    const char* text;
};

// GoogleTest prints the parameter of a failing case with this operator, found through the
// namespace of Case; without it the report would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.keys; }

class CalcEngineKeys : public ::testing::TestWithParam<Case> {};

TEST_P(CalcEngineKeys, ShowsResult)
{
    const Case& c = GetParam();
    // A new world for each case, so no tax rate, memory or open parenthesis carries over.
    EngineWorld w(c.logic);
    CalcEngine e(w.context, w.texts.fieldText[0]);
    press(e, w, c.keys);
    EXPECT_EQ(utf8(w.texts.fieldText[0]), c.text);
}

// Algebraic logic ranks the operators, giving 2 + 12 = 14, while Simple works from left to right,
// giving 5 * 4 = 20. Equal ranks group to the left: (2^3)^2 = 64, not 2^9 = 512. A repeated equals
// applies the last operator and operand again: 10 - 3 = 7, then 7 - 3 = 4. Percent after plus or
// minus is taken of the first operand, 200 + 20 = 220, but after times or divide it is a plain
// fraction, 50 / 0.2 = 250.
INSTANTIATE_TEST_SUITE_P(
    Logic, CalcEngineKeys,
    ::testing::Values(
        Case{Logic::Algebraic, "2 + 3 * 4 =", "14"},
        Case{Logic::Simple, "2 + 3 * 4 =", "20"},
        Case{Logic::Algebraic, "2 * ( 3 + 4 ) =", "14"},
        Case{Logic::Algebraic, "2 Power 3 Power 2 =", "64"},
        Case{Logic::Algebraic, "1 + 2 * 3 Power 2 - 4 =", "15"},
        Case{Logic::Algebraic, "( 2 + 3 . 5 )", "5.5"},
        Case{Logic::Algebraic, "5 + ( 2 + 3 ) =", "10"},
        // The group's operation is done: equals must not repeat it.
        Case{Logic::Algebraic, "( 2 + 3 ) =", "5"},
        // A number typed after a group replaces its value.
        Case{Logic::Algebraic, "( 2 + 3 ) 4 + 1 =", "5"},
        Case{Logic::Algebraic, "5 )", "5"},
        Case{Logic::Algebraic, "10 - 3 = =", "4"},
        Case{Logic::Algebraic, "2 + 3 = =", "8"},
        Case{Logic::Algebraic, "2 + =", "4"},
        Case{Logic::Algebraic, "5 + - 3 =", "2"},
        Case{Logic::Algebraic, "2 + 3 = 7 =", "10"},
        Case{Logic::Algebraic, "200 + 10 %", "220"},
        Case{Logic::Algebraic, "200 - 10 %", "180"},
        Case{Logic::Algebraic, "50 * 20 %", "10"},
        Case{Logic::Algebraic, "50 / 20 %", "250"},
        Case{Logic::Algebraic, "200 %", "2"},
        Case{Logic::Algebraic, "5 Combinations 2 =", "10"},
        Case{Logic::Algebraic, "2 + 3 Permutations 2 =", "8"},
        Case{Logic::Algebraic, "4 SquareRoot SquareRoot", "1.414213562373"},
        Case{Logic::Algebraic, "9 SquareRoot + 1 =", "4"},
        Case{Logic::Algebraic, "1 2 3 Backspace", "12"},
        Case{Logic::Algebraic, "5 ChangeSign * 0 =", "0"},
        Case{Logic::Algebraic, "8 / 0 =", "-error-"},
        Case{Logic::Algebraic, "8 / 0 = 5 + 1 =", "-error-"},
        Case{Logic::Algebraic, "8 / 0 = c", "0"},
        Case{Logic::Algebraic, "8 / 0 = c 2 + 2 =", "4"},
        Case{Logic::Algebraic, "100 / 0 %", "-error-"},
        Case{Logic::Algebraic, "1 ChangeSign SquareRoot", "-error-"},
        Case{Logic::Algebraic, "7 Mod 0 =", "-error-"},
        Case{Logic::Algebraic, "5 Exponent 3 + 1 =", "5001"},
        // +/- on a finished number with an exponent negates the value.
        Case{Logic::Algebraic, "5 Exponent 3 + ChangeSign", "-5000"},
        Case{Logic::Algebraic, "Exponent", "1.e"},
        Case{Logic::Algebraic, "DigitA 7", "7"},
        // The rate key ends the entry, whether it takes the rate or not.
        Case{Logic::Algebraic, "8 . 2 5 SetTaxRate 100 TaxPlus", "108.25"},
        Case{Logic::Algebraic, "150 SetTaxRate 7", "7"}));

class CalcEngineTest : public ::testing::Test {
protected:
    // Must stay declared before the engine: members are built in this order, and the engine is
    // built from the world's context and field text.
    EngineWorld w;
    CalcEngine e{w.context, w.texts.fieldText[0]};
    std::string text() const { return utf8(w.texts.fieldText[0]); }
    void keys(const std::string& s) { press(e, w, s); }
};

TEST_F(CalcEngineTest, StartsShowingZeroInTypingState)
{
    EXPECT_EQ(text(), "0");
    EXPECT_EQ(e.state(), CalcEngine::Typing);
    EXPECT_EQ(utf8(w.texts.rateText), "rate= 0%");
}

TEST_F(CalcEngineTest, ErrorStateIgnoresEverythingButClear)
{
    // The keys tried here include ClearEntry and MemoryStore: neither may lift the error, and the
    // memory must stay unused. A refresh must not bring a number back either.
    keys("8 / 0 =");
    ASSERT_TRUE(e.isError());
    for (KeyCode k : {KeyCode(Key::Digit5), KeyCode(Key::ClearEntry), KeyCode(Key::Equals),
                      KeyCode(Key::MemoryStore), KeyCode(Key::Backspace)})
        e.handleKey(k);
    EXPECT_EQ(text(), "-error-");
    EXPECT_FALSE(w.memory.isInUse());
    e.refreshAll();
    EXPECT_EQ(text(), "-error-");
    keys("c");
    EXPECT_FALSE(e.isError());
    EXPECT_TRUE(e.operands().empty());
    EXPECT_TRUE(e.operators().empty());
    EXPECT_EQ(text(), "0");
}

TEST_F(CalcEngineTest, ParenthesesTrackTheProcessWideCount)
{
    // The count goes to 2, then 1 after the first closing. The next opening key is ignored because
    // a number is taken to be present, and equals closes the group still open: 2 * 3 = 6.
    keys("2 * ( ( 3");
    EXPECT_EQ(int(w.state.openParenCount), 2);
    keys(")");
    EXPECT_EQ(int(w.state.openParenCount), 1);
    // Right after a group the state is still that of a typed number.
    keys("(");
    EXPECT_EQ(int(w.state.openParenCount), 1);
    keys("=");
    EXPECT_EQ(int(w.state.openParenCount), 0);
    EXPECT_EQ(text(), "6");
}

TEST_F(CalcEngineTest, DeepNestingIsBoundedAndStillCalculates)
{
    // Of 40 openings 24 are accepted. The same number of closings later brings the count to 0 and
    // the 16 left over do nothing, so the group's 7 is doubled to 14.
    for (int i = 0; i < 40; ++i)
        e.handleKey(Key::OpenParen);
    EXPECT_EQ(int(w.state.openParenCount), 24);
    keys("1 + 2 * 3");
    for (int i = 0; i < 40; ++i)
        e.handleKey(Key::CloseParen);
    EXPECT_EQ(int(w.state.openParenCount), 0);
    EXPECT_EQ(int(e.parenLevel()), 0);
    keys("* 2 =");
    EXPECT_EQ(text(), "14");
}

TEST_F(CalcEngineTest, IntegerBaseIgnoresPointAndHigherDigitsAndExponent)
{
    w.setBase(NumberSettings::Hexadecimal);
    e.onBaseChanged();
    keys("1 + 2 =");
    // With a result of 3 on show, the exponent key begins a new entry at 0 but adds no exponent.
    // The point after F is dropped in the same way, as is the digit 2 in binary below.
    keys("Exponent");
    EXPECT_EQ(text(), "0");
    keys("DigitF .");
    EXPECT_EQ(text(), "F");

    w.setBase(NumberSettings::Binary);
    e.onBaseChanged();
    keys("c 1 Digit2 1");
    EXPECT_EQ(text(), "11");
}

TEST_F(CalcEngineTest, BaseChangeAdaptsRegistersAndPendingOperands)
{
    // The pending -1 has to be converted along with the visible 2: it becomes FFFFFFFF, and adding
    // 2 overflows the word and leaves 1.
    keys("1 ChangeSign + 2");
    w.setBase(NumberSettings::Hexadecimal);
    e.onBaseChanged();
    EXPECT_EQ(text(), "2");
    keys("=");
    EXPECT_EQ(text(), "1"); // FFFFFFFF + 2 within the 32-bit word
    keys("c 1 ChangeSign");
    EXPECT_EQ(text(), "FFFFFFFF");
    // Going back to decimal reads the word as unsigned, so the -1 typed earlier does not return.
    w.setBase(NumberSettings::Decimal);
    e.onBaseChanged();
    EXPECT_EQ(text(), "4294967295");
    EXPECT_EQ(e.state(), CalcEngine::ResultShown);
}

TEST_F(CalcEngineTest, WordSizeMasksOnlyInIntegerBases)
{
    // In decimal the byte size leaves -5 alone. In hexadecimal it cuts the value at once: FFF
    // masked with FF is FF. The full size is selected again before the base change so that three
    // digits can be typed.
    keys("5 ChangeSign WordByte");
    EXPECT_EQ(text(), "-5");
    keys("WordDouble");
    w.setBase(NumberSettings::Hexadecimal);
    e.onBaseChanged();
    keys("c DigitF DigitF DigitF WordByte");
    EXPECT_EQ(text(), "FF");
    EXPECT_EQ(w.settings.wordMask, 0xFFu);
    keys("WordDouble");
    EXPECT_EQ(w.settings.wordMask, 0xFFFFFFFFu);
}

TEST_F(CalcEngineTest, AngleKeysSetAndConvertTheUnit)
{
    keys("AngleRad");
    EXPECT_EQ(w.state.angleUnit, 1);
    // A conversion key changes the value and the current unit together. 180 degrees become pi and
    // the unit becomes radians, which is why a second ToRad does nothing and ToGrad then yields
    // 200.
    keys("AngleDeg 1 8 0 ToRad");
    EXPECT_EQ(text(), "3.14159265359");
    EXPECT_EQ(w.state.angleUnit, 1);
    keys("ToRad"); // already radians: nothing
    EXPECT_EQ(text(), "3.14159265359");
    keys("ToGrad");
    EXPECT_EQ(text(), "200");
    keys("AngleDeg 9 0 Sin");
    EXPECT_EQ(text(), "1");
}

TEST_F(CalcEngineTest, TaxKeysUseTheStoredRate)
{
    keys("8 . 2 5 SetTaxRate");
    EXPECT_DOUBLE_EQ(w.state.storedTaxRate, 8.25);
    EXPECT_EQ(utf8(w.texts.rateText), "rate= 8.25%");
    keys("c 1 0 0 TaxPlus");
    EXPECT_EQ(text(), "108.25");
    // Takes the tax out of a gross amount by division: 108.25 / 1.0825 = 100. Subtracting 8.25
    // percent would give about 99.32.
    keys("TaxMinus");
    EXPECT_EQ(text(), "100");

    // A rate of 150 is refused with an error message, and both the stored rate and its text keep
    // 8.25. The negative rate further down is refused too, adding a second message.
    keys("1 5 0 SetTaxRate");
    ASSERT_EQ(w.sink.messages.size(), 1u);
    EXPECT_EQ(w.sink.messages[0].text, res::text(40081));
    EXPECT_EQ(w.sink.messages[0].kind, MessageKind::Error);
    EXPECT_DOUBLE_EQ(w.state.storedTaxRate, 8.25);
    EXPECT_EQ(utf8(w.texts.rateText), "rate= 8.25%");
    keys("1 ChangeSign SetTaxRate");
    EXPECT_EQ(w.sink.messages.size(), 2u);
}

TEST_F(CalcEngineTest, RateSetByAnotherEngineIsTheOneApplied)
{
    // Both engines share one context, and the rate is kept in its state rather than in an engine:
    // 50 with 10 percent added is 55.
    CalcEngine other(w.context, w.texts.fieldText[1]);
    press(other, w, "1 0 SetTaxRate");
    keys("5 0 TaxPlus");
    EXPECT_EQ(text(), "55");
}

TEST_F(CalcEngineTest, RandomScalesThePlatformNumber)
{
    // The last nine decimal digits of the platform number become the fraction: 1234567890 gives
    // 234567890 / 1e9 = 0.23456789. The largest 32-bit number, 4294967295, gives 0.294967295.
    w.random.value = 1234567890u;
    keys("7 + Random");
    EXPECT_EQ(text(), "0.23456789");
    EXPECT_EQ(e.state(), CalcEngine::ResultShown);
    w.random.value = 0xFFFFFFFFu;
    keys("Random");
    EXPECT_EQ(text(), "0.294967295");
}

TEST_F(CalcEngineTest, SetValueAfterOperatorBecomesSecondOperand)
{
    keys("2 +");
    // A value set from code counts as the second operand, as if typed, so equals computes 2 + 3.
    e.setValueDouble(3);
    keys("=");
    EXPECT_EQ(text(), "5");

    DisplayNumber v(w.settings);
    // Sign, digits and power of ten: -125 * 10^-2 = -1.25.
    v.setParts(-1, 125, -2);
    e.setValue(v);
    EXPECT_EQ(text(), "-1.25");
    EXPECT_DOUBLE_EQ(e.getValue(), -1.25);
    EXPECT_DOUBLE_EQ(e.y().toDouble(), -1.25);
}

TEST_F(CalcEngineTest, MemoryKeysActOnTheCurrentRegister)
{
    keys("5 MemoryStore c MemoryRecall");
    EXPECT_EQ(text(), "5");
    EXPECT_TRUE(w.memory.isInUse());
    keys("2 MemoryAdd 9");
    EXPECT_EQ(text(), "9"); // M+ ended the entry: 9 starts a new number
    keys("c MemoryRecall");
    EXPECT_EQ(text(), "7");
    keys("MemoryClear");
    EXPECT_FALSE(w.memory.isInUse());

    keys("c 3 + MemoryRecall 4 =");
    EXPECT_EQ(text(), "7"); // the recalled 0 was the second operand, replaced by 4
}

TEST_F(CalcEngineTest, MemoryFollowsTheBase)
{
    w.setBase(NumberSettings::Hexadecimal);
    e.onBaseChanged();
    // Memory is converted like the registers: FF stored in hexadecimal is recalled as 255 in
    // decimal, and -1 stored in decimal comes back as FFFFFFFF.
    keys("DigitF DigitF MemoryStore");
    w.setBase(NumberSettings::Decimal);
    e.onBaseChanged();
    keys("c MemoryRecall");
    EXPECT_EQ(text(), "255");

    keys("1 ChangeSign MemoryStore");
    w.setBase(NumberSettings::Hexadecimal);
    e.onBaseChanged();
    keys("c MemoryRecall");
    EXPECT_EQ(text(), "FFFFFFFF");
}

TEST_F(CalcEngineTest, UndoRestoresThePendingCalculation)
{
    keys("2 + 3 =");
    ASSERT_EQ(text(), "5");
    // Undo brings back the 3 together with the pending "2 +", which the next equals proves by
    // reaching 5 again.
    e.undo();
    EXPECT_EQ(text(), "3");
    EXPECT_EQ(e.state(), CalcEngine::ResultShown); // a restored typing state becomes 0
    keys("=");
    EXPECT_EQ(text(), "5");
}

TEST_F(CalcEngineTest, UndoKeepsFiftyStepsAndMergesEqualValues)
{
    EXPECT_FALSE(e.canUndo());
    // Each round types a number and clears the entry, which records one step. With 60 rounds and
    // room for 50, the steps for 11 to 60 remain, and undoing them all ends at 11.
    for (int i = 1; i <= 60; ++i) {
        for (char ch : std::to_string(i))
            e.handleKey(charToKey(static_cast<char16_t>(ch), Mode::Engineering, Logic::Algebraic));
        e.handleKey(Key::ClearEntry);
    }
    EXPECT_EQ(e.undoHistory().size(), 50u);
    std::string last;
    while (e.canUndo()) {
        e.undo();
        last = text();
    }
    EXPECT_EQ(last, "11"); // 1..10 fell out

    // A snapshot of an unchanged x replaces the newest one.
    keys("c 4 ClearEntry");
    const std::size_t n = e.undoHistory().size();
    keys("4 ClearEntry");
    EXPECT_EQ(e.undoHistory().size(), n);
}

TEST_F(CalcEngineTest, LabelIsCutTo29Characters)
{
    e.setLabel(u"abcdefghijklmnopqrstuvwxyz0123456789");
    EXPECT_EQ(e.label(), u"abcdefghijklmnopqrstuvwxyz012");
}

// A money field with two fixed decimals, no negative values, a maximum of 100 and the label "Fee"
// used in its warnings. The checks are set up but not switched on; each test does that itself. The
// mode is changed after the world is built, so the settings must be recomputed.
class CalcEngineChecks : public ::testing::Test {
protected:
    CalcEngineChecks()
    {
        w.settings.mode = Mode::Currency;
        w.settings.recompute();
        e.setFixedDecimals(2);
        e.enableNegativeCheck();
        e.setMaximum(100);
        e.setLabel(u"Fee");
    }
    EngineWorld w;
    CalcEngine e{w.context, w.texts.fieldText[0]};
    std::string text() const { return utf8(w.texts.fieldText[0]); }
    void keys(const std::string& s) { press(e, w, s); }
};

TEST_F(CalcEngineChecks, RoundFinishedValuesButNotTyping)
{
    e.setChecksActive(true);
    keys("1 . 2 3 4");
    EXPECT_EQ(text(), "1.23"); // two decimals may be typed in this mode
    e.setValueDouble(12.346);
    EXPECT_EQ(text(), "12.35");
    // The stored value is rounded as well as the text, so later calculations start from 12.35 and
    // not 12.346.
    EXPECT_DOUBLE_EQ(e.getValue(), 12.35);
}

TEST_F(CalcEngineChecks, WarnOncePerViolation)
{
    e.setChecksActive(true);
    keys("5 ChangeSign =");
    // The value is still negative, so the same violation must not be reported again.
    keys("=");
    ASSERT_EQ(w.sink.messages.size(), 1u);
    EXPECT_EQ(w.sink.messages[0].kind, MessageKind::Warning);
    // Built from the message resource, so the test follows its wording; a text without "%s" would
    // make replace throw.
    const std::u16string expected = [] {
        std::u16string t(res::text(40060));
        t.replace(t.find(u"%s"), 2, u"Fee");
        return t;
    }();
    EXPECT_EQ(w.sink.messages[0].text, expected);
    keys("c 5 ChangeSign =");
    EXPECT_EQ(w.sink.messages.size(), 2u); // back above 0 in between

    keys("1 5 0 =");
    ASSERT_EQ(w.sink.messages.size(), 3u);
    EXPECT_NE(w.sink.messages[2].text.find(u"Fee"), std::u16string::npos);
    EXPECT_NE(w.sink.messages[2].text.find(u"100"), std::u16string::npos);
}

TEST_F(CalcEngineChecks, InactiveFieldsStayQuietUntilShown)
{
    // Switching the checks on examines the value already held, so the warning held back here comes
    // then, once.
    e.setValueDouble(-3);
    EXPECT_TRUE(w.sink.messages.empty());
    e.setChecksActive(true);
    EXPECT_EQ(w.sink.messages.size(), 1u);
}

// Returning true means the hook has used up the key. Key 100 then hands back twice the value it
// was given, key 101 reports an error, and other keys go on to the engine.
class FakeHook final : public KeyHook {
public:
    bool filterKey(KeyCode key, double value) override
    {
        seen = value;
        if (key == 100) {
            hasResult = true;
            result = value * 2;
            return true;
        }
        if (key == 101) {
            error = true;
            return true;
        }
        return false;
    }
    double seen = 0;
};

TEST_F(CalcEngineTest, KeyHookSeesKeysFirst)
{
    FakeHook hook;
    e.attachKeyHook(&hook);
    keys("2 1");
    e.handleKey(100);
    EXPECT_DOUBLE_EQ(hook.seen, 21);
    EXPECT_EQ(text(), "42");
    EXPECT_EQ(e.state(), CalcEngine::ResultShown);
    keys("3");
    EXPECT_EQ(text(), "3"); // not consumed: a new number
    e.handleKey(101);
    EXPECT_EQ(text(), "-error-");
    EXPECT_TRUE(e.isError());
}

} // namespace

namespace {

// Any key sequence, in any base, logic and word size, leaves the engine in a
// defined state with a bounded text (the sanitizer build checks the rest).
TEST(CalcEngineRobustness, RandomKeySequencesStayWellDefined)
{
    // A fixed seed makes a failing run repeatable. It is not reset between logics, so each gets a
    // different stretch of the sequence.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps at 2^32 by definition. The shift drops the low bits, which
        // repeat with short periods in such a generator, and leaves 24-bit numbers.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (Logic logic : kAllLogics) {
        EngineWorld w(logic);
        CalcEngine e(w.context, w.texts.fieldText[0]);
        e.setFixedDecimals(2);
        e.enableNegativeCheck();
        e.setMaximum(100);
        e.setChecksActive(true);
        for (int i = 0; i < 20000; ++i) {
            const std::uint32_t r = next();
            // The rare events come first: about one step in 97 changes the base, fewer undo or set
            // a value, and the rest send a key code from 0 to 131.
            if (r % 97 == 0) {
                w.setBase(static_cast<int>(next() % 4));
                e.onBaseChanged();
            } else if (r % 89 == 0) {
                e.undo();
            } else if (r % 83 == 0) {
                e.setValueDouble(static_cast<double>(static_cast<std::int32_t>(next())) / 7.0);
            } else {
                e.handleKey(static_cast<KeyCode>(next() % 132));
            }
            w.random.value = next();
            ASSERT_LT(w.texts.fieldText[0].size(), SharedTexts::kFieldTextCapacity);
            ASSERT_GE(int(w.state.openParenCount), 0);
            ASSERT_GE(int(e.parenLevel()), 0);
        }
        TapeLineList lines;
        e.tape().buildLines(lines, u"x", w.settings);
        EXPECT_FALSE(lines.empty());
    }
}

} // namespace
