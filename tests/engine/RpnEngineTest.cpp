#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CalcEngineTestWorld.h"
#include "engine/RpnEngine.h"

using namespace tb;
using namespace tb::test;

namespace {

struct Rpn {
    EngineWorld w{Logic::Rpn};
    RpnEngine e{w.context, w.texts.fieldText[0], w.texts.stackText};

    Rpn& keys(const std::string& script)
    {
        press(e, w, script);
        return *this;
    }
    double reg(int i) const { return e.reg(i).toDouble(); }
    std::string text() const { return utf8(w.texts.fieldText[0]); }
    std::string stack(int i) const { return utf8(w.texts.stackText[static_cast<std::size_t>(i)]); }
};

struct StackCase {
    const char* keys;
    double x, y, z, t;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const StackCase& c) { return os << c.keys; }

class RpnStack : public ::testing::TestWithParam<StackCase> {};

TEST_P(RpnStack, LeavesRegisters)
{
    const StackCase& c = GetParam();
    Rpn r;
    r.keys(c.keys);
    EXPECT_DOUBLE_EQ(r.reg(0), c.x);
    EXPECT_DOUBLE_EQ(r.reg(1), c.y);
    EXPECT_DOUBLE_EQ(r.reg(2), c.z);
    EXPECT_DOUBLE_EQ(r.reg(3), c.t);
    EXPECT_EQ(r.text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RpnStack,
    ::testing::Values(
        StackCase{"1 Enter 2 Enter 3 Enter 4", 4, 3, 2, 1, "4"},
        // T is kept on a drop.
        StackCase{"1 Enter 2 Enter 3 Enter 4 +", 7, 2, 1, 1, "7"},
        StackCase{"1 Enter 2 Enter 3 Enter 4 RollDown", 3, 2, 1, 4, "3"},
        StackCase{"1 Enter 2 Enter 3 Enter 4 RollDown RollDown RollDown RollDown", 4, 3, 2, 1, "4"},
        // A point after an operation lifts the stack as a digit does.
        StackCase{"2 Enter 3 + . 5", 0.5, 5, 0, 0, "0.5"},
        // After ENTER typing replaces X without a second lift.
        StackCase{"2 Enter 3", 3, 2, 0, 0, "3"},
        StackCase{"2 Enter 3 + 4", 4, 5, 0, 0, "4"},
        StackCase{"3 Enter *", 9, 0, 0, 0, "9"},
        StackCase{"50 Enter 20 %", 10, 50, 0, 0, "10"},
        StackCase{"50 Enter 20 % +", 60, 0, 0, 0, "60"},
        StackCase{"5 Enter 3 SwapXY -", -2, 0, 0, 0, "-2"},
        StackCase{"2 Enter 10 Power", 1024, 0, 0, 0, "1024"},
        StackCase{"27 Enter 3 Root", 3, 0, 0, 0, "3"},
        StackCase{"7 Enter 0 Mod", 0, 7, 0, 0, "-error-"},
        // A function leaves Y alone.
        StackCase{"7 Enter 9 SquareRoot", 3, 7, 0, 0, "3"},
        StackCase{"7 Enter 9 SquareRoot 2", 2, 3, 7, 0, "2"},
        StackCase{"1 2 3 Backspace", 12, 0, 0, 0, "12"},
        StackCase{"5 ChangeSign", -5, 0, 0, 0, "-5"},
        StackCase{"5 Exponent 3 Enter", 5000, 5000, 0, 0, "5000"},
        StackCase{"5 Exponent 3 ChangeSign", 0.005, 0, 0, 0, "5.e-3"},
        StackCase{"1 . 5 Enter", 1.5, 1.5, 0, 0, "1.5"},
        StackCase{"1 Enter 2 Enter 3 Clear", 0, 0, 0, 0, "0"},
        StackCase{"1 Enter 2 ClearX", 0, 1, 0, 0, "0"},
        // Parentheses, nPr, nCr and random mean nothing here.
        StackCase{"5 OpenParen CloseParen Permutations Combinations Random", 5, 0, 0, 0, "5"}));

TEST(RpnEngine, ErrorAcceptsOnlyClear)
{
    Rpn r;
    r.keys("1 Enter 2 Enter 8 Enter 0 /");
    EXPECT_EQ(r.text(), "-error-");
    r.keys("5 + Enter SwapXY");
    EXPECT_EQ(r.text(), "-error-");
    // The operands stay where they were for undo.
    EXPECT_EQ(r.reg(1), 8);
    r.keys("Clear");
    EXPECT_EQ(r.text(), "0");
    EXPECT_EQ(r.reg(1), 0);
    EXPECT_EQ(r.reg(3), 0);
    r.keys("4 Enter 2 /");
    EXPECT_EQ(r.text(), "2");
}

TEST(RpnEngine, StackTextsFollowTheRegisters)
{
    Rpn r;
    EXPECT_EQ(r.text(), "0");
    r.keys("1 Enter 2 Enter 3");
    EXPECT_EQ(r.stack(0), "2");
    EXPECT_EQ(r.stack(1), "1");
    EXPECT_EQ(r.stack(2), "0");
    r.keys("+");
    EXPECT_EQ(r.stack(0), "1");
    EXPECT_EQ(r.stack(1), "0");
}

TEST(RpnEngine, UndoRestoresTheFourRegisters)
{
    Rpn r;
    r.keys("1 Enter 2 Enter 3 +");
    ASSERT_EQ(r.reg(0), 5);
    r.e.undo();
    EXPECT_EQ(r.reg(0), 3);
    EXPECT_EQ(r.reg(1), 2);
    EXPECT_EQ(r.reg(2), 1);
    EXPECT_EQ(r.text(), "3");
    EXPECT_EQ(r.stack(0), "2");
    // A restored stack counts as a result: the next number lifts it.
    r.keys("4");
    EXPECT_EQ(r.reg(1), 3);
}

TEST(RpnEngine, UndoHistoryDropsRepeatsAndKeepsFifty)
{
    Rpn r;
    r.keys("Clear Clear Clear");
    EXPECT_EQ(r.e.rpnUndoHistory().size(), 1u);
    for (int i = 0; i < 60; ++i)
        r.keys("1 +");
    EXPECT_EQ(r.e.rpnUndoHistory().size(), RpnUndoHistory::kCapacity);
    while (r.e.canUndo())
        r.e.undo();
    // The oldest ten steps fell out: the earliest state left holds 10 in X.
    EXPECT_EQ(r.reg(0), 1);
    EXPECT_EQ(r.reg(1), 10);
}

TEST(RpnEngine, ValuesFromOutsideLiftTheStack)
{
    Rpn r;
    r.keys("7");
    r.e.setValueDouble(5);
    EXPECT_EQ(r.reg(0), 5);
    EXPECT_EQ(r.reg(1), 7);
    r.keys("3 +");
    EXPECT_EQ(r.reg(0), 8);
    EXPECT_EQ(r.reg(1), 7);
    // With checks off (the field not shown) no snapshot is taken.
    EXPECT_EQ(r.e.rpnUndoHistory().size(), 1u) << "the + alone: the value from outside took none";
    Rpn quiet;
    quiet.e.setValueDouble(2);
    EXPECT_FALSE(quiet.e.canUndo());
    quiet.e.setChecksActive(true);
    quiet.e.setValueDouble(3);
    EXPECT_TRUE(quiet.e.canUndo());
}

TEST(RpnEngine, MemoryKeys)
{
    Rpn r;
    r.keys("5 MemoryStore Clear MemoryRecall");
    EXPECT_EQ(r.reg(0), 5);
    EXPECT_EQ(r.reg(1), 0);
    EXPECT_TRUE(r.w.memory.isInUse());
    // M+ ends the typing: the next digit starts a new number without a lift.
    r.keys("Clear 2 MemoryAdd 3");
    EXPECT_EQ(r.reg(0), 3);
    EXPECT_EQ(r.reg(1), 0);
    EXPECT_EQ(r.w.memory.decimalValue(0), 7);
}

TEST(RpnEngine, TaxKeysAndRate)
{
    Rpn r;
    r.keys("8 . 2 5 SetTaxRate");
    EXPECT_EQ(utf8(r.w.texts.rateText), "rate= 8.25%");
    r.keys("Clear 100 TaxPlus");
    EXPECT_EQ(r.text(), "108.25");
    r.keys("TaxMinus");
    EXPECT_EQ(r.text(), "100");
    r.keys("150 SetTaxRate");
    ASSERT_EQ(r.w.sink.messages.size(), 1u);
    EXPECT_EQ(r.w.sink.messages[0].text, res::text(40081));
    EXPECT_EQ(r.w.state.storedTaxRate, 8.25);
    // The rate typed is finished: the amount replaces it without a lift.
    r.keys("Clear 5 SetTaxRate 200 TaxPlus");
    EXPECT_EQ(r.text(), "210");
    EXPECT_EQ(r.reg(1), 0);
}

TEST(RpnEngine, BaseChangeAdaptsTheWholeStack)
{
    Rpn r;
    r.keys("1 ChangeSign Enter 2 0");
    r.w.setBase(NumberSettings::Hexadecimal);
    r.e.onBaseChanged();
    EXPECT_EQ(r.text(), "14");
    EXPECT_EQ(r.stack(0), "FFFFFFFF");
    r.keys("+");
    EXPECT_EQ(r.text(), "13");
    r.w.setBase(NumberSettings::Decimal);
    r.e.onBaseChanged();
    EXPECT_EQ(r.text(), "19");
    // The undo history adapted as well: the -1 of before reads 4294967295.
    r.e.undo();
    EXPECT_EQ(r.stack(0), "4294967295");
}

TEST(RpnEngine, WordSizeMasksX)
{
    Rpn r;
    r.w.setBase(NumberSettings::Hexadecimal);
    r.e.onBaseChanged();
    r.keys("1 DigitF DigitF WordByte");
    EXPECT_EQ(r.text(), "FF");
    EXPECT_EQ(r.reg(0), 255);
    // In decimal a word size leaves the value (and its sign) alone.
    Rpn d;
    d.keys("5 ChangeSign WordByte");
    EXPECT_EQ(d.text(), "-5");
}

TEST(RpnEngine, AngleConversionConvertsX)
{
    Rpn r;
    r.keys("180 ToRad");
    EXPECT_EQ(r.w.state.angleUnit, 1);
    EXPECT_NEAR(r.reg(0), 3.141592653589793, 1e-15);
    // The converted value is a result: the next number lifts it.
    r.keys("2 *");
    EXPECT_NEAR(r.reg(0), 6.283185307179586, 1e-15);
}

} // namespace

// Entry, memory, angle, tax and clear-x keys mean the same under both logics:
// the read-out and x agree key by key.
TEST(RpnEngine, SharedKeysReadAsInAlgebraicLogic)
{
    struct Case {
        const char* keys;
        const char* text;
    };
    const Case cases[] = {
        {"1 2 3 Backspace Backspace 4", "14"},
        {"1 . 5 0 ChangeSign", "-1.50"},
        {". Backspace 5", "5"},
        {"5 Exponent 3 ChangeSign", "5.e-3"},
        {"5 Exponent 3 ChangeSign Backspace Backspace ChangeSign", "5.e-"},
        {"5 Exponent 3 Backspace Backspace ChangeSign", "-5"},
        {"1 2 ClearEntry 7", "7"},
        {"4 ClearX", "0"},
        {"1 8 0 ToRad", "3.14159265359"},
        {"8 SetTaxRate 2 0 0 TaxPlus", "216"},
        {"8 SetTaxRate 2 1 6 TaxMinus", "200"},
        {"7 MemoryStore ClearEntry MemoryRecall", "7"},
        {"2 MemoryStore 3 MemoryAdd MemoryRecall", "5"},
    };
    for (const Case& c : cases) {
        EngineWorld algebraicWorld{Logic::Algebraic};
        CalcEngine algebraic{algebraicWorld.context, algebraicWorld.texts.fieldText[0]};
        Rpn r;
        std::vector<std::string> algebraicTexts, rpnTexts;
        forEachKey(c.keys, Logic::Algebraic, [&](KeyCode key) {
            algebraic.handleKey(key);
            algebraicTexts.push_back(utf8(algebraicWorld.texts.fieldText[0]));
        });
        forEachKey(c.keys, Logic::Rpn, [&](KeyCode key) {
            r.e.handleKey(key);
            rpnTexts.push_back(r.text());
        });
        EXPECT_EQ(rpnTexts, algebraicTexts) << c.keys;
        EXPECT_EQ(r.text(), c.text) << c.keys;
        EXPECT_EQ(r.e.x().toDouble(), algebraic.x().toDouble()) << c.keys;
        // The stack's X follows x as it changes.
        EXPECT_EQ(r.reg(0), algebraic.getValue()) << c.keys;
    }
}
