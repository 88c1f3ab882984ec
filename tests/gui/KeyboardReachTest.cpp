// The converter and tip screens and the menu strip with the keyboard alone: Tab
// walks the lists and SWAP with a visible mark, the open keys open a list, the
// arrows, Enter and Escape work inside it, and Left / Right move between menus.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

#include "app/core/AppState.h"
#include "app/gui/FocusRing.h"
#include "app/gui/MainMenus.h"
#include "app/gui/ModeListBoxes.h"
#include "engine/KeyCode.h"
#include "modes/UnitDatabase.h"
#include "platform/QtText.h"
#include "skin/MainScreen.h"
#include "tests/engine/ScratchFolderTest.h"
#include "tests/gui/ProgramRun.h"

namespace tb {
namespace {

using test::pump;

class KeyboardReachTest : public test::ScratchFolderTest {
protected:
    KeyboardReachTest() : ScratchFolderTest("tb-keyboard") {}

    // A key as the user presses it: to the widget with the focus, the open
    // list's box while a list is open.
    static void press(test::ProgramRun& run, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      const QString& text = {})
    {
        QWidget* to = &run.w();
        if (const int open = run.w().lists().openList())
            to = run.w().lists().listWidget(open);
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(to, &e);
        pump();
    }
    static QRgb pixel(test::ProgramRun& run, QPoint p) { return run.w().screenImage().pixel(p); }
    static QRgb skinShadow(test::ProgramRun& run) { return run.w().screen().painter().focusMarkColours().dark.rgb(); }
    static QString field(test::ProgramRun& run) { return toQString(run.state().world().texts().fieldText[0]); }
};

TEST_F(KeyboardReachTest, TabWalkChoosesAUnitAndSwapsWithTheKeyboardOnly)
{
    test::ProgramRun run(dir, Mode::Units);
    ModeListBoxes& lists = run.w().lists();
    const UnitDatabase& units = *run.state().unitDatabase();
    // The mark's first dot sits just inside the box's text area.
    const QPoint categoryMark = lists.boxRect(listid::Category).topLeft() + QPoint(2, 2);
    const QRgb unmarked = pixel(run, categoryMark);

    press(run, Qt::Key_Tab);
    EXPECT_EQ(lists.focusedList(), listid::Category);
    EXPECT_EQ(pixel(run, categoryMark), skinShadow(run)) << "the focused list shows the mark";
    press(run, Qt::Key_Tab);
    EXPECT_EQ(lists.focusedList(), listid::From);
    EXPECT_EQ(pixel(run, categoryMark), unmarked) << "the mark leaves with the focus";

    // Space opens From; two entries down and Enter choose.
    const int from = units.fromAndTo().first;
    press(run, Qt::Key_Space);
    ASSERT_EQ(lists.openList(), listid::From);
    press(run, Qt::Key_Down);
    press(run, Qt::Key_Down);
    press(run, Qt::Key_Return);
    EXPECT_FALSE(lists.isOpen());
    EXPECT_EQ(units.fromAndTo().first, from + 2);
    EXPECT_EQ(lists.selected(listid::From), from + 2);
    EXPECT_EQ(lists.focusedList(), listid::From) << "the focus stays on the list that chose";

    // Typing still goes to the input field; Up and Down do not touch the lists.
    press(run, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    EXPECT_EQ(field(run), QStringLiteral("7"));
    press(run, Qt::Key_Down);
    EXPECT_EQ(units.fromAndTo().first, from + 2);

    // Tab, Tab: past To to SWAP, which Space presses; Shift+Tab walks back.
    const auto before = units.fromAndTo();
    press(run, Qt::Key_Tab);
    press(run, Qt::Key_Tab);
    ASSERT_EQ(lists.focusedList(), 0);
    const KeyButton* swap = run.w().screen().keypad().keyWithCode(WindowKey::Swap);
    ASSERT_NE(swap, nullptr);
    EXPECT_TRUE(swap->focused);
    press(run, Qt::Key_Space);
    EXPECT_EQ(units.fromAndTo(), std::make_pair(before.second, before.first));
    EXPECT_EQ(lists.selected(listid::From), before.second);
    press(run, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(lists.focusedList(), listid::To);
    EXPECT_FALSE(swap->focused);

    // After SWAP the ring comes back to the input field, where Space opens nothing.
    press(run, Qt::Key_Tab);
    press(run, Qt::Key_Tab);
    EXPECT_EQ(lists.focusedList(), 0);
    EXPECT_FALSE(swap->focused);
    press(run, Qt::Key_Space);
    EXPECT_FALSE(lists.isOpen());
}

TEST_F(KeyboardReachTest, EscapeClosesAnOpenListAndEnterChoosesInIt)
{
    test::ProgramRun run(dir, Mode::Units);
    ModeListBoxes& lists = run.w().lists();
    run.w().tapOrPostKey(Key::Digit5);
    press(run, Qt::Key_Tab);
    const int category = lists.selected(listid::Category);

    press(run, Qt::Key_Down, Qt::AltModifier);
    ASSERT_EQ(lists.openList(), listid::Category);
    press(run, Qt::Key_Down);
    press(run, Qt::Key_Escape);
    EXPECT_FALSE(lists.isOpen());
    EXPECT_EQ(lists.selected(listid::Category), category) << "Escape chooses nothing";
    EXPECT_EQ(field(run), QStringLiteral("5")) << "the closing Escape is not the clear key";

    press(run, Qt::Key_F4);
    ASSERT_EQ(lists.openList(), listid::Category);
    const QStringList before = lists.entries(listid::From);
    press(run, Qt::Key_Down);
    press(run, Qt::Key_Enter);
    EXPECT_FALSE(lists.isOpen());
    EXPECT_EQ(lists.selected(listid::Category), category + 1);
    EXPECT_EQ(run.state().unitDatabase()->currentCategoryPosition(), category + 1);
    EXPECT_NE(lists.entries(listid::From), before) << "the unit lists follow the new category";
}

TEST_F(KeyboardReachTest, TipListsTakeTheFocusInReadingOrderWithoutSwap)
{
    test::ProgramRun run(dir, Mode::Tip);
    FocusRing* ring = run.w().findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    using namespace listid;
    EXPECT_EQ(ring->stops(), (std::vector<int>{Persons, Tip, Tax, Basis}));
    press(run, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(run.w().lists().focusedList(), Basis) << "Shift+Tab from the field goes to the last";
    run.w().switchMode(toInt(Mode::Mortgage));
    EXPECT_TRUE(ring->stops().empty());
}

TEST_F(KeyboardReachTest, LeftAndRightMoveBetweenTheStripMenus)
{
    test::ProgramRun run(dir, Mode::Simple);
    run.w().undoButton(); // the strip's buttons
    QMenu& main = run.w().mainMenu();
    QMenu& mode = run.w().modeMenu();
    QMenu& options = run.w().optionsMenu();
    auto key = [](QMenu& menu, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(&menu, &e);
        pump();
    };
    main.popup(run.w().mapToGlobal(QPoint(0, 0)));
    pump();
    key(main, Qt::Key_Right);
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(mode.isVisible());
    key(mode, Qt::Key_Right);
    EXPECT_TRUE(options.isVisible());
    key(options, Qt::Key_Right);
    EXPECT_TRUE(main.isVisible()) << "from the last round to the first";
    key(main, Qt::Key_Left);
    EXPECT_TRUE(options.isVisible());
    EXPECT_FALSE(main.isVisible());

    // Right on the memory submenu's entry opens the submenu, not the next menu.
    QAction* memory = nullptr;
    for (QAction* a : options.actions())
        if (a->menu())
            memory = a;
    ASSERT_NE(memory, nullptr);
    options.setActiveAction(memory);
    key(options, Qt::Key_Right);
    EXPECT_TRUE(options.isVisible());
    EXPECT_FALSE(main.isVisible());
    options.hide();
    memory->menu()->hide();
}

} // namespace
} // namespace tb
