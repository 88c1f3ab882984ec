// The grid: filling and its limits, the layout with and without the scroll
// bar, the selection by each kind of pen-down and by dragging, the keyboard,
// the selection message, and the drawn brushes and lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "controls/GridControl.h"
#include "platform/ProgramMessages.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

// The grid's parent, recording the selection messages.
class Host : public QWidget {
public:
    // Values in delivery order. The host outlives a grid replaced by fill(), so the list runs
    // through the whole test, and tests look at its end or its total size.
    std::vector<std::intptr_t> shown;

protected:
    // Runs when the event loop hands over a posted message. The helpers drag() and key() therefore
    // end with sendPostedEvents(); without it a check right after an input would not see its
    // messages.
    void customEvent(QEvent* event) override
    {
        // The type is compared first because the cast is unchecked and customEvent can receive
        // other user-defined events.
        if (event->type() == ProgramMessageEvent::eventType()) {
            const auto* m = static_cast<ProgramMessageEvent*>(event);
            if (m->message() == GridSelectionMessage)
                shown.push_back(m->wParam());
        }
    }
};

class GridControlTest : public ::testing::Test {
protected:

    // Two columns of `rows` cells (and the second one `rows2` when given).
    GridControl& fill(int rows, int rows2 = -1, int height = 182)
    {
        // The assignment destroys the grid of an earlier fill(), so a reference returned by that
        // earlier call must not be used afterwards.
        grid_ = std::make_unique<GridControl>(&host_, DisplayScale::fromScale(1));
        // At scale 1 the title row takes 15 pixels and 11 rows take 165, together 180 of the usual
        // 182. Tests pass another height to show part of a further row.
        grid_->setGeometry(7, 35, 224, height);
        grid_->addColumn(QStringLiteral("X Data"), 100);
        grid_->addColumn(QStringLiteral("Y Data"), 100);
        for (int r = 0; r < rows; ++r)
            grid_->addCell(0, QString::number(r + 1));
        // A negative rows2 gives both columns the same length, while 0 or more makes columns of
        // unequal length.
        for (int r = 0; r < (rows2 < 0 ? rows : rows2); ++r)
            grid_->addCell(1, QString::number(10 * (r + 1)));
        grid_->finishFill();
        grid_->repaintGrid();
        return *grid_;
    }
    // Inside-coordinates of a cell (visible rows from the top), a row number and a title.
    static QPoint cell(const GridControl& g, int column, int visibleRow)
    {
        // 15 skips the title row, 15 per row comes next and 7 reaches the middle. With columnLeft
        // 21 and columnRight 121, visible row 3 gives (71, 67). Once the grid has scrolled, the
        // same point belongs to a later data row.
        return {(g.columnLeft(column) + g.columnRight(column)) / 2, 15 + 15 * visibleRow + 7};
    }
    // x = 10 lies left of the first column, which starts at 21.
    static QPoint rowNumber(int visibleRow) { return {10, 15 + 15 * visibleRow + 7}; }
    static QPoint title(const GridControl& g, int column) { return {(g.columnLeft(column) + g.columnRight(column)) / 2, 7}; }

    void mouse(QEvent::Type type, QPoint inside)
    {
        // The helpers' points count from the contents rectangle, but a mouse event counts from the
        // widget's own corner, so the offset between them is added.
        const QPoint p = inside + grid_->contentsRect().topLeft();
        // Qt's buttons() describes the state after the event, so a release holds no button while a
        // press or a move still holds the left one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(p), QPointF(grid_->mapToGlobal(p)), Qt::LeftButton, held, Qt::NoModifier);
        // Sent straight to the grid, so neither a visible window nor a hit test on child widgets
        // such as the scroll bar comes into it.
        QApplication::sendEvent(grid_.get(), &e);
    }
    void drag(QPoint from, std::initializer_list<QPoint> through)
    {
        mouse(QEvent::MouseButtonPress, from);
        for (QPoint p : through)
            mouse(QEvent::MouseMove, p);
        // The pen goes up at the last point of the drag, or where it went down when there were no
        // moves, which is how tap() works.
        mouse(QEvent::MouseButtonRelease, through.size() ? *(through.end() - 1) : from);
        QCoreApplication::sendPostedEvents();
    }
    void tap(QPoint at) { drag(at, {}); }
    // Sends the press alone, straight to the grid, so keyboard focus is not needed, and then
    // delivers the posted messages.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(grid_.get(), &e);
        QCoreApplication::sendPostedEvents();
    }

    QApplication& app_ = test::app(); // before the widgets
    Host host_;
    // Declared after host_ and so destroyed before it. The grid then leaves its parent's child
    // list in time, and the parent does not delete it a second time.
    std::unique_ptr<GridControl> grid_;
};

using Sel = GridSelection;

TEST_F(GridControlTest, FillingKeepsItsLimits)
{
    GridControl& g = fill(101);
    EXPECT_EQ(g.rowCount(), 100) << "a 101st cell is ignored";
    // Nine more columns after the first two make eleven attempts: C2 to C9 fill the places up to
    // index 9, and C10 is dropped.
    for (int i = 2; i < 11; ++i)
        g.addColumn(QStringLiteral("C%1").arg(i), 10);
    EXPECT_EQ(g.columnCount(), 10) << "an 11th column is ignored";
    // Index 10 is one past the last column and -1 is before the first; both calls have to be
    // harmless.
    g.addCell(10, QStringLiteral("x"));
    g.addCell(-1, QStringLiteral("x"));
    g.addCell(2, QStringLiteral("12345678901234567890123"));
    // 19 of the 23 characters are kept.
    EXPECT_EQ(g.cellText(2, 0), QStringLiteral("1234567890123456789"));
    g.addColumn(QString(60, QLatin1Char('t')), 10);
    // The 60-character title came too late for a place, so index 9 still holds "C9", two
    // characters long.
    EXPECT_EQ(g.columnTitle(9).size(), 2);

    g.clear();
    EXPECT_EQ(g.rowCount(), 0);
    // Clearing also drops the selection, back to the default value, and asking for a cell that is
    // gone gives an empty text.
    EXPECT_EQ(g.selection(), Sel{});
    EXPECT_EQ(g.cellText(0, 0), QString());
}

TEST_F(GridControlTest, ColumnsMakeRoomForTheScrollBarOnlyWhenTheRowsDoNotFit)
{
    // 11 rows are the most that fit: 15 + 11 * 15 = 180.
    GridControl& few = fill(11);
    EXPECT_TRUE(few.scroller().fits());
    // The host is not shown here, so isVisible() would be false in either case; isVisibleTo()
    // tells whether the bar would appear along with the grid.
    EXPECT_FALSE(few.scrollBar()->isVisibleTo(&few));
    EXPECT_EQ(few.columnLeft(0), 21);
    EXPECT_EQ(few.columnRight(0), 121);
    // A column's right edge is its left plus its width, 21 + 100 = 121, and the next column starts
    // one pixel further on.
    EXPECT_EQ(few.columnLeft(1), 122);
    EXPECT_EQ(few.columnRight(1), 222);

    // This replaces the grid that `few` refers to, so `few` must not be read below this line.
    GridControl& many = fill(12);
    EXPECT_FALSE(many.scroller().fits());
    EXPECT_TRUE(many.scrollBar()->isVisibleTo(&many));
    // Each of two columns gives up 13 / 2 = 6 pixels.
    EXPECT_EQ(many.columnRight(0), 115);
    EXPECT_EQ(many.columnLeft(1), 116);
    // 94 pixels are left of the 100, so the second column runs from 116 to 210.
    EXPECT_EQ(many.columnRight(1), 210);
    // The bar's range is the number of rows beyond one page, 12 - 11 = 1.
    EXPECT_EQ(many.scrollBar()->maximum(), 1);
    EXPECT_EQ(many.scrollBar()->pageStep(), 11);
}

TEST_F(GridControlTest, CornerSelectsEverythingAndADragChangesNothing)
{
    GridControl& g = fill(20, 5);
    drag({5, 5}, {cell(g, 0, 3)});
    EXPECT_EQ(g.selectionKind(), GridControl::Everything);
    // The members are first column, first row, last column, last row. The longer column sets the
    // last row, 19, though the second one has 5 cells.
    EXPECT_EQ(g.selection(), (Sel{0, 0, 1, 19}));
    EXPECT_TRUE(g.columnHighlighted(0) && g.columnHighlighted(1));
    for (int r = 0; r < 20; ++r)
        EXPECT_TRUE(g.rowHighlighted(r));
    // Places without a cell count too: rows 5 to 10 of the second column are empty and still
    // belong to the 22.
    EXPECT_EQ(g.selectedShown(), 22) << "11 visible rows in two columns";
    // The move between the two adds no message of its own.
    EXPECT_EQ(host_.shown, (std::vector<std::intptr_t>{22, 22})) << "after pen-down and pen-up";
}

TEST_F(GridControlTest, RowNumberSelectsRowsAndADragOverThreeMoreSelectsFour)
{
    GridControl& g = fill(20);
    tap(rowNumber(1));
    EXPECT_EQ(g.selectionKind(), GridControl::Rows);
    EXPECT_EQ(g.selection(), (Sel{0, 1, 1, 1}));
    EXPECT_TRUE(g.rowHighlighted(1));
    // The titles stay plain although the selected row reaches across both columns.
    EXPECT_FALSE(g.columnHighlighted(0));

    drag(rowNumber(2), {rowNumber(3), rowNumber(4), rowNumber(5)});
    EXPECT_EQ(g.selection(), (Sel{0, 2, 1, 5}));
    // Rows 0, 1, 6 and 7 are in the loop to show that the highlight stops at the ends of the
    // selection.
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(g.rowHighlighted(r), r >= 2 && r <= 5) << r;
    // And back up past the anchor.
    drag(rowNumber(4), {rowNumber(1)});
    // The anchor, row 4, becomes the last row, since a selection is kept with its smaller row
    // first.
    EXPECT_EQ(g.selection(), (Sel{0, 1, 1, 4}));
}

TEST_F(GridControlTest, TitleSelectsAColumnOverAllRowsAndADragSpansColumns)
{
    GridControl& g = fill(150);
    tap(title(g, 1));
    EXPECT_EQ(g.selectionKind(), GridControl::Columns);
    // 150 cells were offered and 100 kept, so the last row is 99.
    EXPECT_EQ(g.selection(), (Sel{1, 0, 1, 99}));
    EXPECT_TRUE(g.columnHighlighted(1));
    EXPECT_FALSE(g.columnHighlighted(0));
    // The message carries the count of selected places on view, 11, not the 100 selected rows.
    EXPECT_EQ(host_.shown.back(), 11);
    drag(title(g, 1), {title(g, 0)});
    EXPECT_EQ(g.selection(), (Sel{0, 0, 1, 99}));
    EXPECT_TRUE(g.columnHighlighted(0) && g.columnHighlighted(1));
}

TEST_F(GridControlTest, CellDragSelectsTheRectangleInEitherDirection)
{
    GridControl& g = fill(20);
    tap(cell(g, 1, 2));
    EXPECT_EQ(g.selectionKind(), GridControl::Cells);
    EXPECT_EQ(g.selection(), (Sel{1, 2, 1, 2}));
    EXPECT_EQ(host_.shown.back(), 1);
    drag(cell(g, 0, 1), {cell(g, 1, 4)});
    EXPECT_EQ(g.selection(), (Sel{0, 1, 1, 4}));
    drag(cell(g, 1, 4), {cell(g, 0, 1)});
    EXPECT_EQ(g.selection(), (Sel{0, 1, 1, 4}));
    EXPECT_TRUE(g.isSelected(0, 1) && g.isSelected(1, 4));
    // Rows 0 and 5 lie just outside the rectangle, one on either side of rows 1 to 4.
    EXPECT_FALSE(g.isSelected(0, 5) || g.isSelected(0, 0));
    // Two columns by four rows, all of them on view.
    EXPECT_EQ(host_.shown.back(), 8);
    // Right of the last column is the last column; left of the first, the first.
    tap({g.columnRight(1) + 3, 30});
    EXPECT_EQ(g.selection().firstColumn, 1);
}

TEST_F(GridControlTest, CellBelowTheVisibleRowsScrollsIntoView)
{
    // A grid taller than its 11-row page shows part of a 12th row.
    GridControl& g = fill(30, 30, 200);
    // An assertion, because the row numbers below hold only when the grid starts at the top.
    ASSERT_EQ(g.top(), 0);
    tap(cell(g, 0, 11));
    EXPECT_EQ(g.selection(), (Sel{0, 11, 0, 11}));
    // Row 11 becomes the last line of the page, which now shows rows 1 to 11.
    EXPECT_EQ(g.top(), 1);
    EXPECT_EQ(g.scrollBar()->value(), 1);
    // Dragging below the grid scrolls on.
    drag(cell(g, 0, 5), {{cell(g, 0, 0).x(), 260}});
    EXPECT_GT(g.top(), 1);
    // The pen went down on visible row 5 while the top was 1, so the anchor is data row 6, and it
    // stays there while the grid scrolls.
    EXPECT_EQ(g.selection().firstRow, 6);
}

TEST_F(GridControlTest, KeyboardMovesExtendsAndScrolls)
{
    GridControl& g = fill(30);
    key(Qt::Key_Down); // no selection yet: the first visible cell
    EXPECT_EQ(g.selection(), (Sel{0, 0, 0, 0}));
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    EXPECT_EQ(g.selection(), (Sel{1, 1, 1, 1}));
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    // The anchor stays at column 1, row 1, while the moving end goes to row 2 and then to column
    // 0. The two corners are then put in order.
    EXPECT_EQ(g.selection(), (Sel{0, 1, 1, 2}));
    key(Qt::Key_Right); // a plain move drops the rectangle
    // The plain move starts from the moving end, column 0 and row 2, not from the anchor.
    EXPECT_EQ(g.selection(), (Sel{1, 2, 1, 2}));
    key(Qt::Key_Right);
    EXPECT_EQ(g.selection(), (Sel{1, 2, 1, 2})) << "no column beyond the last";
    key(Qt::Key_End);
    EXPECT_EQ(g.selection(), (Sel{1, 29, 1, 29}));
    // 30 rows less a page of 11 put the top at 19.
    EXPECT_EQ(g.top(), 19) << "the last row is shown";
    key(Qt::Key_Home, Qt::ShiftModifier);
    // End had set the anchor to row 29, so the extension runs from there up to row 0, and the view
    // follows the moving end.
    EXPECT_EQ(g.selection(), (Sel{1, 0, 1, 29}));
    EXPECT_EQ(g.top(), 0);
    key(Qt::Key_PageDown);
    EXPECT_EQ(g.top(), 11);
    key(Qt::Key_PageDown);
    // A full page from 11 would reach 22, but the top stops at the last page.
    EXPECT_EQ(g.top(), 19);
    key(Qt::Key_PageUp);
    EXPECT_EQ(g.top(), 8);
    // The Right that found no further column and the three page keys are among the twelve.
    EXPECT_EQ(host_.shown.size(), 12u) << "every key posts the message";

    // A row selection extends by rows.
    tap(rowNumber(0));
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(g.selectionKind(), GridControl::Rows);
    // The top is still 8 after the page keys, so the first visible row number stands for row 8.
    EXPECT_EQ(g.selection(), (Sel{0, 8, 1, 9}));

    int deletes = 0;
    // The callback holds a reference to a local counter, so it must not run after this test's body
    // has ended.
    g.onDeleteKey = [&] { ++deletes; };
    key(Qt::Key_Delete);
    EXPECT_EQ(deletes, 1);
}

TEST_F(GridControlTest, RememberedTopComesBackNoFurtherThanTheLastPage)
{
    GridControl& g = fill(40);
    key(Qt::Key_End);
    ASSERT_EQ(g.top(), 29);
    // Has to come before clear(), while the old top is still there to be remembered.
    g.rememberTop();
    g.clear();
    for (int r = 0; r < 35; ++r)
        g.addCell(0, QString::number(r));
    // The new rows are completed before the top is restored, because the limit depends on them: 35
    // - 11 = 24, below the remembered 29. The columns survived clear(), so cells can be added at
    // once.
    g.finishFill();
    g.restoreTop();
    EXPECT_EQ(g.top(), 24);
}

TEST_F(GridControlTest, DrawsHeadersSelectionAndGridLines)
{
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        grid_ = std::make_unique<GridControl>(&host_, DisplayScale::fromScale(k));
        GridControl& g = *grid_;
        // The geometry grows with the scale while the column widths below stay in base pixels, 100
        // in both rounds.
        g.setGeometry(0, 0, 224 * k, 182 * k);
        g.addColumn(QStringLiteral("X Data"), 100);
        g.addColumn(QStringLiteral("Y Data"), 100);
        for (int r = 0; r < 5; ++r) {
            g.addCell(0, QStringLiteral("1"));
            g.addCell(1, QStringLiteral("2"));
        }
        g.finishFill();
        // penDown takes inside coordinates in scaled pixels. y is 50 * k, and 35 base pixels below
        // the title row is within the third row, 30 to 45.
        g.penDown(g.columnLeft(1) + 50 * k, 15 * k + 15 * k * 2 + 5 * k); // Y of the third row
        g.penUp();
        // Kept by reference: the checks after the later pen-downs read the new colours through the
        // same name.
        const QImage& img = g.picture();
        // Takes base pixels and scales them. Points built from columnLeft() or columnRight() are
        // scaled already and so go to pixelColor() directly.
        auto at = [&](int x, int y) { return img.pixelColor(x * k, y * k); };
        EXPECT_EQ(at(2, 2), GridControl::kHeaderColour) << "corner";
        EXPECT_EQ(at(70, 2), GridControl::kHeaderColour) << "header row";
        EXPECT_EQ(at(2, 100), GridControl::kHeaderColour) << "row-header column";
        EXPECT_EQ(at(100, 15), QColor(Qt::black)) << "line under the header row";
        EXPECT_EQ(at(20, 100), QColor(Qt::black)) << "line right of the row numbers";
        EXPECT_EQ(img.pixelColor(g.columnRight(0), 100 * k), GridControl::kGridLineColour) << "column line";
        // The first row's bottom line: 15 for the titles and 15 for the row. The point at y = 38
        // then falls inside the second row.
        EXPECT_EQ(at(60, 30), GridControl::kGridLineColour) << "row line";
        EXPECT_EQ(at(60, 38), QColor(Qt::white)) << "a cell";
        EXPECT_EQ(img.pixelColor(g.columnRight(1) - 3 * k, 15 * k * 3 + 3 * k), GridControl::kSelectionColour);
        EXPECT_EQ(g.selectedShown(), 1);

        g.penDown(g.columnLeft(0) + 40 * k, 5 * k); // the X title
        g.penUp();
        EXPECT_EQ(img.pixelColor(g.columnLeft(0) + 3 * k, 3 * k), GridControl::kHighlightedHeaderColour);
        EXPECT_EQ(img.pixelColor(g.columnLeft(1) + 3 * k, 3 * k), GridControl::kHeaderColour);
        // This line was black at x = 100 while a cell was selected; under a selected title it
        // turns white.
        EXPECT_EQ(img.pixelColor(g.columnLeft(0) + 3 * k, 15 * k), QColor(Qt::white)) << "its bottom line";
        EXPECT_EQ(g.selectedShown(), 5);
        // Not multiplied by k, since (2, 2) is inside the corner at both scales.
        g.penDown(2, 2);
        g.penUp();
        EXPECT_EQ(at(2, 2), GridControl::kHighlightedHeaderColour) << "the corner when all is selected";
    }
}

} // namespace
} // namespace tb
