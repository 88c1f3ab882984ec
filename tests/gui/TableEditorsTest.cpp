// The three table editors opened through their commands in a running window:
// driven with pen taps, buttons and keys, then checked in the model, in the
// window's drop-down lists, in the state files and after a restart.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "app/core/AppState.h"
#include "app/gui/MainWindow.h"
#include "app/gui/ModeListBoxes.h"
#include "app/gui/WindowWarningSink.h"
#include "controls/CheckListBox.h"
#include "controls/CurrencyRowsView.h"
#include "engine/KeyCode.h"
#include "engine/RandomSource.h"
#include "gui/pages/CurrencyEditPage.h"
#include "gui/pages/Commands.h"
#include "gui/pages/EditorCommands.h"
#include "gui/pages/PageMenuBar.h"
#include "gui/pages/TipListsPage.h"
#include "gui/pages/UnitsEditPage.h"
#include "platform/QtText.h"
#include "platform/UiTexts.h"
#include "resources/AssetIds.h"
#include "resources/Resources.h"
#include "skin/SkinFile.h"
#include "tests/engine/ScratchFolderTest.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/PageDriving.h"
#include "tests/gui/ProgramRun.h"

namespace tb {
namespace {

using test::pump;

// The point is in the widget's own coordinates. Both events go straight to `w` with sendEvent, so
// no hit test is made and the handlers have finished when this returns.
void tap(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    // Qt passes the button that changed and then the buttons held after the event, so a press
    // names its button twice.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(p), w->mapToGlobal(QPointF(p)), button, button,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    // After the release nothing is held any more, hence NoButton as the held state.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(p), w->mapToGlobal(QPointF(p)), button, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

// The page whose window is running modally, as the type asked for.
template <class P> P* runningPage()
{
    // No modal widget, a modal widget that is not a PageWindow, and a page of another type all end
    // in null, so callers must check the pointer before they drive the page.
    auto* window = qobject_cast<PageWindow*>(QApplication::activeModalWidget());
    return window ? dynamic_cast<P*>(&window->page()) : nullptr;
}

// Runs `inside` once the next modal loop runs.
void whenRunning(std::function<void()> inside) { QTimer::singleShot(0, std::move(inside)); }

// Buttons are found by their object name, which is the command id in decimal. The click is
// synchronous: if the command opens another modal page, this returns only once that page has
// closed.
void press(Page& page, int id)
{
    QAbstractButton* b = page.window()->findChild<QAbstractButton*>(QString::number(id));
    if (!b) // an entry of the page's menu bar
        b = page.window()->pageMenuBar().button(id);
    // A gtest ASSERT returns from this helper only, so the calling test goes on after a missing
    // button and its later checks run as well.
    ASSERT_NE(b, nullptr) << id;
    b->click();
}

// Types into a widget with key events (so that its validator sees each character).
void typeKeys(QWidget* w, const QString& text)
{
    // Characters go in one at a time because setText() would bypass the validator. A refused
    // character is dropped and the next one is still tried.
    for (QChar c : text) {
        // The event carries only its text. The key code is 0 and no release follows, which is
        // enough for a line edit to insert a character.
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &e);
    }
}

// One program run on a data folder, with the editors' helpers.
class ProgramRun : public test::ProgramRun {
public:
    explicit ProgramRun(const std::string& folder) : test::ProgramRun(folder, std::nullopt) {}

    QString result() { return toQString(state().world().texts().resultText); }
    QStringList entries(int list) { return w().lists().entries(list); }
    // The old entry is cleared first, so the result depends on `digits` alone. Only 0 to 9 may be
    // passed, as the key is reached by offset: '4' gives Digit0 + 4, and a decimal point would
    // give a code below Digit0.
    void type(const QString& digits)
    {
        w().keypadKey(Key::Clear);
        for (QChar c : digits)
            w().keypadKey(Key::Digit0 + (c.unicode() - u'0'));
    }
    // Opens the page of a command; `inside` drives it while it runs and ends it.
    template <class P> void edit(int command, std::function<void(P&)> inside)
    {
        // The lambda below holds this flag and `inside` by reference. Both stay alive while it can
        // run, because runCommand() blocks in the page's modal loop and pump() comes before the
        // return.
        bool ran = false;
        // The timer has to be queued before the command starts, since runCommand() does not come
        // back until the page is closed. The queued call then runs from inside the modal loop.
        whenRunning([&] {
            P* page = runningPage<P>();
            ASSERT_NE(page, nullptr);
            ran = true;
            inside(*page);
            // An ASSERT that fails in `inside` leaves that function before it has closed the page.
            // Without done() here the modal loop would never end and the test would hang where it
            // should fail.
            if (page->window()->isVisible()) // a failed expectation left it open
                page->window()->done(editorcmd::Unchanged);
        });
        w().runCommand(command);
        // If the command opened no modal page, the queued call is still waiting. It runs here,
        // while the locals it refers to exist, and fails on the null page.
        pump();
        EXPECT_TRUE(ran);
    }
};

// The runs of a test share one scratch folder, so a second start() reads what the first run left
// there. Tests that restart keep the first run in a block of its own, which destroys it before the
// second begins.
class TableEditorsTest : public test::ScratchFolderTest {
protected:
    TableEditorsTest() : ScratchFolderTest("tb-editors") {}

    // The mode numbers used here are 3 for units, 4 for currencies and 6 for tips. The caller owns
    // the run, and destroying it ends the program run.
    std::unique_ptr<ProgramRun> start(int mode)
    {
        auto run = std::make_unique<ProgramRun>(dir);
        run->w().switchMode(mode);
        return run;
    }
    // A file that can't be read gives an empty vector, so a caller that indexes the result relies
    // on the file being there.
    std::vector<std::uint8_t> file(const char* name) { return test::fileBytes(dir + "/" + name).value_or(std::vector<std::uint8_t>{}); }
    // Stands in for the message box: it stores text and kind and returns `answer` as the user's
    // reply, so true agrees to a question and false declines it. The function holds the fixture's
    // pointer and must not outlive it. Records add up until a test clears `messages`.
    MessageFunction recording(bool answer = true)
    {
        return [this, answer](const QString& text, MessageKind kind) {
            messages.push_back({text, kind});
            return answer;
        };
    }

    // The comma expression calls test::app() for its effect while the fixture is built, so that
    // the application object is there before a test body creates a widget.
    bool appReady_ = (test::app(), true);
    std::vector<test::RecordedMessage> messages;
};

// ---------------------------------------------------------------------------
// Add/remove units

// Offset in "units_set.dat" of a unit's visible flag.
std::size_t flagOffset(const UnitDatabase& db, int category, int unit)
{
    // One byte comes before the first category. A category then takes 4 bytes plus one flag byte
    // per unit. With 21 units in category 0, the flag of category 1, unit 0 is at 1 + (4 + 21) + 4
    // = 30.
    std::size_t at = 1;
    for (int c = 0; c < category; ++c)
        at += 4 + db.categories()[std::size_t(c)].units.size();
    // The 4 bytes of the unit's own category are skipped too, so category 0, unit 1 is at 1 + 4 +
    // 1 = 6. The flag is 1 for a visible unit and 0 for a hidden one.
    return at + 4 + std::size_t(unit);
}

// Taps the check box of a unit's row, scrolling it into view first.
void tapCheck(CheckListBox& list, int row)
{
    // This must come before the tap, as it may change top(), from which the tap point is worked
    // out.
    list.scroller().ensureVisible(row);
    // The row is counted from the first one in view: with top() at 160, row 168 is tapped 8 row
    // heights down. The 5 and 8 pixels lead from the row's corner into its check box.
    tap(&list, {5, (row - list.top()) * CheckListBox::kRowHeight + 8});
}

TEST_F(TableEditorsTest, HidingMeterMovesTheSelectionAndSurvivesARestart)
{
    // Indexes into the whole unit table, hidden entries included. They serve for the page's rows,
    // for categories() and units, and for the file offset alike.
    constexpr int kLength = 13, kMeter = 168;
    {
        auto run = start(3);
        AppState& s = run->state();
        ASSERT_TRUE(s.chooseCategory(s.unitDatabase()->findCategoryPosition(u"Length and Distance")));
        s.chooseUnitFrom(s.unitDatabase()->findUnitPosition(u"meter"));
        // The choices above were made in the model, not through the window, so the drop-down lists
        // have to be refilled by hand.
        run->w().lists().refillAll(s);
        run->edit<UnitsEditPage>(command::AddRemoveUnits, [&](UnitsEditPage& page) {
            EXPECT_EQ(page.window()->title(), "增加/删除单元");
            EXPECT_EQ(page.categoryBox()->count(), 27);
            EXPECT_EQ(page.categoryBox()->currentIndex(), kLength);
            CheckListBox& units = *page.units();
            ASSERT_EQ(units.count(), 308); // every unit, past the 30 rows of the mode list
            ASSERT_EQ(units.text(kMeter), "meter");
            tapCheck(units, kMeter);
            EXPECT_FALSE(units.checked(kMeter));
            // Another category and back: the edit is still pending.
            page.categoryBox()->setCurrentIndex(0);
            EXPECT_EQ(page.units()->count(), 21);
            page.categoryBox()->setCurrentIndex(kLength);
            EXPECT_FALSE(page.units()->checked(kMeter));
            // The file still holds 1 while the page is open: a tap on a check box is a pending
            // edit, and only Done or Apply writes it.
            EXPECT_TRUE(file("units_set.dat")[flagOffset(*s.unitDatabase(), kLength, kMeter)] == 1);
            page.window()->doneButton()->click();
        });
        const UnitDatabase& db = *s.unitDatabase();
        EXPECT_FALSE(db.categories()[kLength].units[kMeter].visible);
        // The from unit moved to the next visible unit in table order.
        EXPECT_EQ(db.categories()[kLength].fromUnit, kMeter + 1);
        const QStringList from = run->entries(listid::From);
        // One of the 308 units is hidden, which leaves 307 entries. This also shows that the
        // drop-down list was refilled when the page closed.
        EXPECT_EQ(from.size(), 307);
        EXPECT_FALSE(from.contains("meter"));
        EXPECT_EQ(run->w().lists().text(listid::From), toQString(db.categories()[kLength].units[kMeter + 1].name));
        EXPECT_EQ(file("units_set.dat")[flagOffset(db, kLength, kMeter)], 0);
    }
    // The first run is gone by now, so what is checked from here on was read back from the state
    // files.
    auto again = start(3);
    const UnitDatabase& db = *again->state().unitDatabase();
    EXPECT_EQ(db.currentCategory(), kLength);
    EXPECT_FALSE(db.categories()[kLength].units[kMeter].visible);
    // The neighbour is still visible, so a flag written or read one place off would be noticed
    // here.
    EXPECT_TRUE(db.categories()[kLength].units[kMeter - 1].visible);
}

TEST_F(TableEditorsTest, CancelKeepsWhatApplyWroteAndDropsTheRest)
{
    auto run = start(3);
    // The state file is there as soon as the program has started. The whole file is kept, so the
    // comparison after the Cancel covers the other flags as well.
    const std::vector<std::uint8_t> before = file("units_set.dat");
    ASSERT_EQ(before.size(), UnitDatabase::kStateFileSize);
    // Cancel without Apply: nothing written, nothing changed.
    run->edit<UnitsEditPage>(command::AddRemoveUnits, [&](UnitsEditPage& page) {
        tapCheck(*page.units(), 0);
        press(page, editorcmd::UnitsCancel);
    });
    EXPECT_EQ(file("units_set.dat"), before);
    EXPECT_TRUE(run->state().unitDatabase()->categories()[0].units[0].visible);

    // Apply writes at once; an edit after it goes with the Cancel.
    run->edit<UnitsEditPage>(command::AddRemoveUnits, [&](UnitsEditPage& page) {
        tapCheck(*page.units(), 0);
        press(page, editorcmd::UnitsApply);
        // Checked while the page is still open, to show that Apply does not wait for the page to
        // close.
        EXPECT_EQ(file("units_set.dat")[flagOffset(*run->state().unitDatabase(), 0, 0)], 0);
        tapCheck(*page.units(), 1);
        press(page, editorcmd::UnitsCancel);
    });
    const UnitDatabase& db = *run->state().unitDatabase();
    EXPECT_FALSE(db.categories()[0].units[0].visible);
    EXPECT_TRUE(db.categories()[0].units[1].visible);
    EXPECT_EQ(run->entries(listid::From).size(), 20); // the lists were refilled
    // Unit 1 was hidden after the Apply, so its byte must still be 1, although unit 0 in the same
    // category was written as 0.
    EXPECT_EQ(file("units_set.dat")[flagOffset(db, 0, 1)], 1);
}

TEST_F(TableEditorsTest, HiddenCategoryOneVisibleUnitAndNothingVisible)
{
    auto run = start(3);
    // 取消选择 on the current category: it leaves the list, the next one is chosen.
    run->edit<UnitsEditPage>(command::AddRemoveUnits, [&](UnitsEditPage& page) {
        // A category without visible units counts as hidden itself, so clearing its units is all
        // it takes to remove it from the window's list.
        press(page, editorcmd::UnitsClearAll);
        for (int i = 0; i < page.units()->count(); ++i)
            EXPECT_FALSE(page.units()->checked(i));
        page.window()->doneButton()->click();
    });
    EXPECT_EQ(run->entries(listid::Category).size(), 26);
    EXPECT_EQ(run->w().lists().text(listid::Category), "Angle");
    // The current category is an index into the whole table. Angle is now the first entry in the
    // drop-down list, yet its index stays 1.
    EXPECT_EQ(run->state().unitDatabase()->currentCategory(), 1);

    // One visible unit converts to itself.
    run->edit<UnitsEditPage>(command::AddRemoveUnits, [&](UnitsEditPage& page) {
        // The page's own box goes on listing the hidden category 0, so index 1 is still Angle.
        // Otherwise a hidden category could not be brought back.
        page.categoryBox()->setCurrentIndex(1);
        press(page, editorcmd::UnitsClearAll);
        // Unit 2 is the only one checked after the clearing, so it has to become both the from and
        // the to unit.
        tapCheck(*page.units(), 2);
        page.window()->doneButton()->click();
    });
    EXPECT_EQ(run->entries(listid::From), QStringList{"degree"});
    EXPECT_EQ(run->entries(listid::To), QStringList{"degree"});
    run->type("42");
    EXPECT_EQ(run->result(), "42");

    // Every unit hidden: every list shows the empty text and conversions give 0.
    run->edit<UnitsEditPage>(command::AddRemoveUnits, [&](UnitsEditPage& page) {
        // The box keeps its entries while their units are cleared, so the index can run over its
        // full count.
        for (int c = 0; c < page.categoryBox()->count(); ++c) {
            page.categoryBox()->setCurrentIndex(c);
            press(page, editorcmd::UnitsClearAll);
        }
        press(page, editorcmd::UnitsSelectAll); // on the last category, then cleared again
        press(page, editorcmd::UnitsClearAll);
        page.window()->doneButton()->click();
    });
    // An empty list holds one placeholder entry rather than none, so the expected size is 1 and
    // not 0.
    for (int list : {listid::Category, listid::From, listid::To})
        EXPECT_EQ(run->entries(list), QStringList{"{空的}"});
    run->type("7");
    EXPECT_EQ(run->result(), "0");
}

// ---------------------------------------------------------------------------
// Currency editor

int rowOf(const CurrencyTable& table, std::u16string_view symbol)
{
    // Rows are counted over the whole table in its present order, hidden records included. A row
    // is therefore out of date after a sort, an added or a deleted record, and it is not the same
    // as findVisiblePosition(), which serves the drop-down lists.
    for (std::size_t i = 0; i < table.records().size(); ++i)
        if (table.records()[i].symbol == symbol)
            return int(i);
    // Tests use -1 to show that a symbol is gone. Callers that index with the result need the
    // symbol to be in the table.
    return -1;
}

// A tap on a header cell (column 0 check ... 3 rate).
void tapHeader(CurrencyHeader& header, int column) { tap(&header, {CurrencyColumns::left(column) + 4, 8}); }

// Follows a new record through the entry page, the sorted table, the window's list and the state
// files, and at the end through a conversion in a second run.
TEST_F(TableEditorsTest, AddedCurrencyConvertsAfterARestart)
{
    {
        auto run = start(4);
        run->edit<CurrencyEditPage>(command::Currencies, [&](CurrencyEditPage& page) {
            EXPECT_EQ(page.window()->title(), "编辑汇率列表");
            EXPECT_EQ(page.tabs()->currentIndex(), CurrencyEditPage::ValuesTab);
            page.showTab(CurrencyEditPage::CurrencyTab);
            // The entry page reports its own errors, so the recorder is set on it and not on the
            // list page, and before it opens.
            page.entryPage().setMessages(recording());
            // The entry page is a second modal loop inside the first. Its driver is queued before
            // the press below, because that press blocks until the entry page has closed.
            whenRunning([&] {
                auto* entry = runningPage<CurrencyEntryPage>();
                ASSERT_NE(entry, nullptr);
                EXPECT_EQ(entry->window()->title(), "增加汇率");
                typeKeys(entry->symbolEdit(), "zzq1"); // upper case, three at most
                EXPECT_EQ(entry->symbolEdit()->text(), "ZZQ");
                // The first point is refused because nothing stands before it, "2.5" is taken, and
                // the last point is refused as a second separator.
                typeKeys(entry->rateEdit(), ".2.5."); // no leading or second separator
                EXPECT_EQ(entry->rateEdit()->text(), "2.5");
                entry->window()->doneButton()->click(); // the name is missing
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].text, "输入汇率的名称");
                EXPECT_EQ(messages[0].kind, MessageKind::Error);
                EXPECT_TRUE(entry->window()->isVisible());
                entry->nameEdit()->setText("Test Crowns");
                entry->window()->doneButton()->click();
            });
            press(page, editorcmd::CurrencyAdd);
            const CurrencyTable& table = *run->state().currencyTable();
            ASSERT_EQ(table.records().size(), 57u);
            const int row = rowOf(table, u"ZZQ");
            // The table starts with 56 records, so the added one makes 57 and the last row is 56.
            EXPECT_EQ(row, 56); // sorted by symbol, last
            EXPECT_EQ(page.rows()->selected(), row);
            EXPECT_TRUE(table.records()[std::size_t(row)].visible);
            page.window()->doneButton()->click();
        });
        EXPECT_TRUE(run->entries(listid::To).contains("(ZZQ) Test Crowns"));
    }
    auto again = start(4);
    AppState& s = again->state();
    // The choose calls take a position among the visible records, hence findVisiblePosition() and
    // not rowOf().
    ASSERT_TRUE(s.chooseCurrencyFrom(s.currencyTable()->findVisiblePosition(u"USD")));
    ASSERT_TRUE(s.chooseCurrencyTo(s.currencyTable()->findVisiblePosition(u"ZZQ")));
    again->w().selectField(1);
    again->type("10");
    // A conversion multiplies by the to rate over the from rate. USD has rate 1 and ZZQ 2.5, so 10
    // gives 25.00.
    EXPECT_EQ(again->result(), "25.00");
}

TEST_F(TableEditorsTest, HeaderTapsSortAndCancelRestoresTheTable)
{
    auto run = start(4);
    // This has to be a copy. The page works on the state's own table, so a reference would show
    // the sorted and hidden records instead of the earlier ones.
    const std::vector<CurrencyRecord> before = run->state().currencyTable()->records();
    run->edit<CurrencyEditPage>(command::Currencies, [&](CurrencyEditPage& page) {
        page.showTab(CurrencyEditPage::CurrencyTab);
        // The reference is to the live table, which is why the effect of a tap can be read here
        // while the page is still open.
        const CurrencyTable& table = *run->state().currencyTable();
        tapHeader(*page.header(), 3);
        EXPECT_EQ(table.records().front().symbol, u"ROL"); // largest rate first
        tapHeader(*page.header(), 3);
        EXPECT_EQ(table.records().front().symbol, u"XPT"); // then smallest first
        tapHeader(*page.header(), 2);
        // Tapping another column starts with that column's own first order, here ascending, where
        // the rate column started with the largest.
        EXPECT_EQ(table.records().front().name, u"Algeria Dinars"); // A to Z by name
        // The selection follows its record.
        page.rows()->select(rowOf(table, u"JPY"));
        tapHeader(*page.header(), 1);
        EXPECT_EQ(page.rows()->selected(), rowOf(table, u"JPY"));
        // The check header hides all when all are shown, then shows all.
        tapHeader(*page.header(), 0);
        EXPECT_EQ(table.visibleCount(), 0);
        tapHeader(*page.header(), 0);
        EXPECT_TRUE(table.allVisible());
        press(page, editorcmd::CurrencyCancel);
    });
    const CurrencyTable& table = *run->state().currencyTable();
    ASSERT_EQ(table.records().size(), before.size());
    // Records are compared place by place, so the order from before the header taps has to be
    // back, not just the same set of currencies.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(table.records()[i].symbol, before[i].symbol);
    EXPECT_EQ(table.sortKey(), CurrencyTable::BySymbol);
}

TEST_F(TableEditorsTest, EditReplacesTheRecordAndTheSelectionFollowsIt)
{
    auto run = start(4);
    run->edit<CurrencyEditPage>(command::Currencies, [&](CurrencyEditPage& page) {
        page.showTab(CurrencyEditPage::CurrencyTab);
        const CurrencyTable& table = *run->state().currencyTable();
        page.rows()->select(rowOf(table, u"AUD"));
        // Replaces the entry window with a function that answers at once, so no second modal loop
        // runs and no driver has to be queued. It receives the title and the record's present
        // values, and an empty optional would stand for no entry.
        page.setEntryFunction([](const QString& title, const CurrencyEntry& start) -> std::optional<CurrencyEntry> {
            EXPECT_EQ(title, "编辑汇率");
            EXPECT_EQ(start.symbol, "AUD");
            EXPECT_EQ(start.rateText, "1.29937");
            return CurrencyEntry{"ZAA", "Aussie Dollars", "5", 5.0};
        });
        press(page, editorcmd::CurrencyEdit);
        EXPECT_EQ(rowOf(table, u"AUD"), -1);
        EXPECT_EQ(page.rows()->selected(), rowOf(table, u"ZAA")); // re-sorted, followed
        // The count is still 56, so the edited record took the place of the old one and was not
        // added beside it.
        EXPECT_EQ(table.records().size(), 56u);
        page.window()->doneButton()->click();
    });
    // AUD was the to currency. The choice is kept for the record under its new symbol and does not
    // fall to another currency.
    EXPECT_EQ(run->w().lists().text(listid::To), "(ZAA) Aussie Dollars");
    // The rate is to over from: the new 5.0 over the 2.919 of ARS, about 1.713.
    EXPECT_DOUBLE_EQ(run->state().currencyMode().rate(), 5.0 / 2.919);
}

TEST_F(TableEditorsTest, HidingTheFromCurrencyMovesItToTheSamePosition)
{
    auto run = start(4);
    ASSERT_EQ(run->w().lists().text(listid::From), "(ARS) Argentina Pesos");
    run->edit<CurrencyEditPage>(command::Currencies, [&](CurrencyEditPage& page) {
        page.showTab(CurrencyEditPage::CurrencyTab);
        const int row = rowOf(*run->state().currencyTable(), u"ARS");
        // No scroll offset is taken off the row, so this needs a list that still stands at its top
        // and a row within view.
        tap(page.rows(), {5, row * CurrencyRowsView::kRowHeight + 8}); // its check cell
        EXPECT_FALSE(run->state().currencyTable()->records()[std::size_t(row)].visible);
        page.window()->doneButton()->click();
    });
    EXPECT_EQ(run->entries(listid::From).size(), 55);
    // With ARS gone, AUD has moved up to its position among the visible records and becomes the
    // from currency. The to currency was AUD already, so both are now the same and the rate is 1.
    EXPECT_EQ(run->w().lists().text(listid::From), "(AUD) Australia Dollars");
    EXPECT_EQ(run->w().lists().text(listid::To), "(AUD) Australia Dollars");
    EXPECT_DOUBLE_EQ(run->state().currencyMode().rate(), 1.0);
}

TEST_F(TableEditorsTest, DeletingAsksAndTheLastCurrencyIsRefused)
{
    auto run = start(4);
    run->edit<CurrencyEditPage>(command::Currencies, [&](CurrencyEditPage& page) {
        // The recorder answers yes to every question in this test, so a delete command goes
        // through whenever it is allowed.
        page.setMessages(recording(true));
        page.showTab(CurrencyEditPage::CurrencyTab);
        page.rows()->select(55);
        press(page, editorcmd::CurrencyDelete);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "你真的希望删除 \"Zambia Kwacha\"?");
        EXPECT_EQ(messages[0].kind, MessageKind::Question);
        // Row 55 was the last of 56 and no longer exists, so the selection steps back to 54.
        EXPECT_EQ(page.rows()->selected(), 54); // the new last row
        // The tap-and-hold menu of a row (the right button holds at once) offers the same.
        tap(page.rows(), {60, 3 * CurrencyRowsView::kRowHeight + 8}, Qt::RightButton);
        EXPECT_TRUE(page.rowMenu()->isVisible());
        // The selection stood near the end, so the list may be scrolled. The tapped row is the
        // fourth in view, which is top() + 3 in the table.
        EXPECT_EQ(page.rows()->selected(), page.rows()->top() + 3);
        page.rowMenu()->hide();
        ASSERT_EQ(page.rowMenu()->actions().size(), 3);
        // The third action deletes the selected record. 55 records are left at this point, so 54
        // triggers leave exactly one.
        for (int i = 0; i < 54; ++i)
            page.rowMenu()->actions()[2]->trigger();
        ASSERT_EQ(run->state().currencyTable()->records().size(), 1u);
        // The deletions above recorded a question each, so the list is cleared to leave only the
        // refusal.
        messages.clear();
        press(page, editorcmd::CurrencyDelete);
        ASSERT_EQ(messages.size(), 1u);
        // The refusal comes in place of the question: the one message is an information box,
        // although the recorder would have agreed to delete.
        EXPECT_EQ(messages[0].text, "列表不能为空!");
        EXPECT_EQ(messages[0].kind, MessageKind::Information);
        EXPECT_EQ(run->state().currencyTable()->records().size(), 1u);
        page.window()->reject(); // Escape cancels
    });
    // All 55 deletions were made in the state's table, and cancelling the page brings the 56
    // records back.
    EXPECT_EQ(run->state().currencyTable()->records().size(), 56u);
}

TEST_F(TableEditorsTest, ValuesTabGivesEditedRatesToTheirRecords)
{
    auto run = start(4);
    run->edit<CurrencyEditPage>(command::Currencies, [&](CurrencyEditPage& page) {
        const CurrencyTable& table = *run->state().currencyTable();
        EXPECT_EQ(page.valueBox(0)->currentText(), "(ARS) Argentina Pesos");
        EXPECT_EQ(page.valueBox(1)->currentText(), "(AUD) Australia Dollars");
        EXPECT_EQ(page.rateEdit(0)->text(), "2.919");
        // This changes the text field only. The record gets the value when another record is
        // chosen in the box, when the tab changes or when Done is pressed, and the test goes
        // through all three.
        page.rateEdit(0)->setText("3");
        // Choosing another record gives the edit to the one chosen before.
        page.valueBox(0)->setCurrentIndex(table.findVisiblePosition(u"IDR"));
        EXPECT_DOUBLE_EQ(table.records()[std::size_t(rowOf(table, u"ARS"))].rate, 3.0);
        EXPECT_EQ(page.rateEdit(0)->text(), "9200.02"); // no grouping
        page.valueBox(0)->setCurrentIndex(table.findVisiblePosition(u"ARS"));
        // Hiding the record of box 2 on the other tab: back here it shows the next visible.
        page.rateEdit(1)->setText("2");
        page.showTab(CurrencyEditPage::CurrencyTab);
        // Leaving the values tab has given the pending 2 to AUD, before the record is hidden in
        // the next step.
        EXPECT_DOUBLE_EQ(table.records()[std::size_t(rowOf(table, u"AUD"))].rate, 2.0);
        page.toggleVisible(rowOf(table, u"AUD"));
        page.showTab(CurrencyEditPage::ValuesTab);
        EXPECT_EQ(page.valueBox(1)->currentText(), "(BBD) Barbados Dollars");
        EXPECT_EQ(page.valueBox(1)->count(), 55);
        page.rateEdit(0)->setText("4");
        page.window()->doneButton()->click(); // gives the edits first
    });
    const CurrencyTable& table = *run->state().currencyTable();
    EXPECT_DOUBLE_EQ(table.records()[std::size_t(rowOf(table, u"ARS"))].rate, 4.0);
    // Hiding AUD moved the to currency on to BBD with its rate of 2.038, and ARS got the last
    // edit, 4. The 2 given to AUD plays no part.
    EXPECT_DOUBLE_EQ(run->state().currencyMode().rate(), 2.038 / 4.0);
}

// TB_SOURCE_DIR is joined to the path as adjacent string literals, so the build has to define it
// as a quoted string.
const QString kRatesFixture = QStringLiteral(TB_SOURCE_DIR "/tests/modes/fixtures/reference-rates.xml");
// The fixture quotes rates per euro while the table holds them per dollar, so an imported rate is
// divided by this one. TRY at 35.2140 becomes about 32.536, and EUR becomes 1 / 1.0823, about
// 0.924.
constexpr double kDollarsPerEuro = 1.0823; // the fixture's USD rate

TEST_F(TableEditorsTest, ImportedRatesGoIntoTheEditAndCancelUndoesThem)
{
    auto run = start(4);
    const std::vector<CurrencyRecord> before = run->state().currencyTable()->records();
    const QString notRates = QString::fromStdString(dir + "/notes.csv");
    {
        // The block closes the file, which flushes the text to disk before the import reads it.
        QFile f(notRates);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("See the bank's page.\n");
    }
    run->edit<CurrencyEditPage>(command::Currencies, [&](CurrencyEditPage& page) {
        page.setMessages(recording(true));
        const CurrencyTable& table = *run->state().currencyTable();
        // A file that is no rates file is told, and nothing changes.
        test::chooseFile(notRates);
        press(page, editorcmd::CurrencyImportRates);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        // Only the beginning of the message is compared, which is enough to tell that it names the
        // chosen file.
        EXPECT_TRUE(messages[0].text.startsWith("文件 \"" + notRates + "\" 既不是")) << messages[0].text.toStdString();
        EXPECT_EQ(table.records().size(), 56u);

        // What the values tab holds is kept; the unknown symbols are asked about, once.
        messages.clear();
        // This edit is still in the text field when the import starts. It has to reach its record
        // first, or refreshing the tab after the import would lose it.
        page.rateEdit(0)->setText("3"); // ARS, not in the file
        test::chooseFile(kRatesFixture);
        press(page, editorcmd::CurrencyImportRates);
        // The question comes first and the report second. The report counts 6 + 2 = 8 entries of
        // the file, so the table grows from 56 to 58.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].text, "列表中没有这 2 种货币: RON, TRY。把它们加入列表吗?");
        EXPECT_EQ(messages[0].kind, MessageKind::Question);
        EXPECT_EQ(messages[1].text, "更新了 6 种货币的汇率, 增加了 2 种货币, 忽略了 0 个条目。\n汇率日期: 2026-12-17");
        EXPECT_EQ(messages[1].kind, MessageKind::Information);
        EXPECT_EQ(page.ratesDialog().path(), kRatesFixture);
        EXPECT_EQ(table.records().size(), 58u);
        EXPECT_EQ(page.valueBox(0)->count(), 58);
        EXPECT_EQ(page.valueBox(0)->currentText(), "(ARS) Argentina Pesos");
        EXPECT_EQ(page.rateEdit(0)->text(), "3");
        EXPECT_DOUBLE_EQ(table.records()[std::size_t(rowOf(table, u"ARS"))].rate, 3.0);
        page.valueBox(1)->setCurrentIndex(table.findVisiblePosition(u"TRY"));
        // The added record has no name of its own, so its symbol stands in both places.
        EXPECT_EQ(page.valueBox(1)->currentText(), "(TRY) TRY");
        // The expected text is made by the table's own formatting function, so the check covers
        // the division by the dollar rate and not a fixed number of digits.
        EXPECT_EQ(page.rateEdit(1)->text(),
                  toQString(CurrencyTable::rateTextFor(35.2140 / kDollarsPerEuro, run->state().world().numbers())));
        press(page, editorcmd::CurrencyCancel);
    });
    const CurrencyTable& table = *run->state().currencyTable();
    ASSERT_EQ(table.records().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(table.records()[i].symbol, before[i].symbol);
        // Compared exactly and not within a tolerance, because Cancel has to bring back the old
        // values themselves and not recompute them.
        EXPECT_EQ(table.records()[i].rate, before[i].rate);
    }
    EXPECT_DOUBLE_EQ(run->state().currencyMode().rate(), 1.29937 / 2.919);
}

TEST_F(TableEditorsTest, ImportedRatesConvertAfterOkAndAfterARestart)
{
    {
        auto run = start(4);
        run->edit<CurrencyEditPage>(command::Currencies, [&](CurrencyEditPage& page) {
            // Declining the question refuses only the two unknown currencies. The six known ones
            // are still updated and the report still follows, with the declined two counted as
            // ignored.
            page.setMessages(recording(false)); // the unknown symbols are not added
            page.showTab(CurrencyEditPage::CurrencyTab);
            test::chooseFile(kRatesFixture);
            press(page, editorcmd::CurrencyImportRates);
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_EQ(messages[1].text,
                      "更新了 6 种货币的汇率, 增加了 0 种货币, 忽略了 2 个条目。\n汇率日期: 2026-12-17");
            const CurrencyTable& table = *run->state().currencyTable();
            EXPECT_EQ(rowOf(table, u"TRY"), -1);
            page.window()->doneButton()->click();
        });
        AppState& s = run->state();
        ASSERT_TRUE(s.chooseCurrencyFrom(s.currencyTable()->findVisiblePosition(u"USD")));
        ASSERT_TRUE(s.chooseCurrencyTo(s.currencyTable()->findVisiblePosition(u"EUR")));
        // USD has rate 1, so the quotient is the imported EUR rate itself and an exact comparison
        // is possible.
        EXPECT_EQ(s.currencyMode().rate(), 1 / kDollarsPerEuro);
    }
    auto again = start(4);
    EXPECT_EQ(again->w().lists().text(listid::From), "(USD) United States Dollars");
    EXPECT_EQ(again->w().lists().text(listid::To), "(EUR) Euro Member Countries Euro");
    // Exact again after the restart, so the state file has to keep the rate in full and not as the
    // rounded text that is shown.
    EXPECT_EQ(again->state().currencyMode().rate(), 1 / kDollarsPerEuro);
    again->w().selectField(1);
    again->type("10823");
    // 10823 / 1.0823 is 10000, so a rate left at its old value or taken the wrong way round would
    // show at once.
    EXPECT_EQ(again->result(), "10,000.00");
}

// ---------------------------------------------------------------------------
// Tip lists

TEST_F(TableEditorsTest, TipValueAddedShowsInTheDropDownAndSurvivesARestart)
{
    {
        auto run = start(6);
        run->edit<TipListsPage>(command::EditTipLists, [&](TipListsPage& page) {
            EXPECT_EQ(page.window()->title(), "编辑小费列表");
            // The value page is the one that reports a duplicate, so the recorder goes there and
            // not to the list page.
            page.valuePage().setMessages(recording());
            page.listChoice()->setCurrentIndex(TipLists::Tip);
            EXPECT_EQ(page.values()->count(), 4);
            // A duplicate keeps the value page open with the information box.
            whenRunning([&] {
                auto* value = runningPage<TipValuePage>();
                ASSERT_NE(value, nullptr);
                EXPECT_EQ(value->window()->title(), "增加项目");
                value->valueEdit()->setText("7.5");
                value->window()->doneButton()->click();
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].text, "列表中已经有此数值. 请分配另外一个.");
                EXPECT_EQ(messages[0].kind, MessageKind::Information);
                ASSERT_TRUE(value->window()->isVisible());
                // Entered with a trailing zero to show that the number is stored and not the typed
                // text: the list shows it as 12.5.
                value->valueEdit()->setText("12.50");
                value->window()->doneButton()->click();
            });
            press(page, editorcmd::TipAdd);
            QStringList shown;
            for (int i = 0; i < page.values()->count(); ++i)
                shown << page.values()->item(i)->text();
            // The new value goes to its place in ascending order and not to the end, and the
            // selection follows it to row 3.
            EXPECT_EQ(shown, (QStringList{"5", "7.5", "10", "12.5", "20"}));
            EXPECT_EQ(page.values()->currentRow(), 3);
            page.window()->doneButton()->click();
        });
        EXPECT_EQ(run->entries(listid::Tip), (QStringList{"5", "7.5", "10", "12.5", "20"}));
    }
    auto again = start(6);
    EXPECT_EQ(again->entries(listid::Tip), (QStringList{"5", "7.5", "10", "12.5", "20"}));
}

TEST_F(TableEditorsTest, TipValueRangesAndDeleting)
{
    auto run = start(6);
    run->edit<TipListsPage>(command::EditTipLists, [&](TipListsPage& page) {
        page.valuePage().setMessages(recording());
        // Persons: 0 and 101 refused with the range message, then 4 taken.
        whenRunning([&] {
            auto* value = runningPage<TipValuePage>();
            ASSERT_NE(value, nullptr);
            // Both values are refused and leave the page open, so the loop can go on with the same
            // window.
            for (const char* text : {"0", "101"}) {
                value->valueEdit()->setText(text);
                value->window()->doneButton()->click();
            }
            // typeKeys() adds to what is there, so the refused "101" has to go first.
            value->valueEdit()->clear();
            typeKeys(value->valueEdit(), "4.5x"); // persons take digits only
            EXPECT_EQ(value->valueEdit()->text(), "45");
            value->valueEdit()->setText("4");
            value->window()->doneButton()->click();
        });
        press(page, editorcmd::TipAdd);
        ASSERT_EQ(messages.size(), 2u);
        for (const test::RecordedMessage& m : messages) {
            EXPECT_EQ(m.text, "人数必须在 1-100 范围内且为整数");
            EXPECT_EQ(m.kind, MessageKind::Error);
        }
        EXPECT_EQ(page.values()->count(), 4);
        // Tax: 99.99 taken, 100 refused.
        messages.clear();
        page.listChoice()->setCurrentIndex(TipLists::Tax);
        for (const char* text : {"100", "99.99"}) {
            // Takes the place of the value window. `commit` tries to store a value and hands back
            // a message without showing it, so the function records a refusal itself. `text` is
            // captured by value, as it changes with the loop.
            page.setValueFunction([&, text](const QString&, const QString&, const TipValuePage::Commit& commit) {
                const TipListMessage m = commit(toU16(QString::fromLatin1(text)));
                if (!m.accepted())
                    messages.push_back({uiText(m.messageId), m.kind});
                return m.accepted();
            });
            press(page, editorcmd::TipAdd);
        }
        // Only 100 was refused. 99.99 is the upper end of the range and still belongs to it.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "税率数值必须为 0.00-99.99 范围内");
        EXPECT_EQ(page.values()->item(3)->text(), "99.99");

        // Delete asks; the selection stays on its row or the new last one.
        page.setMessages(recording(true));
        messages.clear();
        page.listChoice()->setCurrentIndex(TipLists::Persons);
        page.values()->setCurrentRow(1);
        press(page, editorcmd::TipDelete);
        // The messages are not cleared between the deletions that follow, so the newest one is at
        // the back.
        EXPECT_EQ(messages.back().text, "你真的想删除此数值么?");
        EXPECT_EQ(page.values()->currentRow(), 1);
        page.values()->setCurrentRow(2);
        press(page, editorcmd::TipDelete);
        // Row 2 was the last of three, so the selection falls back to 1. Deleting that one too
        // leaves only row 0, whose value 1 is the entry expected in the window later.
        EXPECT_EQ(page.values()->currentRow(), 1);
        press(page, editorcmd::TipDelete);
        ASSERT_EQ(page.values()->count(), 1);
        EXPECT_FALSE(page.window()->findChild<QPushButton*>(QString::number(editorcmd::TipDelete))->isEnabled());
        messages.clear();
        // The button is disabled for a single value and a click on it would do nothing, so the
        // command is called directly to reach the page's own check.
        page.command(editorcmd::TipDelete);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "列表不能为空!");
        EXPECT_EQ(messages[0].kind, MessageKind::Information);
        page.window()->doneButton()->click();
    });
    EXPECT_EQ(run->entries(listid::Persons), QStringList{"1"});
    EXPECT_EQ(run->entries(listid::Tax), (QStringList{"5", "7", "8.5", "99.99"}));
}

TEST_F(TableEditorsTest, CancelLeavesTheTipListsAndSetDatAsTheyWere)
{
    // This run is started and ended at once, so that set.dat exists and can serve as the state to
    // compare with.
    start(6).reset();
    const std::vector<std::uint8_t> untouched = file("set.dat");
    ASSERT_FALSE(untouched.empty());
    {
        auto run = start(6);
        run->w().lists().setSelected(listid::Tip, 0);
        run->edit<TipListsPage>(command::EditTipLists, [&](TipListsPage& page) {
            page.setMessages(recording(true));
            page.listChoice()->setCurrentIndex(TipLists::Tip);
            page.values()->setCurrentRow(0); // the selected 5 %
            press(page, editorcmd::TipDelete);
            // Commits 15 without opening the value window. With 5 deleted and 15 added the count
            // is 4 again, so the count alone can't tell the edited list from the old one.
            page.setValueFunction([](const QString&, const QString&, const TipValuePage::Commit& commit) {
                return commit(u"15").accepted();
            });
            press(page, editorcmd::TipAdd);
            EXPECT_EQ(page.values()->count(), 4);
            press(page, editorcmd::TipCancel);
        });
        EXPECT_EQ(run->entries(listid::Tip), (QStringList{"5", "7.5", "10", "20"}));
        // The selected value was the one deleted, so Cancel has to restore the selection together
        // with the list.
        EXPECT_EQ(run->state().tipLists().tip.selectedValue(), 5.0);
        EXPECT_DOUBLE_EQ(run->state().tipMode().tipFraction(), 0.05);
    }
    // The second run has ended with the block above, so what it writes on closing is part of the
    // comparison too.
    EXPECT_EQ(file("set.dat"), untouched);
}

// ---------------------------------------------------------------------------
// Pictures of the editors without a display

#ifdef TB_PROGRAM_EXE
TEST_F(TableEditorsTest, ScreenshotOfEachEditorPage)
{
    struct Case {
        const char* page;
        QPoint at;     // a pixel that says the right view is shown
        QRgb colour;
        bool same = true; // false: any colour but that one
    };
    // `highlight` comes from the control's own constant, so a changed selection colour needs no
    // change here.
    const QRgb white = qRgb(255, 255, 255), highlight = CheckListBox::kSelectionFill.rgb();
    // The sums add up the offsets down to the tested pixel: 27 + 24 + 4 + 16 + 2 puts the currency
    // rows at y = 73. The two currency cases test the same pixel, which is highlighted on one tab
    // and must not be on the other.
    const Case cases[] = {
        {"units-edit", {4 + 20, 54 + 2}, highlight},                     // the first unit, highlighted
        {"currency-edit", {4 + 30, 27 + 24 + 4 + 16 + 2}, highlight},    // the first record's row
        {"currency-values", {4 + 30, 27 + 24 + 4 + 16 + 2}, highlight, false}, // no table on this tab
        {"currency-entry", {120, 120}, white},
        {"tip-lists", {20, 220}, white},
        {"tip-value", {120, 120}, white},
    };
    for (const Case& c : cases) {
        const QString out = QString::fromStdString(dir) + "/" + c.page + ".png";
        QProcess p;
        // Scale 1 makes one picture pixel equal one window pixel. The expected size of 240 x 294
        // and the coordinates in the cases depend on that.
        p.start(QStringLiteral(TB_PROGRAM_EXE), {"--screenshot", out, "--page", c.page, "--scale", "1"});
        ASSERT_TRUE(p.waitForFinished(30000)) << c.page;
        EXPECT_EQ(p.exitCode(), 0) << c.page << p.readAllStandardError().toStdString();
        const QImage image(out);
        // A picture that could not be loaded has the size 0 x 0, so the test stops here and does
        // not read a pixel from it.
        ASSERT_EQ(image.size(), QSize(240, 294)) << c.page;
        // Compares the outcome with what the case expects, so one line covers both the pixels that
        // must match and the one that must not.
        EXPECT_EQ(image.pixel(c.at) == c.colour, c.same) << c.page;
    }
    QProcess bad;
    bad.start(QStringLiteral(TB_PROGRAM_EXE), {"--screenshot", "x.png", "--page", "nothing"});
    ASSERT_TRUE(bad.waitForFinished(30000));
    // An unknown page name has to end the program with code 2, so a mistyped name can't pass for a
    // finished screenshot.
    EXPECT_EQ(bad.exitCode(), 2);
}
#endif

} // namespace
} // namespace tb
