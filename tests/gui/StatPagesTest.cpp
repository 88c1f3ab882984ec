// The statistics pages and file commands in the running window: the data page
// opened by key 106 and driven by pen and keys (range deletes, Delete all,
// Cancel), the summary page of command 23041 (copy, select all, save and its
// bytes), commands 23042 and 23043 through their file dialogs, the rendered
// page, and the picture `--screenshot --page data` makes.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include "engine/KeyCode.h"
#include "gui/pages/PageMenuBar.h"
#include "gui/pages/StatDataPage.h"
#include "gui/pages/StatSummaryPage.h"
#include "gui/pages/StatisticsCommands.h"
#include "platform/QtText.h"
#include "tests/gui/PageDriving.h"
#include "tests/gui/ProgramRun.h"

namespace tb {
namespace {

using test::pump;
using test::whenPageRuns;

// A span has no == of its own and points into the data set, so the values are copied into a
// vector. The copy can be compared with a literal list and does not change when the data set does.
std::vector<double> values(std::span<const double> s) { return {s.begin(), s.end()}; }

// Builds one mouse event and delivers it straight to the widget, without the event queue, so the
// handler has run when this returns. A full click needs a press and then a release at the same
// point.
void mouseOn(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    // Qt's buttons() gives the state after the event: on a press it includes the button going
    // down, on a release that button is no longer held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A pen tap on the grid at inside coordinates (device pixels).
void tapGrid(GridControl& g, QPoint inside)
{
    // The tests count from inside the grid's border, while mouse events count from the widget's
    // corner; the contents offset joins the two.
    const QPoint p = inside + g.contentsRect().topLeft();
    mouseOn(&g, QEvent::MouseButtonPress, p);
    mouseOn(&g, QEvent::MouseButtonRelease, p);
    pump();
}
// Gives the middle of a cell for tapGrid. The header is 15 pixels high and so is each row, so
// visible row 2 is hit at y = 15 + 30 + 7 = 52. The row counts from the top of the view, not from
// the start of the list.
QPoint cellAt(const GridControl& g, int column, int visibleRow)
{
    return {(g.columnLeft(column) + g.columnRight(column)) / 2, 15 + 15 * visibleRow + 7};
}

// Finds a button by its command id, which is its object name in decimal. click() on a disabled
// button does nothing, so the enabled check turns that silent case into a failure. A failed ASSERT
// leaves this helper but not the test that called it.
void pressButton(Page& page, int id)
{
    auto* b = page.window()->findChild<QPushButton*>(QString::number(id));
    ASSERT_NE(b, nullptr) << id;
    ASSERT_TRUE(b->isEnabled()) << id;
    b->click();
}

class StatPagesTest : public ::testing::Test {
protected:
    StatPagesTest() { test::app(); }

    // Replaces both lists. They may differ in length, and several tests use that to tell X from Y.
    void fill(std::vector<double> xs, std::vector<double> ys)
    {
        data().clearAll();
        data().addValues(xs, ys);
    }
    // The live data set of the running program, so a callback driving a page sees each deletion at
    // once, before the page is closed.
    StatDataSet& data() { return run.state().statistics(); }
    std::vector<double> xs() { return values(data().xValues()); }
    std::vector<double> ys() { return values(data().yValues()); }

    // Opens the data page by its key; `inside` drives it, questions answered by `yes`.
    void onDataPage(std::function<void(StatDataPage&)> inside, bool yes = true)
    {
        // The checks in `inside` run only if the page opens. Without this flag a page that never
        // came up would pass unnoticed.
        bool ran = false;
        whenPageRuns<StatDataPage>(
            [&](StatDataPage& page) {
                // Stands in for the question boxes: each text and kind is recorded and `yes` is
                // given as the answer, so nothing waits for a user.
                page.setMessages([&](const QString& text, MessageKind kind) {
                    questions.push_back({text, kind});
                    return yes;
                });
                pump(); // the grid's first messages
                inside(page);
            },
            &ran);
        // The key comes after whenPageRuns, since the callback has to be in place when the page
        // opens. Every callback passed in leaves the page itself, by Done, Cancel or Escape.
        run.w().keypadKey(WindowKey::DataPage);
        pump();
        EXPECT_TRUE(ran);
    }

    QTemporaryDir dir;
    test::ProgramRun run{std::string(), Mode::Statistics};
    // Grows over the whole test, also across several openings of the page, so the indexes count
    // from the test's first question.
    std::vector<test::RecordedMessage> questions;
};

// ---------------------------------------------------------------------------
// Data page

TEST_F(StatPagesTest, DataPageShowsTheListsAndDeletesOneCellOfY)
{
    // Y is one longer than X, so the row count must follow the longer list (5) and the fifth X
    // cell stays empty.
    fill({1, 2, 3, 4}, {10, 20, 30, 40, 50});
    onDataPage([&](StatDataPage& page) {
        GridControl& g = *page.grid();
        EXPECT_EQ(page.title(), QStringLiteral("统计列表"));
        EXPECT_EQ(g.columnTitle(0), QStringLiteral("X Data"));
        EXPECT_EQ(g.rowCount(), 5);
        EXPECT_EQ(g.cellText(1, 4), QStringLiteral("50"));
        EXPECT_EQ(g.cellText(0, 4), QString());
        EXPECT_FALSE(page.control(statcmd::DataDelete).widget()->isEnabled()) << "nothing selected yet";
        tapGrid(g, cellAt(g, 1, 2)); // the Y cell of the third row
        // Removing 30 moves 40 and 50 up one row in Y alone; X keeps its four values, so the
        // pairing of the rows below changes.
        pressButton(page, statcmd::DataDelete);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text, uiText(40172));
        EXPECT_EQ(questions[0].kind, MessageKind::Question);
        EXPECT_EQ(g.cellText(1, 2), QStringLiteral("40")) << "refilled";
        EXPECT_FALSE(page.control(statcmd::DataDelete).widget()->isEnabled());
        page.window()->doneButton()->click();
    });
    EXPECT_EQ(xs(), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(ys(), (std::vector<double>{10, 20, 40, 50}));
    EXPECT_FALSE(data().hasSnapshot());
    EXPECT_EQ(run.state().world().texts().resultText3, u"4") << "the counts are shown again";
}

TEST_F(StatPagesTest, RowNumberDeletesTheRowOfBothLists)
{
    fill({1, 2, 3}, {10, 20, 30});
    onDataPage([&](StatDataPage& page) {
        // x = 10 lies in the row number column, left of both lists; y = 37 is the middle of the
        // second row, below the header and one row.
        tapGrid(*page.grid(), {10, 15 + 15 + 7}); // the number of the second row
        pressButton(page, statcmd::DataDelete);
        page.command(Page::kDone);
    });
    EXPECT_EQ(xs(), (std::vector<double>{1, 3}));
    EXPECT_EQ(ys(), (std::vector<double>{10, 30}));
}

TEST_F(StatPagesTest, ColumnTitleDeletesTheRowsShownOfThatList)
{
    std::vector<double> many;
    for (int i = 1; i <= 150; ++i)
        many.push_back(i);
    // The single Y value shares row 1 with X, so it shows that a column selection leaves the other
    // list alone.
    fill(many, {7});
    onDataPage([&](StatDataPage& page) {
        GridControl& g = *page.grid();
        // 100 rows shown: the bar scrolls over them and the columns make room for it.
        EXPECT_EQ(g.rowCount(), 100);
        EXPECT_EQ(g.scroller().count(), 100);
        EXPECT_EQ(g.scrollBar()->maximum() + g.scrollBar()->pageStep(), 100);
        EXPECT_TRUE(g.scrollBar()->isVisibleTo(&g));
        // The 6 pixels are what the first column gives up for the scroll bar: its right edge is at
        // 115 instead of 121.
        EXPECT_EQ(g.columnRight(0), 21 + 100 - 6);
        tapGrid(g, {(g.columnLeft(0) + g.columnRight(0)) / 2, 7}); // "X Data"
        pressButton(page, statcmd::DataDelete);
        // The selection covers the 100 rows shown, not the whole list. Values 1 to 100 go, and the
        // refill brings up the remaining 50, starting with 101.
        EXPECT_EQ(g.rowCount(), 50);
        EXPECT_EQ(g.cellText(0, 0), QStringLiteral("101"));
        page.command(Page::kDone);
    });
    ASSERT_EQ(data().nX(), 50u);
    EXPECT_EQ(data().xValues().front(), 101);
    EXPECT_EQ(ys(), (std::vector<double>{7}));
}

TEST_F(StatPagesTest, CancelAndEscapePutTheDataSetBack)
{
    fill({2, 4, 4, 4, 5, 5, 7, 9}, {1, 2, 3});
    const std::u16string summary = data().summaryText();
    // The second round starts from what the first one restored, so an incomplete restore would
    // also show up there.
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        onDataPage([&](StatDataPage& page) {
            tapGrid(*page.grid(), cellAt(*page.grid(), 0, 0));
            pressButton(page, statcmd::DataDelete);
            // Two separate deletions come before the way out, so leaving must go back to the state
            // at opening, not just undo the last step.
            pressButton(page, statcmd::DataDeleteAll);
            EXPECT_EQ(data().nX(), 0u);
            EXPECT_FALSE(page.control(statcmd::DataDeleteAll).widget()->isEnabled());
            if (escape) {
                QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(page.window(), &e);
            } else {
                pressButton(page, statcmd::DataCancel);
            }
        });
        EXPECT_EQ(xs(), (std::vector<double>{2, 4, 4, 4, 5, 5, 7, 9}));
        EXPECT_EQ(ys(), (std::vector<double>{1, 2, 3}));
        EXPECT_EQ(data().summaryText(), summary) << "the statistics are computed again";
        // The mean is 40 / 8 = 5 and the squared deviations add up to 32, so the deviation is the
        // root of 32 / 8 = 4, exactly 2. That allows a comparison without a tolerance.
        EXPECT_EQ(data().xSummary().stdDevPopulation, 2);
        EXPECT_FALSE(data().hasSnapshot());
    }
    // Each round asks twice, first for the cell and then for Delete all, so index 1 is the Delete
    // all question of the first round.
    EXPECT_EQ(questions[1].text, uiText(40173));
}

TEST_F(StatPagesTest, AnsweringNoDeletesNothing)
{
    fill({1, 2}, {3, 4});
    onDataPage(
        [&](StatDataPage& page) {
            tapGrid(*page.grid(), {5, 5}); // the corner: everything
            pressButton(page, statcmd::DataDelete);
            pressButton(page, statcmd::DataDeleteAll);
            EXPECT_EQ(page.grid()->rowCount(), 2);
            page.command(Page::kDone);
        },
        false);
    EXPECT_EQ(xs(), (std::vector<double>{1, 2}));
    // Both commands asked and both were refused, so the unchanged lists come from the answer and
    // not from a button that did nothing.
    EXPECT_EQ(questions.size(), 2u);
}

TEST_F(StatPagesTest, KeyboardDeleteAndTheScrollPositionAfterARefill)
{
    std::vector<double> many;
    for (int i = 1; i <= 60; ++i)
        many.push_back(i);
    fill(many, many);
    onDataPage([&](StatDataPage& page) {
        GridControl& g = *page.grid();
        auto key = [&](int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            QKeyEvent e(QEvent::KeyPress, k, mods);
            QApplication::sendEvent(&g, &e);
            pump();
        };
        key(Qt::Key_Delete); // nothing selected: nothing asked
        EXPECT_TRUE(questions.empty());
        key(Qt::Key_End);
        // End moves to row 60 and Shift+Up extends the selection to row 59, still in the X column.
        key(Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_TRUE(page.control(statcmd::DataDelete).widget()->isEnabled());
        // Eleven rows fit in the view, so the last page of 60 rows starts at index 60 - 11 = 49.
        ASSERT_EQ(g.top(), 49);
        key(Qt::Key_Delete); // X 59 and 60
        EXPECT_EQ(questions.size(), 1u);
        // X is down to 58 values but Y still has 60, so the row count is unchanged and the old
        // position remains valid.
        EXPECT_EQ(g.top(), 49) << "the scroll position is kept";
        EXPECT_EQ(g.cellText(0, 57), QStringLiteral("58"));
        EXPECT_EQ(g.cellText(0, 58), QString());
        // Deleting 40 rows leaves fewer below: the view goes no further than the last page.
        for (int i = 0; i < 40; ++i) // the first press selects row 50, as nothing is selected
            key(Qt::Key_Up, Qt::ShiftModifier);
        // Widens the selection from X to Y, so the next Delete takes the same 40 rows out of both
        // lists.
        key(Qt::Key_Right, Qt::ShiftModifier);
        key(Qt::Key_Delete);
        // Rows 10 ... 49 of both lists: X keeps 18 values, Y 20.
        EXPECT_EQ(g.rowCount(), 20);
        // The old top of 49 lies beyond the 20 rows left, so it is pulled back to the last page:
        // 20 - 11 = 9.
        EXPECT_EQ(g.top(), 9);
        page.command(Page::kDone);
    });
    EXPECT_EQ(data().nX(), 18u);
    EXPECT_EQ(data().nY(), 20u);
}

TEST_F(StatPagesTest, RenderedDataPageShowsHeaderSelectionAndGridLines)
{
    fill({1, 2, 3}, {4, 5, 6});
    onDataPage([&](StatDataPage& page) {
        GridControl& g = *page.grid();
        tapGrid(g, cellAt(g, 0, 1));
        const QImage image = page.window()->grab().toImage();
        // The grid's inner corner in the picture's coordinates. The points below are then counted
        // as in tapGrid, from inside the border.
        const QPoint origin = g.geometry().topLeft() + g.contentsRect().topLeft();
        auto at = [&](int x, int y) { return image.pixelColor(origin + QPoint(x, y)); };
        EXPECT_EQ(at(60, 3), GridControl::kHeaderColour);
        EXPECT_EQ(at(g.columnLeft(0) + 3, 15 + 15 + 3), GridControl::kSelectionColour);
        // The Y cell of the same row stays white: a tap selects one cell, not the row.
        EXPECT_EQ(at(g.columnLeft(1) + 3, 15 + 15 + 3), QColor(Qt::white));
        // Three rows end at y = 60, so a line at y = 100 shows that the column edge is drawn on
        // through the empty part of the grid.
        EXPECT_EQ(at(g.columnRight(0), 100), GridControl::kGridLineColour);
        // y = 45 is the header plus two rows: the line on which the third row begins.
        EXPECT_EQ(at(150, 45), GridControl::kGridLineColour);
        EXPECT_EQ(image.pixelColor(g.geometry().topLeft()), QColor(Qt::black)) << "the grid's border";
        page.command(Page::kDone);
    });
}

// ---------------------------------------------------------------------------
// Summary page

TEST_F(StatPagesTest, SummaryPageCopiesTheSelectionOnlyAndSelectsAll)
{
    fill({1, 2, 3}, {10, 20});
    bool ran = false;
    whenPageRuns<StatSummaryPage>(
        [&](StatSummaryPage& page) {
            SummaryTextBox* box = page.textBox();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isReadOnly());
            // The text box gives its lines back with \n while the data set's summary uses \r\n, so
            // one side is converted before comparing.
            EXPECT_EQ(box->toPlainText().replace(u'\n', QStringLiteral("\r\n")), toQString(data().summaryText()));
            // The command bar: copy and save pictures with their tooltips.
            PageMenuBar& bar = page.window()->pageMenuBar();
            ASSERT_NE(bar.button(statcmd::SummaryCopy), nullptr);
            EXPECT_EQ(bar.button(statcmd::SummaryCopy)->toolTip(), uiText(40051));
            EXPECT_EQ(bar.button(statcmd::SummarySave)->toolTip(), uiText(40184));

            // A known text goes in first; otherwise a copy that wrongly ran with no selection
            // could not be told from one that did nothing.
            QApplication::clipboard()->setText(QStringLiteral("before"));
            bar.button(statcmd::SummaryCopy)->click();
            EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before")) << "no selection, nothing copied";

            // The hold menu (the right button is a hold at once) once the box has the focus.
            box->setFocus();
            mouseOn(box->viewport(), QEvent::MouseButtonPress, {20, 20}, Qt::RightButton);
            mouseOn(box->viewport(), QEvent::MouseButtonRelease, {20, 20}, Qt::RightButton);
            QMenu* menu = box->menu();
            ASSERT_NE(menu, nullptr);
            EXPECT_TRUE(menu->isVisible());
            QStringList texts;
            for (QAction* a : menu->actions())
                texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            EXPECT_EQ(texts, (QStringList{uiText(40051), uiText(40183), QStringLiteral("-"), uiText(40185)}));
            // Triggering the action from code does not close the menu as a tap would, so it is
            // hidden by hand.
            menu->actions().back()->trigger(); // select all
            menu->hide();
            pump();
            EXPECT_TRUE(box->textCursor().hasSelection());
            bar.button(statcmd::SummaryCopy)->click();
            // Qt marks line ends in selected text with the paragraph separator U+2029, so these
            // are turned into \n before the comparison with the whole text.
            EXPECT_EQ(QApplication::clipboard()->text().replace(QChar::ParagraphSeparator, u'\n'),
                      box->toPlainText());
            page.command(Page::kDone);
        },
        &ran);
    run.w().runCommand(command::Summary);
    pump();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(run.messages.empty()) << "no \"not available\" box";
}

TEST_F(StatPagesTest, SummaryPageSavesTheTextFileAndSaysWhenItCannot)
{
    // Chosen without an extension; the file is looked for below as summary.txt, so saving has to
    // add it.
    const QString file = dir.filePath(QStringLiteral("summary"));
    // The folder must exist while the file is being chosen. It disappears afterwards, so the
    // failure happens in the writing and not in the dialog.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("stick")));
    for (const QString& target : {file, dir.filePath(QStringLiteral("stick/summary.txt"))}) {
        whenPageRuns<StatSummaryPage>([&](StatSummaryPage& page) {
            std::vector<test::RecordedMessage> errors;
            page.setMessages([&](const QString& text, MessageKind kind) {
                errors.push_back({text, kind});
                return true;
            });
            if (target == file)
                test::chooseFile(target);
            else
                test::chooseFileThenLoseItsFolder(target);
            page.window()->pageMenuBar().button(statcmd::SummarySave)->click();
            EXPECT_EQ(errors.size(), target == file ? 0u : 1u);
            if (!errors.empty()) {
                EXPECT_EQ(errors[0].kind, MessageKind::Error);
            }
            page.command(Page::kDone);
        });
        run.w().runCommand(command::Summary);
        pump();
    }
    QFile saved(file + QStringLiteral(".txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The expected bytes contain zeros, so their length of 6 is given explicitly; a plain C string
    // would end at the first zero.
    const QByteArray bytes = saved.readAll();
    // An empty data set: the byte-order mark, then " X" in UTF-16LE.
    EXPECT_EQ(bytes.left(6), QByteArray("\xFF\xFE \0X\0", 6));
    const std::u16string text = data().summaryText();
    // Two bytes for the mark and two for each UTF-16 unit. The sizes agree only if the line ends
    // are written as they stand in the summary, neither shortened nor doubled.
    EXPECT_EQ(bytes.size(), qsizetype(2 + 2 * text.size()));
}

// ---------------------------------------------------------------------------
// Load and save from the menu

TEST_F(StatPagesTest, MenuSaveLoadsBackInANewRunWithTheSameSummary)
{
    fill({1.5, 2.5, -4}, {3, 9});
    const std::u16string summary = data().summaryText();
    const QString file = dir.filePath(QStringLiteral("points.tbf"));
    // The answer to the file dialog is set up before the command that opens it.
    test::chooseFile(file);
    run.w().runCommand(command::SaveDataSet);
    pump();
    EXPECT_TRUE(run.messages.empty());

    // A second program with a data set of its own, so the values it shows can only have come from
    // the file.
    test::ProgramRun next(std::string(), Mode::Statistics);
    test::chooseFile(file);
    next.w().runCommand(command::LoadDataSet);
    pump();
    EXPECT_EQ(next.state().statistics().summaryText(), summary);
    // Three X values against two Y values, so this text is the X count.
    EXPECT_EQ(next.state().world().texts().resultText2, u"3");
    EXPECT_TRUE(next.messages.empty());

    // A foreign file: the data set stays and the user is told.
    QFile foreign(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a data set");
    foreign.close();
    test::chooseFile(foreign.fileName());
    next.w().runCommand(command::LoadDataSet);
    pump();
    EXPECT_EQ(next.state().statistics().summaryText(), summary);
    // No message had come before, so this one belongs to the foreign file.
    ASSERT_EQ(next.messages.size(), 1u);
    EXPECT_TRUE(next.messages[0].text.contains(QStringLiteral("不是数据集文件")));
}

// `tallybrook --screenshot FILE --page data` of 150 values: rows 1 to 11 and a
// scroll bar, the columns narrowed for it.
TEST(StatPagesProgramTest, ScreenshotOfTheDataPage)
{
    test::app();
    QString keys;
    // Types each number digit by digit and ends it with key 104, which enters it: 12 becomes "1 2
    // #104 ".
    for (int i = 1; i <= 150; ++i) {
        for (QChar c : QString::number(i))
            keys += c + QLatin1Char(' ');
        keys += QStringLiteral("#104 ");
    }
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("data.png"));
    QProcess p;
    p.start(QStringLiteral(TB_PROGRAM_EXE), {QStringLiteral("--screenshot"), png, QStringLiteral("--page"),
                                              QStringLiteral("data"), QStringLiteral("--keys"), keys});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage image(png);
    // The fixed pixel positions below mean something only at this size, so a different one ends
    // the test here.
    ASSERT_EQ(image.size(), QSize(240, 294));
    // Inside the grid at (8, 36): the header, then rows 1 to 11 of 15 pixels, the
    // scroll bar at the right (not white), the first column ending 6 pixels early.
    auto at = [&](int x, int y) { return image.pixelColor(8 + x, 36 + y); };
    EXPECT_EQ(at(24, 2), GridControl::kHeaderColour);
    // The + 1 steps over the grid line at the top of each row; for row 10 this reads y = 15 + 150
    // + 1 = 166.
    for (int row = 0; row < 11; ++row)
        EXPECT_EQ(at(12, 15 + 15 * row + 1), GridControl::kHeaderColour) << "row number " << row + 1;
    // 115 = 21 + 100 - 6, the same narrowed edge as in the column title test. y = 100 lies between
    // the row lines at 90 and 105, so a horizontal line cannot be mistaken for it.
    EXPECT_EQ(at(115, 100), GridControl::kGridLineColour) << "the narrowed column's edge";
    // Just inside the second column, which is empty here as the keys entered X values alone.
    EXPECT_EQ(at(121, 100), QColor(Qt::white));
    EXPECT_NE(at(216, 100), QColor(Qt::white)) << "the scroll bar";
}

} // namespace
} // namespace tb
