/*
 * Drives an EngineSet through typed key scripts, mode changes and logic switches, then compares
 * what it shows and reports with fixed expectations. A test builds its own SetWorld, so neither
 * settings nor engine values pass from one test to the next. Keys travel from the script through
 * routeKey to the current field, and results are read back from the shown text, the engine values
 * or the recorders attached by pointer. A mode is selected before keys are sent, since the mode
 * decides which fields exist and which one is current.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CalcEngineTestWorld.h"
#include "engine/EngineSet.h"

using namespace tb;
using namespace tb::test;

namespace {

// Serves both directions: setInput logs what the set reports as (field index, value), while
// getInput hands out the numbers in stored when fields are loaded.
class RecordingListener final : public FieldListener {
public:
    void setInput(std::int32_t index, double value) override { inputs.emplace_back(index, value); }
    // The index is not checked, so stored needs an entry for each field that will be asked for.
    double getInput(std::int32_t index) override { return stored[static_cast<std::size_t>(index)]; }
    void recalculate() override { ++recalculations; }
    void writeResultText() override { ++resultWrites; }

    std::vector<std::pair<int, double>> inputs;
    std::vector<double> stored = {0, 0, 0, 0, 0};
    int recalculations = 0;
    int resultWrites = 0;
};

class RecordingIndicator final : public UndoIndicator {
public:
    void setUndoEnabled(bool on) override { states.push_back(on); }
    std::vector<bool> states;
};

// w must stay declared before set: members are built in declaration order, and set is constructed
// from w.context and w.texts.
struct SetWorld {
    EngineWorld w{Logic::Algebraic};
    EngineSet set{w.context, w.texts};

    // The set already exists when this body runs and is not told of the new logic. Choose the mode
    // after construction, as the tests do.
    explicit SetWorld(Logic logic = Logic::Algebraic) { w.settings.logic = logic; }

    void keys(const std::string& script)
    {
        // The logic is read at each call, so a script sent after setLogic is translated for the
        // new logic.
        forEachKey(script, w.settings.logic, [&](KeyCode key) { set.routeKey(key); });
    }
    std::string text(int i = 0) const { return utf8(w.texts.fieldText[static_cast<std::size_t>(i)]); }
    // The setting has to change before the call, because onLogicChanged takes no argument that
    // could tell the new logic.
    void setLogic(Logic logic)
    {
        w.settings.logic = logic;
        set.onLogicChanged();
    }
};

TEST(EngineSet, LogicSwitchShowsEachEnginesOwnValue)
{
    SetWorld s;
    s.set.selectMode(Mode::Simple);
    s.keys("5");
    s.setLogic(Logic::Rpn);
    EXPECT_EQ(s.set.currentEngine(), &s.set.rpnEngine());
    EXPECT_EQ(s.text(), "0");
    // This 7 belongs to the RPN engine alone: the algebraic one still shows 5 afterwards and goes
    // on from it to 6, and the last switch brings the 7 back.
    s.keys("7 Enter");
    s.setLogic(Logic::Algebraic);
    EXPECT_EQ(s.text(), "5");
    s.keys("+ 1 =");
    EXPECT_EQ(s.text(), "6");
    s.setLogic(Logic::Rpn);
    EXPECT_EQ(s.text(), "7");
}

TEST(EngineSet, CalculatorEngineCatchesUpWithABaseChangeItMissed)
{
    SetWorld s(Logic::Rpn);
    s.set.selectMode(Mode::Engineering);
    s.keys("1 ChangeSign");
    s.setLogic(Logic::Algebraic);
    // The base changes while the algebraic engine is current. The RPN engine holds -1 and adapts
    // only when it is shown again, as the 32-bit pattern FFFFFFFF. Back in decimal that pattern
    // reads 2^32 - 1 = 4294967295, not -1.
    s.w.setBase(NumberSettings::Hexadecimal);
    s.set.onBaseChanged();
    s.setLogic(Logic::Rpn);
    EXPECT_EQ(s.text(), "FFFFFFFF");
    // Both engines adapt when the mode is entered again.
    s.w.setBase(NumberSettings::Decimal);
    s.set.selectMode(Mode::Simple);
    EXPECT_EQ(s.text(), "4294967295");
}

TEST(EngineSet, RemembersTheFieldOfCurrencyAndMortgage)
{
    SetWorld s;
    s.set.selectMode(Mode::Currency);
    EXPECT_EQ(s.set.fieldCount(), 2);
    EXPECT_EQ(s.set.currentIndex(), 1);
    s.set.selectMode(Mode::Mortgage);
    EXPECT_EQ(s.set.currentIndex(), 0);
    s.set.selectField(3);
    s.set.selectField(5); // beyond the fields: ignored
    s.set.selectMode(Mode::Simple);
    s.set.selectMode(Mode::Mortgage);
    // Field 3 survives the detour through Simple, and the refused 5 has not replaced it.
    EXPECT_EQ(s.set.currentIndex(), 3);
    EXPECT_EQ(s.set.currentEngine(), &s.set.mortgageEngine(3));
    s.set.selectMode(static_cast<Mode>(99)); // an unknown mode keeps the fields
    EXPECT_EQ(s.set.fieldCount(), 5);
}

TEST(EngineSet, ListenerHearsEveryChangeOfTheCurrentField)
{
    SetWorld s;
    RecordingListener l;
    s.set.selectMode(Mode::Currency);
    s.set.setListener(&l);
    // Attaching a listener reports a field at once, before any key is typed.
    ASSERT_EQ(l.inputs.size(), 1u);
    s.keys("4 2");
    EXPECT_EQ(l.inputs.back(), std::make_pair(1, 42.0));
    s.set.setCurrentValue(7);
    EXPECT_EQ(l.inputs.back(), std::make_pair(1, 7.0));
    s.set.setFieldValue(0, 3.5);
    EXPECT_EQ(l.inputs.back(), std::make_pair(0, 3.5));
    EXPECT_EQ(s.text(0), "3.5");
    // The count so far is kept instead of a fixed number, so the test does not depend on how many
    // reports the typed digits caused.
    const std::size_t heard = l.inputs.size();
    s.set.setFieldValue(2, 9); // no such field in this mode
    s.set.setFieldValue(-1, 9);
    EXPECT_EQ(l.inputs.size(), heard);
    // Each reported input is paired with one recalculation.
    EXPECT_EQ(l.recalculations, static_cast<int>(heard));
    // Memory store, add and clear change no value and are not heard.
    s.set.memoryStore();
    s.set.memoryAdd();
    s.set.memoryClear();
    EXPECT_EQ(l.inputs.size(), heard);
    s.set.memoryRecall();
    EXPECT_EQ(l.inputs.size(), heard + 1);
}

TEST(EngineSet, FieldsAreConfiguredAsTheirModesNeed)
{
    SetWorld s;
    s.set.selectMode(Mode::Currency);
    s.set.selectField(0);
    s.set.setCurrentValue(1.236);
    // Field 0 of Currency keeps two decimals, so 1.236 becomes 1.24.
    EXPECT_DOUBLE_EQ(s.set.currentEngine()->getValue(), 1.24);
    s.set.setCurrentValue(-1);
    ASSERT_EQ(s.w.sink.messages.size(), 1u);
    EXPECT_NE(s.w.sink.messages[0].text.find(res::text(40062)), std::u16string::npos);
    // Both -1 and 150 bring one message each, which makes two in total. The last check below
    // relies on that number.
    s.set.setCurrentValue(150);
    ASSERT_EQ(s.w.sink.messages.size(), 2u);
    EXPECT_EQ(s.set.mortgageEngine(2).label(), res::text(40066));
    EXPECT_EQ(s.set.tipEngine().label(), res::text(40069));
    // Checks run only while the field is shown.
    s.set.selectMode(Mode::Simple);
    s.set.setFieldValue(0, -5);
    EXPECT_EQ(s.w.sink.messages.size(), 2u);
}

TEST(EngineSet, UndoIndicatorFollowsTheCurrentField)
{
    SetWorld s;
    RecordingIndicator ind;
    s.set.setUndoIndicator(&ind);
    s.set.selectMode(Mode::Simple);
    // Selecting a mode must already have reported a state, since back() needs a non-empty vector.
    EXPECT_FALSE(ind.states.back());
    s.keys("2 +");
    EXPECT_TRUE(ind.states.back());
    EXPECT_TRUE(s.set.canUndo());
    s.set.selectMode(Mode::Tip);
    // The undo history belongs to the field: Tip has nothing to undo, and going back to Simple
    // reports its steps again.
    EXPECT_FALSE(ind.states.back());
    s.set.selectMode(Mode::Simple);
    EXPECT_TRUE(ind.states.back());
    // "2 +" left two steps, so the indicator goes off only after the second undo.
    s.set.undo();
    s.set.undo();
    EXPECT_FALSE(ind.states.back());
}

TEST(EngineSet, RecentListHasABlockPerField)
{
    SetWorld s;
    s.set.selectMode(Mode::Currency);
    // Currency starts on field 1, so the sum lands in the second block and the first holds just a
    // header and a placeholder.
    s.keys("2 + 3 =");
    TapeLineList lines;
    s.set.buildRecentList(lines);
    // An ASSERT, because the lines below index into the list.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].kind, TapeLine::Header);
    EXPECT_NE(lines[0].text.find(res::text(40062)), std::u16string::npos);
    EXPECT_EQ(lines[1].kind, TapeLine::Placeholder);
    EXPECT_EQ(lines[1].text, u"<" + std::u16string(res::text(40071)) + u">");
    EXPECT_EQ(lines[2].kind, TapeLine::Header);
    EXPECT_EQ(lines.back().text, u"5");

    s.set.clearTapes();
    lines.clear();
    s.set.buildRecentList(lines);
    // Two fields with a header and a placeholder each make four lines.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].kind, TapeLine::Placeholder);
}

TEST(EngineSet, LoadsTheStoredFieldValues)
{
    SetWorld s;
    RecordingListener currency, mortgage;
    currency.stored = {1.5, 20};
    mortgage.stored = {100000, 30, 6.5, 1200, 800};
    // Null sources are accepted, and the unit field keeps 0.
    s.set.loadFieldValues(nullptr, &currency, &mortgage, nullptr);
    EXPECT_EQ(s.set.currencyEngine(1).getValue(), 20);
    EXPECT_EQ(s.set.mortgageEngine(2).getValue(), 6.5);
    EXPECT_EQ(s.set.unitEngine().getValue(), 0);
    // Loading is no user step: nothing to undo.
    s.set.selectMode(Mode::Mortgage);
    EXPECT_FALSE(s.set.canUndo());
}

TEST(EngineSet, StatisticsFieldGoesThroughTheHook)
{
    // Returning false lets the key go on to the field. Returning true with hasResult set puts
    // result in its place, so key 100 shows 42.
    struct Hook final : KeyHook {
        bool filterKey(KeyCode key, double value) override
        {
            seen = value;
            if (key != 100)
                return false;
            hasResult = true;
            result = 42;
            return true;
        }
        double seen = -1;
    } hook;
    int refreshed = 0;
    SetWorld s;
    s.set.attachStatisticsHook(&hook, [&] { ++refreshed; });
    s.set.selectMode(Mode::Statistics);
    EXPECT_EQ(refreshed, 1);
    s.keys("7");
    // The 0 has replaced the initial -1, so the hook was called, and it got the value from before
    // the 7 was entered.
    EXPECT_EQ(hook.seen, 0);
    s.set.routeKey(100);
    EXPECT_EQ(s.text(), "42");
    // The calculator field has no hook.
    s.set.selectMode(Mode::Simple);
    hook.seen = -1;
    s.keys("3");
    EXPECT_EQ(hook.seen, -1);
}

} // namespace
