// The world the driver and the window build: mode and option changes.
#include <gtest/gtest.h>

#include <string>

#include "app/core/CoreWorld.h"
#include "engine/KeyCode.h"
#include "resources/Resources.h"

using namespace tb;

namespace {

struct FixedRandom final : RandomSource {
    std::uint32_t next32() override { return 0; }
};

struct Listener final : FieldListener {
    void setInput(std::int32_t, double v) override { last = v; }
    // A value no test enters, so that "never called" differs from the 0 a listener hears when its
    // mode is entered.
    double last = -1;
};

// The world is built from references to the other three members, so they must be declared before
// it: members are built in this order and destroyed in reverse. Tests change settings directly and
// the world sees it, as it works on this same object.
struct World {
    Settings settings;
    NullWarningSink sink;
    FixedRandom random;
    CoreWorld world{settings, sink, random};

    void keys(std::initializer_list<KeyCode> codes)
    {
        for (KeyCode k : codes)
            world.engines().routeKey(k);
    }
    std::string text() const { return res::toUtf8(world.texts().fieldText[0]); }
};

TEST(CoreWorld, RpnWithTheStackShownShortensTheReadOut)
{
    World w;
    w.settings.logic = Logic::Algebraic;
    w.world.enterMode(Mode::Simple);
    w.keys({Key::Digit5});
    w.world.setLogic(Logic::Rpn);
    // Showing the stack is the default here, so choosing RPN alone brings the length down from 15
    // to 10.
    EXPECT_EQ(w.world.numbers().displayLength, 10);
    EXPECT_EQ(w.world.engines().currentEngine(), &w.world.engines().rpnEngine());
    w.world.setShowStack(false);
    EXPECT_EQ(w.world.numbers().displayLength, 15);
    w.world.setLogic(Logic::Algebraic);
    EXPECT_EQ(w.text(), "5");
    // Between simple and algebraic only the priorities change.
    w.world.setLogic(Logic::Simple);
    EXPECT_EQ(w.world.numbers().logic, Logic::Simple);
    EXPECT_EQ(w.text(), "5");
}

TEST(CoreWorld, TheEngineeringBaseAppliesInTheEngineeringModeOnly)
{
    World w;
    w.world.enterMode(Mode::Simple);
    w.keys({Key::Digit2, Key::Digit5, Key::Digit5});
    w.world.setEngineeringRadix(1);
    // Outside Engineering the choice is only remembered: the base stays 0 and 255 stays as typed.
    // Entering Engineering then applies it, and the same value reads FF with choice 1 and
    // 1111,1111 with choice 3.
    EXPECT_EQ(w.world.numbers().base, 0);
    EXPECT_EQ(w.text(), "255");
    w.world.enterMode(Mode::Engineering);
    EXPECT_EQ(w.text(), "FF");
    w.world.setEngineeringRadix(3);
    EXPECT_EQ(w.text(), "1111,1111");
    w.world.enterMode(Mode::Simple);
    EXPECT_EQ(w.text(), "255");
}

TEST(CoreWorld, CalculatorChangesLeaveAnotherModesReadOutAlone)
{
    World w;
    Listener units;
    w.world.registerModeObject(Mode::Units, &units);
    EXPECT_TRUE(w.world.modeAvailable(Mode::Units));
    EXPECT_FALSE(w.world.modeAvailable(Mode::Currency));
    w.world.enterMode(Mode::Units);
    w.keys({Key::Digit4, Key::Digit2});
    EXPECT_EQ(units.last, 42);
    // Both calculator engines write read-out 0 too.
    w.world.setWordSize(2);
    // Units is still the current mode, so neither this nor the word size change may replace the 42
    // typed there.
    w.world.setLogic(Logic::Rpn);
    EXPECT_EQ(w.text(), "42");
}

TEST(CoreWorld, WordSizeKeysSurviveAModeSwitch)
{
    World w;
    w.settings.engineeringRadix = 1;
    w.world.enterMode(Mode::Engineering);
    w.keys({Key::WordByte});
    w.world.enterMode(Mode::Simple);
    w.world.enterMode(Mode::Engineering);
    // The key cut the mask to its low 8 bits, and the round trip through Simple must not bring the
    // wider one back. The settings learn of the key only through captureState, which stores this
    // size as 2.
    EXPECT_EQ(w.world.numbers().wordMask, 0xFFu);
    w.world.captureState();
    EXPECT_EQ(w.settings.wordSize, 2);
}

TEST(CoreWorld, PasteGoesIntoTheCurrentField)
{
    World w;
    w.world.enterMode(Mode::Simple);
    EXPECT_TRUE(w.world.paste(u"1,234.5"));
    EXPECT_EQ(w.text(), "1,234.5");
    EXPECT_FALSE(w.world.paste(u"abc"));
    EXPECT_EQ(w.text(), "1,234.5");
}

TEST(CoreWorld, ModeWorkRunsBeforeTheModeObjectHearsItsField)
{
    World w;
    Listener object;
    w.world.registerModeObject(Mode::Units, &object);
    double heardDuringWork = 0;
    // The work runs inside enterMode, after the object was registered but before it is told its
    // field value, so it still finds the start value -1. The 0 arrives afterwards.
    w.world.enterMode(Mode::Units, [&] { heardDuringWork = object.last; });
    EXPECT_EQ(heardDuringWork, -1);
    EXPECT_EQ(object.last, 0);
}

TEST(CoreWorld, ReloadedSettingsReachTheEngines)
{
    World w;
    w.settings.taxRate = 7.5;
    w.settings.angleUnit = 1;
    w.settings.wordSize = 2;
    w.world.reloadSettings();
    EXPECT_EQ(w.world.engineState().storedTaxRate, 7.5);
    EXPECT_EQ(w.world.engineState().angleUnit, 1);
    // This copies the engines' values over the settings. Had reloadSettings failed to pass one on,
    // the engines' old value would now replace it and the checks below would show that.
    w.world.captureState(); // nothing may be lost on the way back
    EXPECT_EQ(w.settings.wordSize, 2);
    EXPECT_EQ(w.settings.angleUnit, 1);
    EXPECT_EQ(w.settings.taxRate, 7.5);
}

} // namespace
