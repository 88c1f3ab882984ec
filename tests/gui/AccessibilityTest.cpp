// The window as a screen reader sees it, through Qt's accessibility interfaces:
// keys found by name and pressed through their action, the read-outs' values and
// the events that announce their changes, the drop-down lists' choices.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <QAccessible>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>

#include "app/gui/ModeListBoxes.h"
#include "app/gui/PageNames.h"
#include "controls/MemoryPanel.h"
#include "engine/MemoryBank.h"
#include "gui/pages/Commands.h"
#include "gui/pages/Page.h"
#include "gui/pages/PageShelf.h"
#include "platform/QtText.h"
#include "resources/Language.h"
#include "skin/MainScreen.h"
#include "tests/engine/ScratchFolderTest.h"
#include "tests/gui/AccessibleEvents.h"
#include "tests/gui/PageDriving.h"
#include "tests/gui/ProgramRun.h"

namespace tb {
namespace {

using test::pump;

// Each test starts a ProgramRun on the scratch folder and works through the window's accessible
// children. Names are matched as English text, so the language is switched before a run is built
// and back to Chinese afterwards.
class AccessibilityTest : public test::ScratchFolderTest {
protected:
    AccessibilityTest() : ScratchFolderTest("tb-accessible") {}

    void SetUp() override
    {
        // The base class makes the folder with an ASSERT, which on failure returns only from the
        // base SetUp; the lines below still run.
        ScratchFolderTest::SetUp();
        test::app();
        test::listenToAccessibility();
        res::setLanguage(res::Language::English);
    }
    void TearDown() override
    {
        // The language outlives the fixture object, so it is put back here for whatever runs next
        // in the same process.
        res::setLanguage(res::Language::Chinese);
        test::stopListening();
        ScratchFolderTest::TearDown();
    }

    static QAccessibleInterface* windowOf(test::ProgramRun& run)
    {
        return QAccessible::queryAccessibleInterface(&run.w());
    }
    // Looks at direct children only and skips null ones. The order is that of the window's child
    // indexes.
    static std::vector<QAccessibleInterface*> children(QAccessibleInterface* parent, QAccessible::Role role)
    {
        std::vector<QAccessibleInterface*> out;
        for (int i = 0; i < parent->childCount(); ++i)
            if (QAccessibleInterface* c = parent->child(i); c && c->role() == role)
                out.push_back(c);
        return out;
    }
    // The first direct child whose name is exactly this, in the language of the moment. A miss
    // records a failure but does not stop the test, and gives null, so callers check the pointer
    // before they use it.
    static QAccessibleInterface* named(test::ProgramRun& run, const QString& name)
    {
        QAccessibleInterface* w = windowOf(run);
        for (int i = 0; i < w->childCount(); ++i)
            if (QAccessibleInterface* c = w->child(i); c && c->text(QAccessible::Name) == name)
                return c;
        ADD_FAILURE() << "nothing named " << name.toStdString();
        return nullptr;
    }
    static void press(test::ProgramRun& run, const QString& name)
    {
        QAccessibleInterface* key = named(run, name);
        // An ASSERT in a helper leaves only the helper: the calling test goes on after a key that
        // could not be pressed.
        ASSERT_TRUE(key && key->actionInterface());
        key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        pump();
    }
};

TEST_F(AccessibilityTest, KeysPressedThroughTheirActionChangeTheDisplayAndItsChangeIsAnnounced)
{
    test::ProgramRun run(dir);
    for (const char* name : {"7", "plus", "2", "equals"})
        press(run, QString::fromLatin1(name));
    QAccessibleInterface* display = named(run, toQString(res::text(40094)));
    ASSERT_TRUE(display);
    EXPECT_EQ(display->role(), QAccessible::EditableText);
    EXPECT_EQ(display->text(QAccessible::Value), QStringLiteral("9"));
    ASSERT_TRUE(display->textInterface());
    EXPECT_EQ(display->textInterface()->text(0, display->textInterface()->characterCount()), QStringLiteral("9"));
    // The change must be announced in both ways, as a new value and as updated text, each carrying
    // what the display now reads.
    EXPECT_TRUE(test::heard(display->object(), QAccessible::ValueChanged, QStringLiteral("9")));
    EXPECT_TRUE(test::heard(display->object(), QAccessible::TextUpdated, QStringLiteral("9")));
    // The typed keys go to the display.
    run.w().activateWindow();
    // Qt gives a widget the keyboard focus only in an active window, hence the activation first.
    run.w().setFocus();
    pump();
    EXPECT_EQ(windowOf(run)->focusChild(), display);
    EXPECT_TRUE(display->state().focused);
    EXPECT_TRUE(test::heard(display->object(), QAccessible::Focus));
    // The key lies where it is drawn, and is found there.
    QAccessibleInterface* seven = named(run, QStringLiteral("7"));
    // Both rect() and childAt() work in screen coordinates, so the centre can be passed on without
    // mapping.
    EXPECT_EQ(windowOf(run)->childAt(seven->rect().center().x(), seven->rect().center().y()), seven);
}

// Every key of every mode is a button with a name of its own, in the language of the moment.
TEST_F(AccessibilityTest, EveryKeyOfEveryModeIsANamedButton)
{
    test::ProgramRun run(dir);
    for (int mode = 0; mode < kModeCount; ++mode) {
        run.w().switchMode(mode);
        pump();
        Keypad& pad = run.w().screen().keypad();
        // The number of names to expect: one for each visible key, and for a visible selector one
        // for each of its choices, since every choice is a radio button of its own.
        int shown = 0;
        for (const auto& k : pad.keys())
            shown += k->visible;
        for (SelectorId id : {SelectorId::Radix, SelectorId::Angle, SelectorId::WordSize, SelectorId::Model})
            if (const KeySelector* s = pad.selector(id); s && s->isVisible())
                shown += s->count();
        auto keys = children(windowOf(run), QAccessible::Button);
        const auto radios = children(windowOf(run), QAccessible::RadioButton);
        keys.insert(keys.end(), radios.begin(), radios.end());
        // A set, so that two keys sharing a name count once. With 30 keys shown and two of them
        // called the same, it holds 29 names and the comparison with the count fails.
        std::set<QString> names;
        for (QAccessibleInterface* k : keys)
            if (k->actionInterface())
                names.insert(k->text(QAccessible::Name));
        EXPECT_EQ(int(names.size()), shown) << "mode " << mode;
        // A single nameless key would still be one distinct entry and pass the count, so the empty
        // name is looked for separately.
        EXPECT_EQ(names.count(QString()), 0u) << "mode " << mode;
    }
}

TEST_F(AccessibilityTest, NamesFollowTheLanguageAndTheModifiers)
{
    test::ProgramRun run(dir, Mode::Engineering);
    // The interfaces are fetched once and kept: the same object has to change its name as the
    // modifiers change, and a new lookup by the old name would find nothing.
    QAccessibleInterface* sine = named(run, QStringLiteral("sine"));
    QAccessibleInterface* shift = named(run, QStringLiteral("shift"));
    ASSERT_TRUE(sine && shift);
    EXPECT_TRUE(shift->state().checkable);
    EXPECT_FALSE(shift->state().checked);
    press(run, QStringLiteral("shift"));
    EXPECT_TRUE(shift->state().checked);
    EXPECT_EQ(sine->text(QAccessible::Name), QStringLiteral("inverse sine"));
    press(run, QStringLiteral("hyperbolic"));
    // Shift is still in force when the hyperbolic key is pressed, so the two modifiers combine in
    // one name.
    EXPECT_EQ(sine->text(QAccessible::Name), QStringLiteral("inverse hyperbolic sine"));
    EXPECT_TRUE(test::heard(sine->object(), QAccessible::NameChanged));
    EXPECT_EQ(named(run, QStringLiteral("base 16"))->role(), QAccessible::RadioButton);
    EXPECT_TRUE(named(run, QStringLiteral("base 10"))->state().checked);

    res::setLanguage(res::Language::Chinese);
    // Read straight after the switch, without another key or a pump: the name is made for the
    // language at the time of asking.
    EXPECT_EQ(sine->text(QAccessible::Name), QStringLiteral("反双曲正弦"));
}

TEST_F(AccessibilityTest, ADropDownListShowsItsChoiceAndOpensThroughItsAction)
{
    test::ProgramRun run(dir, Mode::Units);
    ModeListBoxes& lists = run.w().lists();
    QAccessibleInterface* category = named(run, QStringLiteral("category"));
    ASSERT_TRUE(category);
    EXPECT_EQ(category->role(), QAccessible::ComboBox);
    // The value is compared with what the list box itself shows, so the test does not depend on
    // which category a fresh run begins with.
    EXPECT_EQ(category->text(QAccessible::Value), lists.text(listid::Category));
    EXPECT_FALSE(category->state().expanded);

    category->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    pump();
    EXPECT_EQ(lists.openList(), int(listid::Category));
    EXPECT_TRUE(category->state().expanded);
    QListWidget* box = lists.listWidget(listid::Category);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), QStringLiteral("category"));

    // Takes whichever of the first two rows is not selected, so that the choice really changes and
    // a ValueChanged event is due. The list needs at least two entries.
    const int other = lists.selected(listid::Category) == 0 ? 1 : 0;
    box->setCurrentRow(other);
    // Setting the current row does not send itemClicked in Qt; the signal is emitted by hand to
    // stand for the user's click.
    emit box->itemClicked(box->item(other));
    pump();
    EXPECT_EQ(category->text(QAccessible::Value), lists.entries(listid::Category)[other]);
    EXPECT_TRUE(test::heard(category->object(), QAccessible::ValueChanged, lists.entries(listid::Category)[other]));
}

TEST_F(AccessibilityTest, AReadOutsMenuOpensThroughItsAction)
{
    test::ProgramRun run(dir);
    QAccessibleInterface* display = named(run, toQString(res::text(40094)));
    ASSERT_TRUE(display && display->actionInterface());
    EXPECT_TRUE(display->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    display->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    pump();
    EXPECT_TRUE(run.w().panelMenu().isVisible());
    run.w().panelMenu().close();
    // The tax-rate line is not one the pen can hold.
    QAccessibleInterface* rate = named(run, QStringLiteral("tax rate"));
    ASSERT_TRUE(rate);
    // With no action interface at all, a screen reader is offered neither a press nor a menu on
    // this line.
    EXPECT_EQ(rate->actionInterface(), nullptr);
}

TEST_F(AccessibilityTest, TheKeyboardsFocusOnAListOrSwapIsTheFocusOfTheScreen)
{
    test::ProgramRun run(dir, Mode::Currency);
    run.w().activateWindow();
    run.w().setFocus();
    pump();
    QAccessibleInterface* window = windowOf(run);
    QAccessibleInterface* from = named(run, QStringLiteral("from"));
    // The field is named by its place: 40062 for field 0, 40063 for the other. The current one is
    // asked for, as it holds the focus before Tab.
    QAccessibleInterface* field = named(run, toQString(res::text(run.w().currentField() == 0 ? 40062 : 40063)));
    ASSERT_TRUE(from && field);
    EXPECT_EQ(window->focusChild(), field);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // Sent directly to the window and handled before the call returns, so the event can live on
    // the stack.
    QApplication::sendEvent(&run.w(), &tab);
    pump();
    EXPECT_EQ(run.w().lists().focusedList(), int(listid::From));
    EXPECT_TRUE(from->state().focused);
    // The focus must move, not spread: the field gives it up while the list takes it, and the
    // window's focusChild agrees.
    EXPECT_FALSE(field->state().focused);
    EXPECT_EQ(window->focusChild(), from);
    EXPECT_TRUE(test::heard(from->object(), QAccessible::Focus));
}

TEST_F(AccessibilityTest, FormFieldsAreNamedAndChosenThroughTheirAction)
{
    test::ProgramRun run(dir, Mode::Mortgage);
    run.w().setFocus();
    pump();
    QAccessibleInterface* term = named(run, toQString(res::text(40065)));
    ASSERT_TRUE(term && term->actionInterface());
    // The term must start without the focus, or the action below would prove nothing.
    EXPECT_FALSE(term->state().focused);
    term->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    pump();
    EXPECT_EQ(run.w().currentField(), 1);
    EXPECT_TRUE(term->state().focused);
    press(run, QStringLiteral("3"));
    // The digit key names no field; its reaching the term shows that the action moved the real
    // input and not just the reported state.
    EXPECT_EQ(term->text(QAccessible::Value), QStringLiteral("3"));
    // Read-only results are static text.
    EXPECT_EQ(named(run, QStringLiteral("result"))->role(), QAccessible::StaticText);
}

TEST_F(AccessibilityTest, TheMemoryWindowsRegistersArePressedThroughTheirAction)
{
    test::ProgramRun run(dir);
    press(run, QStringLiteral("7"));
    // The memory key's menu is the window of registers, as the pen's hold opens it.
    QAccessibleInterface* store = named(run, QStringLiteral("memory store"));
    ASSERT_TRUE(store && store->actionInterface());
    store->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    pump();
    ASSERT_TRUE(run.w().memoryPanelOpen());
    QAccessibleInterface* memory = QAccessible::queryAccessibleInterface(run.w().memoryPanel());
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->role(), QAccessible::Dialog);
    EXPECT_EQ(memory->text(QAccessible::Name), run.w().memoryPanel()->caption());
    // Children count from 0, so child 2 is the register labelled M3 and index 2 in the memory
    // bank.
    QAccessibleInterface* third = memory->child(2);
    ASSERT_TRUE(third && third->actionInterface());
    EXPECT_TRUE(third->text(QAccessible::Name).startsWith(QStringLiteral("M3:")));
    // The buttons follow the registers.
    EXPECT_EQ(memory->child(MemoryPanel::kRows)->role(), QAccessible::Button);
    // Pressing a register here stores the displayed 7 in it and closes the window, so the result
    // is read from the memory bank.
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    pump();
    EXPECT_FALSE(run.w().memoryPanelOpen());
    EXPECT_EQ(run.state().world().memory().decimalValue(2), 7.0);
}

} // namespace
} // namespace tb

namespace tb {
namespace {

// The roles a user can act on or enter, for which a missing name counts as a failure. Everything
// else, such as labels and plain containers, may stay nameless.
bool operable(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button: case QAccessible::CheckBox: case QAccessible::RadioButton: case QAccessible::ComboBox:
    case QAccessible::EditableText: case QAccessible::SpinBox: case QAccessible::List: case QAccessible::Table:
    case QAccessible::PageTab: case QAccessible::Slider: case QAccessible::Link:
        return true;
    default: return false;
    }
}

// Walks the tree depth first and adds a line for each operable element without a name. The path is
// made of child indexes: "/0/3" is the fourth child of the root's first child.
void collectNameless(QAccessibleInterface* iface, const QString& path, QStringList& out, int depth = 0)
{
    // A null or invisible element ends its branch, children included. The root has depth 0, so
    // elements down to depth 12 are looked at.
    if (!iface || depth > 12 || iface->state().invisible)
        return;
    // A name of blanks alone counts as none. Elements without a QObject behind them have no class
    // to report and are listed as "item".
    if (operable(iface->role()) && iface->text(QAccessible::Name).trimmed().isEmpty())
        out << QStringLiteral("%1 role %2 (%3)").arg(path).arg(int(iface->role())).arg(iface->object() ? iface->object()->metaObject()->className() : "item");
    for (int i = 0; i < iface->childCount(); ++i)
        collectNameless(iface->child(i), path + QStringLiteral("/%1").arg(i), out, depth + 1);
}

// Sets no language, since its tests ask only whether a name is there and not what it says.
class PagesAccessibleTest : public test::ScratchFolderTest {
protected:
    PagesAccessibleTest() : ScratchFolderTest("tb-accessible-pages") {}
};

TEST_F(PagesAccessibleTest, EveryControlOfEveryPageHasAName)
{
    int pages = 0;
    for (const PageName& name : kPageNames) {
        // Each page gets a run of its own, started in the mode the table gives for it, or in
        // Simple when it gives none.
        test::ProgramRun run(dir, name.mode.value_or(Mode::Simple));
        PageShelf& shelf = run.w().pageShelf();
        shelf.setViewOnly(true);
        run.w().runCommand(name.command);
        Page* page = shelf.shown();
        // Some entries stand for a view within the page the command opens; their function turns
        // the opened page into that view.
        if (page && name.view)
            page = name.view(*page);
        if (!page || !page->window()) // the skin preview needs an installed skin
            continue;
        ++pages;
        // The window has to be shown before the walk: elements of a hidden one are invisible, the
        // walk would stop at the root, and the list would be empty whatever the names.
        page->window()->show();
        pump();
        QStringList nameless;
        collectNameless(QAccessible::queryAccessibleInterface(page->window()), QString(), nameless);
        EXPECT_TRUE(nameless.isEmpty()) << name.name << ": " << nameless.join(QStringLiteral("; ")).toStdString();
        page->window()->hide();
    }
    // Leaves room for one skipped page. If more fail to open, the test fails here instead of
    // passing on the few it could look at.
    EXPECT_GE(pages, int(std::size(kPageNames)) - 1);
}

TEST_F(PagesAccessibleTest, EveryControlOfEveryDialogHasAName)
{
    for (const int command : {int(command::Recent), int(command::Constants)}) {
        test::ProgramRun run(dir);
        QStringList nameless;
        bool ran = false;
        // Set up before the command, because a modal dialog keeps runCommand from returning until
        // it is closed. The handler inspects the dialog and then rejects it, which lets the
        // command finish.
        test::whenModal<QDialog>([&](QDialog& dialog) {
            ran = true;
            collectNameless(QAccessible::queryAccessibleInterface(&dialog), QString(), nameless);
            dialog.reject();
        });
        run.w().runCommand(command);
        // Without a dialog the list of nameless controls would be empty too, so the handler's
        // having run is checked first.
        EXPECT_TRUE(ran) << command;
        EXPECT_TRUE(nameless.isEmpty()) << command << ": " << nameless.join(QStringLiteral("; ")).toStdString();
    }
}

} // namespace
} // namespace tb
