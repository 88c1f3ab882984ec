/*
 * Checks what the calculation tape records and how it is turned into lines. The first tests add
 * numbers and operations to a tape directly and pin which entries are merged or dropped; the later
 * ones press keys on an engine and read the tape it kept. Both compare lines written as number,
 * bar and operator, where either side may be empty. Formatting happens when the lines are built,
 * from the settings passed in at that moment.
 */
#include <gtest/gtest.h>

#include "CalcEngineTestWorld.h"
#include "engine/CalcTape.h"

using namespace tb;
using namespace tb::test;

namespace {

// The tape's lines as "text|operator" strings.
std::vector<std::string> lines(const CalcTape& tape, const NumberSettings& s, std::u16string_view label = {})
{
    TapeLineList list;
    tape.buildLines(list, label, s);
    std::vector<std::string> out;
    for (const TapeLine& l : list)
        out.push_back(utf8(l.text) + "|" + utf8(l.operatorText));
    return out;
}

using Lines = std::vector<std::string>;
// The line an end mark turns into; its operator side is empty, so tests expect it followed by a
// bare bar.
const std::string kDashes = "----------------------";

TEST(CalcTapeTest, OperationsCollapseExceptAroundParenthesesAndStackMoves)
{
    NumberSettings s;
    CalcTape t;
    // Each of the three operators takes the place of the one before, as when a user changes their
    // mind, so only the minus stays beside the 5.
    t.addNumber(5);
    t.addOperation(Key::Add);
    t.addOperation(Key::Multiply);
    t.addOperation(Key::Subtract);
    EXPECT_EQ(lines(t, s), (Lines{"5|-"}));

    t.addOperation(Key::OpenParen);   // kept beside "-"
    t.addOperation(Key::CloseParen);  // replaces "("
    t.addOperation(Key::Add);         // after ")" stands alone
    t.addOperation(Key::SwapXY);
    t.addOperation(Key::RollDown);
    EXPECT_EQ(lines(t, s), (Lines{"5|-", "|)", "|+", "|X<>Y", "|RDOWN"}));
}

TEST(CalcTapeTest, NumbersMarksAndClearsAreNotRepeated)
{
    NumberSettings s;
    s.grouping = false;
    CalcTape t;
    t.addEndMark(); // an empty tape takes one too
    t.addEndMark();
    t.addNumber(0);
    t.addOperation(Key::Clear);      // a cleared 0 records nothing
    t.addOperation(Key::ClearEntry);
    t.addNumber(2);
    t.addNumber(2);
    t.addOperation(Key::ClearX);     // only Clear and ClearEntry are dropped
    EXPECT_EQ(lines(t, s), (Lines{kDashes + "|", "0|", "2|CLX"}));
    t.clear();
    EXPECT_TRUE(t.empty());
}

TEST(CalcTapeTest, HeaderAndPlaceholderOfAnEmptyTape)
{
    NumberSettings s;
    CalcTape t;
    const std::string empty = utf8(std::u16string(res::text(40071)));
    EXPECT_EQ(lines(t, s, u"Value"), (Lines{" Value |", "<" + empty + ">|"}));
    EXPECT_EQ(lines(t, s), (Lines{"<" + empty + ">|"}));

    // Building adds to the list without emptying it: two builds of a header and one value make
    // four lines.
    TapeLineList list;
    t.addNumber(1);
    t.buildLines(list, u"A", s);
    t.buildLines(list, u"B", s);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].kind, TapeLine::Header);
    EXPECT_EQ(list[1].kind, TapeLine::Value);
    EXPECT_EQ(list[2].kind, TapeLine::Header);
}

class EngineTape : public ::testing::Test {
protected:
    EngineWorld w;
    CalcEngine e{w.context, w.texts.fieldText[0]};
    // No label is passed, so these lines start without a header.
    Lines tape() const { return lines(e.tape(), w.settings); }
    void keys(const std::string& s) { press(e, w, s); }
};

TEST_F(EngineTape, AlgebraicCalculation)
{
    keys("2 + 3 * 4 =");
    EXPECT_EQ(tape(), (Lines{"2|+", "3|*", "4|=", kDashes + "|", "14|"}));
}

TEST_F(EngineTape, ChainedFunctionRecordsTheSharedStepOnce)
{
    keys("4 SquareRoot SquareRoot");
    // The 2 is both the result of the first root and the operand of the second, yet it gets a
    // single line.
    EXPECT_EQ(tape(), (Lines{"4|\u221A", "2|\u221A", "1.414213562373|"}));
}

TEST_F(EngineTape, ClearReplacesThePendingOperator)
{
    keys("5 + c");
    EXPECT_EQ(tape(), (Lines{"5|C", "0|"}));
    keys("c");
    EXPECT_EQ(tape(), (Lines{"5|C", "0|"}));
}

TEST_F(EngineTape, GroupsPercentAndRepeatedEquals)
{
    keys("2 * ( 3 + 4 ) =");
    // The group's value 7 is not listed, so equals stands on a line without a number.
    EXPECT_EQ(tape(), (Lines{"2|*", "|(", "3|+", "4|)", "|=", kDashes + "|", "14|"}));
    e.tape().clear();
    keys("200 + 10 %");
    EXPECT_EQ(tape(), (Lines{"200|+", "10|%", "220|"}));
    e.tape().clear();
    keys("2 + 3 = =");
    // The second equals writes out the operation it repeats, 5 + 3, so the tape still adds up to
    // 8.
    EXPECT_EQ(tape(), (Lines{"2|+", "3|=", kDashes + "|", "5|+", "3|=", kDashes + "|", "8|"}));
}

TEST_F(EngineTape, FailedCalculationEndsWithoutAResult)
{
    keys("8 / 0 =");
    // Neither the equals sign nor an end mark follows the 0.
    EXPECT_EQ(tape(), (Lines{"8|/", "0|"}));
}

TEST_F(EngineTape, LinesFollowTheCurrentFormat)
{
    keys("1 2 3 4 5 + 1 =");
    // Changed after the calculation: the 12346 already on the tape is now shown with two decimals
    // as 1.23e+4.
    w.settings.userDisplayFormat = NumberSettings::Sci;
    w.settings.userPrecision = 2;
    w.settings.recompute();
    EXPECT_EQ(tape().back(), "1.23e+4|");
}

} // namespace
