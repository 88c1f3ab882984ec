/*
 * Checks which clipboard texts are accepted as numbers and where the value lands. An EngineWorld
 * supplies the settings, context and text store, and an EngineSet is built on it, so the world is
 * declared first and outlives the set. One test pastes into the current field and reads the shown
 * text; the other pastes into a field chosen by index and reads the engine's value.
 */
#include <gtest/gtest.h>

#include <string>

#include "CalcEngineTestWorld.h"
#include "engine/EngineSet.h"
#include "engine/Paste.h"

using namespace tb;
using namespace tb::test;

namespace {

struct PasteCase {
    int base;
    bool grouping;
    const char16_t* text;
    bool accepted;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failing parameter, so
// it has to share the namespace of PasteCase.
std::ostream& operator<<(std::ostream& os, const PasteCase& c) { return os << utf8(c.text); }

class Paste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(Paste, IntoTheCurrentField)
{
    const PasteCase& c = GetParam();
    EngineWorld w{Logic::Algebraic};
    w.settings.grouping = c.grouping;
    w.setBase(c.base);
    EngineSet set(w.context, w.texts);
    set.selectMode(Mode::Engineering);
    // The typed 1 gives both outcomes a visible mark: a refused paste leaves "1", and an accepted
    // one replaces it, giving "FF" and not "1FF".
    set.routeKey(Key::Digit1);
    EXPECT_EQ(pasteText(set, w.settings, c.text), c.accepted);
    EXPECT_EQ(utf8(w.texts.fieldText[0]), c.shown);
}

// A text is taken whole or not at all: "102" in binary is refused, not cut to "10". Accepted
// values are formatted anew, so "1.5e3" shows as "1500".
INSTANTIATE_TEST_SUITE_P(
    Texts, Paste,
    ::testing::Values(PasteCase{0, true, u"1,234.5", true, "1,234.5"},
                      PasteCase{0, false, u"-0.25", true, "-0.25"},
                      PasteCase{0, false, u"1.5e3", true, "1500"},
                      // A text that is no number leaves the typed 1 alone.
                      PasteCase{0, false, u"abc", false, "1"},
                      PasteCase{0, false, u"", false, "1"},
                      PasteCase{0, false, u"-error-", false, "1"},
                      PasteCase{1, false, u"ff", true, "FF"},
                      PasteCase{1, false, u"-1", false, "1"},
                      PasteCase{3, false, u"102", false, "1"},
                      PasteCase{3, false, u"101", true, "101"},
                      // What terminals and spreadsheets copy: white space around the number.
                      PasteCase{0, false, u"42\n", true, "42"},
                      PasteCase{0, false, u"  42 ", true, "42"},
                      PasteCase{0, false, u"42\r\n", true, "42"},
                      PasteCase{1, false, u"\tff\n", true, "FF"},
                      PasteCase{0, false, u" \n", false, "1"},
                      PasteCase{0, false, u"4 2", false, "1"}));

TEST(PasteIntoField, TakesADecimalNumberIntoTheNamedField)
{
    EngineWorld w{Logic::Algebraic};
    EngineSet set(w.context, w.texts);
    set.selectMode(Mode::Mortgage);
    set.selectField(2);
    // Field 0 is written while field 2 is selected, and the selection must not move.
    EXPECT_TRUE(pasteIntoField(set, w.settings, 0, u"250000"));
    EXPECT_EQ(set.mortgageEngine(0).getValue(), 250000);
    EXPECT_EQ(set.currentIndex(), 2);
    EXPECT_TRUE(pasteIntoField(set, w.settings, 0, u" 250000\r\n"));
    EXPECT_FALSE(pasteIntoField(set, w.settings, 0, u"12a"));
    EXPECT_FALSE(pasteIntoField(set, w.settings, 7, u"1"));
    EXPECT_EQ(set.mortgageEngine(0).getValue(), 250000);
}

} // namespace
