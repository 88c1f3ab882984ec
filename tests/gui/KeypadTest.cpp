// The keypad: hit tests of every layout, sliding, modifiers, pages, selectors, the
// RPN substitutions and which pictures a key draws.
#include <gtest/gtest.h>

#include "app/core/Settings.h"
#include "app/gui/SkinSettings.h"
#include "platform/Drawing.h"
#include "skin/Keypad.h"
#include "skin/SkinFile.h"
#include "skin/SkinPainter.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

using test::RecordingPoster;

// Fixture that holds one keypad over a synthetic skin, together with the settings, the poster and
// the click counter it reports to. Tests set the settings first, then call make, then send points
// through press and release. They read the outcome from the posted codes, the changed settings and
// the drawn pixels.
class KeypadTest : public ::testing::Test {
protected:
    // The comma operator runs test::app() before the skin is built, and its result is dropped.
    // painter_ is already constructed on skin_ when the body loads the skin, so loading has to
    // come before anything is drawn.
    explicit KeypadTest(std::vector<int> unlabelled = {})
        : bytes_((test::app(), test::syntheticSkin(std::move(unlabelled)))), skin_(std::span(bytes_))
    {
        skin_.load(0, 0);
    }

    // Replaces the previous keypad, so a Keypad or KeyButton reference from an earlier call
    // dangles afterwards. The settings, poster.codes and clicks carry over, which is why loops
    // clear the codes and set the pages again before each case.
    Keypad& make(int mode)
    {
        settings.currentMode = modeFromInt(mode);
        pad_ = std::make_unique<Keypad>(painter_, screenSettingsOf(settings), poster, [this] { ++clicks; });
        return *pad_;
    }
    // Base-pixel point, a little inside the key whose corner is given.
    static QPoint on(int x, int y) { return {x + 3, y + 3}; }
    // Returns only what release reports. A selector item acts on the press and its release gives
    // false, so a false result here does not mean that nothing happened.
    bool tap(QPoint p)
    {
        pad_->press(p);
        return pad_->release(p);
    }
    // The lookup goes by the key's plain code, which SHIFT and HYP leave alone: after 48,
    // tapKey(60) still finds the key although it posts 64. A missing key fails the test without
    // ending it, and the && then keeps the null pointer from being used.
    bool tapKey(int code)
    {
        KeyButton* k = pad_->keyWithCode(code);
        EXPECT_NE(k, nullptr) << code;
        return k && tap(QPoint(k->x + 2, k->y + 2));
    }
    // Looks at the key list only, not at selector items. Comparing the result with a one-element
    // vector therefore also proves that no second visible key lies under the point.
    std::vector<int> visibleCodes(int x, int y) const
    {
        std::vector<int> out;
        for (const auto& k : pad_->keys())
            if (k->visible && k->contains(on(x, y)))
                out.push_back(k->code1);
        return out;
    }

    // The declaration order matters: skin_ views these bytes, painter_ is built on skin_, and pad_
    // comes last so that it is destroyed before everything it was given.
    std::vector<std::uint8_t> bytes_;
    SkinFile skin_;
    DisplayScale scale_{};
    SkinPainter painter_{skin_, scale_, test::solid(11, 20, qRgb(255, 255, 255))};
    Settings settings;
    RecordingPoster poster;
    int clicks = 0;
    std::unique_ptr<Keypad> pad_;
};

// No two visible keys (selector items included) overlap in any state of any mode.
TEST_F(KeypadTest, VisibleKeysNeverOverlap)
{
    struct State {
        int mode, radix;
        bool page;
    };
    std::vector<State> states;
    for (int m : {0, 3, 4, 5, 6})
        states.push_back({m, 0, true});
    // Mode 1 is tried with each radix on both pages, giving 8 states. Mode 2 adds its two pages
    // and the other five modes one state each, 15 in all.
    for (int r = 0; r < 4; ++r)
        for (bool p : {true, false})
            states.push_back({1, r, p});
    states.push_back({2, 0, true});
    states.push_back({2, 0, false});
    for (const State& s : states) {
        // The radix and pages are set before make, so the keypad is built directly in the state
        // under test instead of being tapped into it.
        settings.engineeringRadix = s.radix;
        settings.functionPage = settings.statisticsPage = s.page;
        Keypad& pad = make(s.mode);
        // Items of one selector share their edge pixel; the first item takes it.
        std::vector<std::pair<const KeyButton*, int>> shown; // key, selector group (0 = key list)
        for (const auto& k : pad.keys())
            if (k->visible)
                shown.push_back({k.get(), 0});
        // ++group sits first in the condition, so the number advances even for an absent or hidden
        // selector. Each selector thus has its own number from 1 up, and 0 stays reserved for the
        // keys.
        int group = 0;
        for (SelectorId id : {SelectorId::Radix, SelectorId::Angle, SelectorId::WordSize, SelectorId::Model})
            if (KeySelector* sel = pad.selector(id); ++group && sel && sel->isVisible())
                for (int i = 0; i < sel->count(); ++i)
                    shown.push_back({&sel->item(i), group});
        // Keeps the pair loop from passing merely because nothing was shown.
        ASSERT_GT(shown.size(), 10u) << "mode " << s.mode;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const KeyButton& a = *shown[i].first;
            EXPECT_GT(a.width, 0);
            EXPECT_LE(a.right, 240) << "mode " << s.mode << " code " << a.code1;
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                // Only items of the same selector are excused. Group 0 is tested explicitly
                // because two ordinary keys share that number and must still be compared.
                if (shown[i].second != 0 && shown[i].second == shown[j].second)
                    continue;
                const KeyButton& b = *shown[j].first;
                // The comparisons are strict, so a key that starts exactly where its neighbour's
                // right or bottom ends does not count as overlapping.
                const bool overlap = a.x < b.right && b.x < a.right && a.y < b.bottom && b.y < a.bottom;
                EXPECT_FALSE(overlap) << "mode " << s.mode << " radix " << s.radix << ": " << a.code1 << " and "
                                      << b.code1;
            }
        }
    }
}

TEST_F(KeypadTest, TapsPostTheCodeOfTheKeyUnderThePen)
{
    struct Case {
        int mode, x, y, code;
    };
    // x and y are a key's top left corner, and on() moves the tap 3 pixels inside: {0, 43, 118,
    // 12} taps (46, 121) in mode 0 and expects code 12.
    const Case cases[] = {
        {0, 43, 118, 12}, {0, 4, 50, 90},   {0, 160, 50, 89},   {0, 199, 229, 33}, {0, 160, 82, 1},
        {0, 4, 229, 23},  {0, 121, 229, 25}, {1, 199, 39, 1},   {1, 199, 79, 3},   {1, 52, 79, 60},
        {1, 4, 101, 91},  {1, 4, 128, 63},  {1, 199, 128, 31}, {1, 160, 238, 37}, {1, 160, 157, 35},
        {2, 151, 59, 96}, {2, 134, 79, 106}, {2, 160, 157, 94}, {2, 4, 128, 109},  {2, 199, 101, 114},
        {3, 179, 95, 87}, {3, 121, 238, 25}, {3, 199, 211, 3},  {4, 179, 67, 87},  {4, 121, 238, 31},
        {5, 4, 157, 22},  {6, 199, 239, 33}, {6, 43, 152, 12},
    };
    for (const Case& c : cases) {
        // Without this, the tap on 91 in mode 1 would leave the second function page on, and the
        // later case at (199, 128) would find 59 instead of 31.
        settings.functionPage = settings.statisticsPage = true; // Fn1 and Fx tapped below turn them
        Keypad& pad = make(c.mode);
        poster.codes.clear();
        const QPoint p = on(c.x, c.y);
        EXPECT_TRUE(pad.keypadArea().contains(p)) << c.mode << " " << c.code;
        EXPECT_TRUE(tap(p)) << c.mode << " " << c.code;
        EXPECT_EQ(poster.codes, std::vector<int>{c.code}) << "mode " << c.mode << " at " << c.x << "," << c.y;
    }
}

TEST_F(KeypadTest, LowestRowsOfTheMoneyKeypadsAreOutsideItsArea)
{
    Keypad& pad = make(3);
    EXPECT_TRUE(pad.keypadArea().contains(QPoint(50, 259)));
    EXPECT_FALSE(pad.keypadArea().contains(QPoint(50, 261))); // still on the 0 key
    // visibleCodes adds 3 to each coordinate, so this looks at (50, 261), the very point just
    // found outside the area. The key reaches further down than the area that accepts taps.
    EXPECT_EQ(visibleCodes(47, 258), std::vector<int>{5});
}

TEST_F(KeypadTest, SlidingOffCancelsAndSlidingBackOnPosts)
{
    Keypad& pad = make(0);
    const QPoint inside = on(43, 118), outside(20, 300);
    ASSERT_TRUE(pad.press(inside));
    // currentKey is meaningful only after a press that hit a key, hence the ASSERT before it. The
    // reference is then used to watch the same key through the moves.
    KeyButton& seven = *pad.currentKey();
    EXPECT_EQ(seven.pressedLook, 1);
    EXPECT_TRUE(pad.move(outside));
    EXPECT_EQ(seven.pressedLook, 0);
    EXPECT_FALSE(pad.move(outside)); // no change while still outside
    EXPECT_FALSE(pad.release(outside));
    EXPECT_TRUE(poster.codes.empty());

    pad.press(inside);
    pad.move(outside);
    EXPECT_TRUE(pad.move(inside));
    EXPECT_EQ(seven.pressedLook, 1);
    EXPECT_TRUE(pad.release(inside));
    EXPECT_EQ(seven.pressedLook, 0);
    EXPECT_EQ(poster.codes, std::vector<int>{12});
    // One click for each of the two presses; sliding back onto the key adds none.
    EXPECT_EQ(clicks, 2);
}

TEST_F(KeypadTest, ShiftAndHypActOnceOnTheNextKey)
{
    struct Case {
        std::vector<int> keys; // plain codes of the keys tapped
        std::vector<int> posted;
    };
    // A modifier lasts until a key uses it. In {48, 60, 61} SHIFT turns 60 into 64 and 61 is plain
    // again. In {48, 68, 60} HYP does not use up SHIFT, so both act on 60 and give 72, while HYP
    // alone turns 61 into 73.
    const Case cases[] = {
        {{48, 60, 61}, {48, 64, 61}},
        {{48, 68, 60}, {48, 68, 72}},
        {{68, 48, 61}, {68, 48, 73}},
        {{68, 62}, {68, 71}},
        {{48, 48, 60}, {48, 48, 60}}, // SHIFT twice is off again
        {{48, 12, 60}, {48, 12, 60}}, // a digit consumes SHIFT
    };
    for (const Case& c : cases) {
        make(1);
        poster.codes.clear();
        for (int code : c.keys)
            tapKey(code);
        EXPECT_EQ(poster.codes, c.posted);
        EXPECT_FALSE(pad_->shiftOn());
        EXPECT_FALSE(pad_->hypOn());
        EXPECT_EQ(pad_->keyWithCode(48)->pressedLook, 0);
    }
}

TEST_F(KeypadTest, ShiftShowsItsKeyDownAndTheShiftedKeysInverted)
{
    Keypad& pad = make(1);
    tapKey(48);
    EXPECT_TRUE(pad.shiftOn());
    EXPECT_EQ(pad.keyWithCode(48)->pressedLook, 1);
    EXPECT_TRUE(pad.keyWithCode(60)->shiftOn);
    EXPECT_FALSE(pad.keyWithCode(12)->shiftOn); // no shifted code
    EXPECT_TRUE(pad.selector(SelectorId::Angle)->item(1).shiftOn);

    QImage dc = makeSurface(240, 296);
    pad.drawAll(dc);
    KeyButton& sin = *pad.keyWithCode(60);
    // The inverted look comes from shiftOn at drawing time. pressedLook stays 0, so the two must
    // not be taken for the same state.
    EXPECT_EQ(dc.pixel(sin.x + 20, sin.y + 12), test::kKeyDown); // up, but drawn inverted
    EXPECT_EQ(sin.pressedLook, 0);
    EXPECT_EQ(dc.pixel(pad.keyWithCode(12)->x + 20, pad.keyWithCode(12)->y + 12), test::kKeyUp);

    // Rebuilding drops a pending SHIFT, both on the keypad and on the keys that showed it.
    pad.rebuild();
    EXPECT_FALSE(pad.shiftOn());
    EXPECT_FALSE(pad.keyWithCode(60)->shiftOn);
}

TEST_F(KeypadTest, RadixSelectorSwitchesRowsAndRaisesItsFlag)
{
    Keypad& pad = make(1);
    tapKey(48); // SHIFT on: a selector tap clears it
    poster.codes.clear();
    // A selector item takes effect on the press: the setting, the change flags and the row
    // visibility are already new before the pen lifts, and the release posts nothing.
    ASSERT_TRUE(pad.press(on(52, 39))); // HEX
    EXPECT_TRUE(pad.selectorHit());
    EXPECT_TRUE(pad.fullRedraw());
    EXPECT_FALSE(pad.release(on(52, 39)));
    EXPECT_TRUE(poster.codes.empty());
    EXPECT_EQ(settings.engineeringRadix, 1);
    EXPECT_TRUE(pad.changes().radixChanged);
    EXPECT_EQ(pad.changes().previousRadix, 0);
    EXPECT_FALSE(pad.shiftOn());
    EXPECT_EQ(visibleCodes(4, 79), std::vector<int>{15});
    EXPECT_FALSE(pad.keyWithCode(60)->visible);
    EXPECT_TRUE(pad.selector(SelectorId::WordSize)->isVisible());
    EXPECT_FALSE(pad.selector(SelectorId::Angle)->isVisible());

    // The selected item again: only the click.
    pad.clearChanges();
    // The flags stay raised until cleared, so the check for an unchanged radix needs clearChanges
    // first. The click is counted as a difference because earlier taps clicked too.
    const int clicksBefore = clicks;
    EXPECT_FALSE(pad.press(on(52, 39)));
    EXPECT_FALSE(pad.fullRedraw());
    EXPECT_FALSE(pad.changes().radixChanged);
    EXPECT_EQ(clicks, clicksBefore + 1);

    // OCT hides both rows, and only background shows under the word-size items.
    tap(on(100, 39));
    EXPECT_TRUE(visibleCodes(4, 79).empty());
    EXPECT_TRUE(visibleCodes(52, 79).empty());
    // The surface starts white, so finding the background colour proves that drawAll painted there
    // and did not just leave the spot alone.
    QImage dc = makeSurface(240, 296, Qt::white);
    pad.drawAll(dc);
    EXPECT_EQ(dc.pixel(60, 85), test::kBackground);
    EXPECT_EQ(dc.pixel(160, 90), test::kBackground); // where tan was
}

TEST_F(KeypadTest, AngleItemsChangeTheUnitOrConvertWithShift)
{
    Keypad& pad = make(1);
    tap(on(100, 59)); // RAD
    EXPECT_EQ(settings.angleUnit, 1);
    EXPECT_TRUE(pad.changes().angleChanged);
    EXPECT_FALSE(pad.changes().convertAngle);

    // Otherwise angleChanged would still be set from the RAD tap and would prove nothing about the
    // second one.
    pad.clearChanges();
    tapKey(48);
    tap(on(148, 59)); // SHIFT, then GRAD: convert to grads
    EXPECT_TRUE(pad.changes().angleChanged);
    EXPECT_TRUE(pad.changes().convertAngle);
    EXPECT_EQ(pad.changes().conversionTarget, 2);
    EXPECT_EQ(settings.angleUnit, 1); // the window makes the target current after converting
    // The selector already shows the target, 2, while settings.angleUnit is still 1. Code that
    // runs between the tap and the conversion sees the two differ.
    EXPECT_EQ(pad.selector(SelectorId::Angle)->selectedIndex(), 2);
    EXPECT_FALSE(pad.shiftOn());
}

TEST_F(KeypadTest, WordSizeSelectorStoresTheSize)
{
    // A radix other than 0 is needed before make, because the word-size items then take the place
    // of the angle items in that row.
    settings.engineeringRadix = 3;
    Keypad& pad = make(1);
    tap(on(132, 59)); // 8 BIT
    // The stored value is 2 for the 8 BIT item, not the number of bits.
    EXPECT_EQ(settings.wordSize, 2);
    EXPECT_TRUE(pad.changes().wordSizeChanged);
}

TEST_F(KeypadTest, RpnLogicSubstitutesKeysAndLeavingItRestoresThem)
{
    struct Case {
        int mode, plain, rpn;
    };
    const Case cases[] = {{0, 33, 84}, {0, 2, 4}, {1, 33, 84}, {1, 2, 4}, {1, 35, 85}, {1, 36, 86}};
    for (const Case& c : cases) {
        settings.logic = Logic::Simple;
        Keypad& pad = make(c.mode);
        // The pointer is kept across logicChanged on purpose: the substitution changes the codes
        // inside the same KeyButton, and leaving RPN must restore both code1 and currentCode
        // there.
        KeyButton* k = pad.keyWithCode(c.plain);
        ASSERT_NE(k, nullptr);
        settings.logic = Logic::Rpn;
        pad.logicChanged();
        EXPECT_TRUE(pad.fullRedraw());
        EXPECT_EQ(k->code1, c.rpn);
        poster.codes.clear();
        tap(QPoint(k->x + 2, k->y + 2));
        EXPECT_EQ(poster.codes, std::vector<int>{c.rpn});
        settings.logic = Logic::Algebraic;
        pad.logicChanged();
        EXPECT_EQ(k->code1, c.plain);
        EXPECT_EQ(k->currentCode, c.plain);
    }
    // Built while RPN is on, and no parentheses swap in the Simple mode.
    settings.logic = Logic::Rpn;
    make(0);
    EXPECT_EQ(pad_->keyWithCode(33), nullptr);
    EXPECT_NE(pad_->keyWithCode(84), nullptr);
    EXPECT_EQ(pad_->keyWithCode(85), nullptr);
    make(2);
    // Mode 2 keeps its plain key 33 even while RPN is on.
    EXPECT_NE(pad_->keyWithCode(33), nullptr);
}

TEST_F(KeypadTest, FunctionPagesToggle)
{
    settings.functionPage = true;
    make(1);
    EXPECT_EQ(visibleCodes(43, 101), std::vector<int>{49});
    tapKey(91);
    EXPECT_FALSE(settings.functionPage);
    EXPECT_EQ(visibleCodes(43, 101), std::vector<int>{38});
    EXPECT_EQ(visibleCodes(4, 128), std::vector<int>{63}); // K is on both pages
    tap(on(4, 101)); // Fn2
    EXPECT_TRUE(settings.functionPage);
    // The page keys post their codes as well as turning the page. Fn2 takes the place of Fn1 at
    // the same spot, so two taps there give 91 and then 92.
    EXPECT_EQ(poster.codes, (std::vector<int>{91, 92}));

    settings.functionPage = false;
    make(1);
    EXPECT_EQ(visibleCodes(199, 128), std::vector<int>{59});
}

TEST_F(KeypadTest, StatisticsPagesAndModelSelector)
{
    settings.statisticsPage = true;
    Keypad& pad = make(2);
    EXPECT_EQ(pad.keyWithCode(108)->visible, false);
    EXPECT_EQ(visibleCodes(43, 101), std::vector<int>{110});
    tapKey(107); // Fx shows the y page
    EXPECT_FALSE(settings.statisticsPage);
    EXPECT_EQ(visibleCodes(43, 101), std::vector<int>{120});
    tap(on(4, 101)); // Fy
    EXPECT_TRUE(settings.statisticsPage);

    poster.codes.clear();
    // Unlike the radix items, a model item posts a code, and does so on the press. The release
    // adds no second one, and neither does pressing the selected item again.
    EXPECT_TRUE(pad.press(on(52, 39))); // LOG posts at once
    EXPECT_EQ(poster.codes, std::vector<int>{98});
    EXPECT_FALSE(pad.release(on(52, 39)));
    EXPECT_EQ(settings.selectedModel, 1);
    EXPECT_FALSE(pad.press(on(52, 39))); // selected already
    EXPECT_EQ(poster.codes, std::vector<int>{98});
}

TEST_F(KeypadTest, KeyClickFollowsTheSetting)
{
    settings.keyClick = false;
    make(0);
    tap(on(43, 118));
    EXPECT_EQ(clicks, 0);
    // No new make here: the keypad has to follow the setting as it stands at the time of the
    // press.
    settings.keyClick = true;
    tap(on(43, 118));
    EXPECT_EQ(clicks, 1);
}

TEST_F(KeypadTest, KeysDrawTheirSpriteAndLabelForTheirLook)
{
    Keypad& pad = make(0);
    QImage dc = makeSurface(240, 296, Qt::white);
    pad.drawAll(dc);
    const KeyButton& seven = *pad.keyWithCode(12);
    EXPECT_EQ(dc.pixel(seven.x + 20, seven.y + 20), test::kKeyUp);
    EXPECT_EQ(dc.pixel(seven.x + 3, seven.y + 3), test::kLabelUp);
    EXPECT_EQ(dc.pixel(seven.x + 36, seven.y + 32), test::kKeyUp); // last pixel of 37 x 33
    EXPECT_EQ(dc.pixel(seven.x + 37, seven.y + 10), qRgb(255, 255, 255)); // the gap before 8
    // Left without a release so that the key is still down when drawCurrent repaints it over the
    // earlier picture.
    pad.press(on(43, 118));
    pad.drawCurrent(dc);
    EXPECT_EQ(dc.pixel(seven.x + 20, seven.y + 20), test::kKeyDown);
    EXPECT_EQ(dc.pixel(seven.x + 3, seven.y + 3), test::kLabelDown);
}

class UnlabelledKeypadTest : public KeypadTest {
protected:
    // 12 is the code of the key that gets no label entry in the synthetic skin; key 13 keeps its
    // label and serves as the comparison.
    UnlabelledKeypadTest() : KeypadTest({12}) {}
};

TEST_F(UnlabelledKeypadTest, KeyWithoutLabelEntryDrawsOnlyItsSprite)
{
    Keypad& pad = make(0);
    QImage dc = makeSurface(240, 296, Qt::white);
    pad.drawAll(dc);
    const KeyButton& seven = *pad.keyWithCode(12);
    EXPECT_EQ(dc.pixel(seven.x + 3, seven.y + 3), test::kKeyUp);
    const KeyButton& eight = *pad.keyWithCode(13);
    EXPECT_EQ(dc.pixel(eight.x + 3, eight.y + 3), test::kLabelUp);
}

TEST_F(KeypadTest, DoubledScaleDoublesPositions)
{
    // A second skin over the same bytes, loaded for the doubled scale. The fixture's own skin and
    // painter are single size, so this test builds its keypad directly and sets the mode itself.
    SkinFile big{std::span(bytes_)};
    big.load(1, 0);
    const DisplayScale two{1, 1};
    SkinPainter painter(big, two, test::solid(22, 40, qRgb(255, 255, 255)));
    settings.currentMode = Mode::Simple;
    Keypad pad(painter, screenSettingsOf(settings), poster);
    const KeyButton& seven = *pad.keyWithCode(12);
    EXPECT_EQ(seven.x, 86);
    EXPECT_EQ(seven.y, 236);
    EXPECT_EQ(seven.width, 74);
    EXPECT_EQ(seven.height, 66);
    // The point is 70 by 60 pixels inside the key, within the doubled 74 x 66 but beyond the
    // single 37 x 33, so hit testing must use the scaled size as well.
    EXPECT_TRUE(pad.press(QPoint(86 + 70, 236 + 60)));
}

} // namespace
} // namespace tb
