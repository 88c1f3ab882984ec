/*
 * Draws a scrollable table of texts into an off-screen picture and turns mouse and key input into
 * a selection over it. Filling stores the texts, then fixes the scroll range and the column edges.
 * Input changes the selection, its anchor and its cursor, and the drawing code works from that
 * state. Painting the widget normally just copies the picture, so a change shows only after
 * repaintGrid. The drawing also counts the selected cells it shows, and that count is what the
 * parent is sent, so a redraw has to come before a notification.
 */
#include "controls/GridControl.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "controls/ControlsAccessible.h"
#include "platform/ProgramMessages.h"

namespace tb {

GridControl::GridControl(QWidget* parent, const DisplayScale& scale)
    : QFrame(parent), scale_(scale), cellFont_(createUiFont(13, 400, 0, false, scale.scaleShift)),
      headerFont_(createUiFont(13, 600, 0, false, scale.scaleShift)), bar_(new QScrollBar(Qt::Vertical, this)),
      scroller_(bar_, 1, kVisibleRows)
{
    installControlsAccessibility();
    setObjectName(QStringLiteral("GRID_CLASSNAME"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The scroller blocks the bar's signals while it sets the value itself, so this runs for moves
    // made elsewhere, such as by the user. Code here that scrolls through the scroller must
    // therefore call repaintGrid itself.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (scroller_.scroll(ListScroller::ThumbPosition, value))
            repaintGrid();
    });
    raise();
}

// ---------------------------------------------------------------------------
// Filling

void GridControl::addColumn(const QString& title, int width)
{
    if (columnCount() >= kMaxColumns)
        return;
    Column c;
    c.title = title.left(kMaxTitle);
    c.width = scale_.px(width);
    c.left = columns_.empty() ? scale_.px(kRowHeaderWidth) + 1 : columns_.back().right + 1;
    c.right = c.left + c.width;
    columns_.push_back(std::move(c));
}

void GridControl::addCell(int column, const QString& text)
{
    if (column < 0 || column >= columnCount())
        return;
    Column& c = columns_[std::size_t(column)];
    if (int(c.cells.size()) >= kMaxCells)
        return;
    c.cells.push_back(text.left(kMaxCellText));
    // The grid is as long as its longest column; shorter columns read as empty texts further down.
    // The limit of kMaxCells above also keeps rowCount_ within the size of rowHighlighted_.
    rowCount_ = std::max(rowCount_, int(c.cells.size()));
}

void GridControl::finishFill()
{
    // The count has to come first, because layout() asks the scroller whether the rows fit.
    // Nothing is redrawn here, so the new cells show only after a repaintGrid.
    scroller_.setCount(rowCount_);
    layout();
    clearHighlights();
}

void GridControl::clear()
{
    // The columns and their titles stay, so a refill needs only addCell and finishFill. savedTop_
    // survives too: rememberTop before the clearing and restoreTop after the refill bring back the
    // scroll position, although setCount(0) sends top to 0.
    for (Column& c : columns_)
        c.cells.clear();
    rowCount_ = 0;
    scroller_.setCount(0);
    selection_ = GridSelection{};
    kind_ = NoSelection;
    clearHighlights();
    selectedShown_ = 0;
}

// Each column gives up the same whole number of pixels. With 3 columns the share is 13 / 3 = 4, so
// they free 12 of the bar's 13 pixels; with 10 it is 1, so they free 10. The scroller must already
// know the row count.
void GridControl::layout()
{
    // While the rows do not fit, the columns share the room of the scroll bar.
    const int share = scroller_.fits() || columns_.empty() ? 0 : kScrollBarWidth / columnCount();
    int previousRight = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        Column& c = columns_[i];
        if (i == 0) {
            c.left = scale_.px(kRowHeaderWidth) + 1;
            c.right = c.left + c.width - share;
        } else {
            c.left = previousRight + 1;
            c.right = previousRight + c.width - share + 1;
        }
        previousRight = c.right;
    }
}

void GridControl::clearHighlights()
{
    for (Column& c : columns_)
        c.highlighted = false;
    rowHighlighted_.fill(false);
}

bool GridControl::isSelected(int column, int row) const
{
    return selection_.firstColumn <= column && column <= selection_.lastColumn && selection_.firstRow <= row &&
           row <= selection_.lastRow;
}

void GridControl::restoreTop()
{
    // With 15 rows a saved top of 12 becomes 15 - 11 = 4. Fewer than 11 rows give a negative
    // number, which setTop raises to 0. Call this after finishFill, since setTop limits to the
    // range of the current count.
    savedTop_ = std::min(savedTop_, rowCount_ - kVisibleRows);
    scroller_.setTop(savedTop_);
}

QString GridControl::cellText(int column, int row) const
{
    if (column < 0 || column >= columnCount())
        return {};
    const auto& cells = columns_[std::size_t(column)].cells;
    return row >= 0 && row < int(cells.size()) ? cells[std::size_t(row)] : QString();
}

QString GridControl::columnTitle(int column) const
{
    return column >= 0 && column < columnCount() ? columns_[std::size_t(column)].title : QString();
}

// ---------------------------------------------------------------------------
// Selection

GridControl::Cell GridControl::hitTest(int x, int y)
{
    const int rowHeight = scale_.px(kRowHeight);
    // The header row is as high as a row, so top - 1 takes it off again. With a row height of 15
    // and top 4, y = 40 gives (40 + 45) / 15 = 5, the second row shown. The clamp yields row 0 for
    // an empty grid.
    const int row = std::clamp((y + (scroller_.top() - 1) * rowHeight) / rowHeight, 0, std::max(0, rowCount_ - 1));
    // Finding a cell also scrolls to it, which is what makes a drag scroll. In a longer grid with
    // top 0 and a row height of 15, y = 180 gives row 11, just past the 11 visible ones, and top
    // moves to 1.
    scroller_.ensureVisible(row);
    if (columns_.empty())
        return {0, row};
    for (int i = 0; i < columnCount(); ++i)
        if (columns_[std::size_t(i)].left < x && x < columns_[std::size_t(i)].right)
            return {i, row};
    return {x > columns_.front().left ? columnCount() - 1 : 0, row};
}

void GridControl::selectCells(Cell from, Cell to)
{
    selection_ = {std::min(from.column, to.column), std::min(from.row, to.row), std::max(from.column, to.column),
                  std::max(from.row, to.row)};
}

void GridControl::penDown(int x, int y)
{
    const Cell hit = hitTest(x, y);
    clearHighlights();
    const bool inRowHeaders = x < scale_.px(kRowHeaderWidth);
    const bool inHeaderRow = y < scale_.px(kHeaderHeight);
    const int lastColumn = std::max(0, columnCount() - 1), lastRow = std::max(0, rowCount_ - 1);
    if (inRowHeaders && inHeaderRow) {
        kind_ = Everything;
        for (Column& c : columns_)
            c.highlighted = true;
        std::fill_n(rowHighlighted_.begin(), rowCount_, true);
        selection_ = {0, 0, lastColumn, lastRow};
    } else if (inRowHeaders) {
        kind_ = Rows;
        rowHighlighted_[std::size_t(hit.row)] = true;
        selection_ = {0, hit.row, lastColumn, hit.row};
    } else if (inHeaderRow) {
        kind_ = Columns;
        // hitTest answers column 0 even without columns, so the index needs this check.
        if (!columns_.empty())
            columns_[std::size_t(hit.column)].highlighted = true;
        selection_ = {hit.column, 0, hit.column, lastRow};
    } else {
        kind_ = Cells;
        selection_ = {hit.column, hit.row, hit.column, hit.row};
    }
    anchor_ = cursor_ = hit;
    // Drawing comes first because drawCells sets the count that notifyParent posts.
    repaintGrid();
    selecting_ = true;
    notifyParent();
}

// The anchor stays where the selection began and only the other end moves. Whole columns ignore
// the row of `to`, and whole rows its column. Each header flag is set again from the range, so
// headers left behind lose their highlight: with the anchor at 3, moving from 5 to 1 lights 1 to 3
// and puts out 4 and 5.
void GridControl::extendTo(Cell to)
{
    const int lastColumn = std::max(0, columnCount() - 1), lastRow = std::max(0, rowCount_ - 1);
    switch (kind_) {
    case Columns: {
        const int from = std::min(to.column, anchor_.column), upTo = std::max(to.column, anchor_.column);
        for (int i = 0; i < columnCount(); ++i)
            columns_[std::size_t(i)].highlighted = i >= from && i <= upTo;
        selection_ = {from, 0, upTo, lastRow};
        break;
    }
    case Rows: {
        const int from = std::min(to.row, anchor_.row), upTo = std::max(to.row, anchor_.row);
        for (int r = 0; r < rowCount_; ++r)
            rowHighlighted_[std::size_t(r)] = r >= from && r <= upTo;
        selection_ = {0, from, lastColumn, upTo};
        break;
    }
    case Cells: selectCells(anchor_, to); break;
    case NoSelection:
    case Everything: break;
    }
    cursor_ = to;
}

void GridControl::penMove(int x, int y)
{
    if (!selecting_ || kind_ == Everything)
        return;
    // The parent hears nothing during a drag; penUp posts the count that the last drawing left.
    extendTo(hitTest(x, y));
    repaintGrid();
}

void GridControl::penUp()
{
    selecting_ = false;
    notifyParent();
}

void GridControl::notifyParent() { postProgramMessage(parentWidget(), GridSelectionMessage, selectedShown_, 0); }

// The keyboard works on cells: a plain move selects the cell it reaches, a
// shifted one extends the selection as a drag would.
void GridControl::moveCursorTo(Cell to, bool extend)
{
    // Without a cell to move to, the clamps below would have an upper limit of -1, under their
    // lower one.
    if (columns_.empty() || rowCount_ == 0)
        return;
    to.column = std::clamp(to.column, 0, columnCount() - 1);
    to.row = std::clamp(to.row, 0, rowCount_ - 1);
    // With nothing selected, or everything, there is no range to extend, so even a shifted move
    // starts a new single cell. Whole rows or columns keep their kind: Shift+Right after a press
    // on a title adds the next column.
    if (!extend || kind_ == NoSelection || kind_ == Everything) {
        clearHighlights();
        kind_ = Cells;
        anchor_ = to;
        selection_ = {to.column, to.row, to.column, to.row};
    }
    extendTo(to);
    scroller_.ensureVisible(to.row);
    repaintGrid();
    notifyParent();
}

void GridControl::moveCursor(int dColumn, int dRow, bool extend)
{
    // With nothing selected the first arrow key does not step: it selects the first column's cell
    // in the top row shown. cursor_ is not used then, because clear() leaves its old value in
    // place.
    const Cell from = kind_ == NoSelection ? Cell{0, scroller_.top()} : cursor_;
    moveCursorTo(kind_ == NoSelection ? from : Cell{from.column + dColumn, from.row + dRow}, extend);
}

void GridControl::scrollTo(int top)
{
    scroller_.setTop(top);
    repaintGrid();
    notifyParent(); // the count of selected cells shown may have changed
}

// ---------------------------------------------------------------------------
// Drawing

void GridControl::repaintGrid()
{
    const QRect r = contentsRect();
    // The picture is at least 1 by 1, since a QPainter cannot paint on an empty image.
    if (picture_.size() != r.size()) {
        picture_ = QImage(r.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        picture_.fill(Qt::white);
    }
    QPainter p(&picture_);
    drawHeaderRow(p);
    drawRowHeaders(p);
    drawCorner(p);
    drawCells(p);
    p.end();
    update();
}

void GridControl::drawHeaderRow(QPainter& p)
{
    const int h = scale_.px(kHeaderHeight), w = picture_.width();
    p.fillRect(0, 0, w, h, kHeaderColour);
    p.fillRect(0, h, w, k(), Qt::black);
    p.setFont(headerFont_);
    for (const Column& c : columns_) {
        const QRect box(QPoint(c.left, 0), QPoint(c.right - 1, h - 1));
        if (c.highlighted) {
            p.fillRect(box, kHighlightedHeaderColour);
            p.fillRect(c.left, h, c.right - c.left, k(), Qt::white);
        }
        p.setPen(c.highlighted ? Qt::white : Qt::black);
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, c.title);
        p.fillRect(c.right, 0, k(), h, c.highlighted ? Qt::white : Qt::black);
    }
}

void GridControl::drawRowHeaders(QPainter& p)
{
    const int headerWidth = scale_.px(kRowHeaderWidth), rowHeight = scale_.px(kRowHeight);
    p.fillRect(QRect(QPoint(0, scale_.px(kHeaderHeight) + 1), QPoint(headerWidth - 1, picture_.height() - 1)),
               kHeaderColour);
    p.fillRect(headerWidth, 0, k(), picture_.height(), Qt::black);
    p.setFont(headerFont_);
    int y = scale_.px(kHeaderHeight);
    for (int row = scroller_.top(); row < rowCount_ && y < picture_.height(); ++row, y += rowHeight) {
        const QRect box(0, y + k(), headerWidth, rowHeight - k());
        const bool lit = rowHighlighted_[std::size_t(row)];
        if (lit)
            p.fillRect(box, kHighlightedHeaderColour);
        p.setPen(lit ? Qt::white : Qt::black);
        p.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::number(row + 1));
        p.fillRect(0, y + rowHeight, headerWidth, k(), Qt::black);
    }
}

void GridControl::drawCorner(QPainter& p)
{
    const int w = scale_.px(kRowHeaderWidth), h = scale_.px(kHeaderHeight);
    p.fillRect(0, 0, w, h, kind_ == Everything ? kHighlightedHeaderColour : kHeaderColour);
    p.fillRect(w, 0, k(), h + k(), Qt::black);
    p.fillRect(0, h, w + k(), k(), Qt::black);
}

// The count of selected cells covers just the rows that fit whole. With columns 1 to 2 and rows 2
// to 6 selected and top at 4, rows 4 to 6 are shown if there is room, which makes 2 * 3 = 6.
void GridControl::drawCells(QPainter& p)
{
    const int left = scale_.px(kRowHeaderWidth) + 1, top = scale_.px(kHeaderHeight) + 1;
    const int rowHeight = scale_.px(kRowHeight), height = picture_.height();
    p.fillRect(QRect(QPoint(left, top), QPoint(picture_.width() - 1, height - 1)), Qt::white);
    p.setFont(cellFont_);
    int shown = 0;
    for (int c = 0; c < columnCount(); ++c) {
        const Column& col = columns_[std::size_t(c)];
        int y = scale_.px(kHeaderHeight);
        for (int row = scroller_.top(); row < rowCount_ && y + rowHeight <= height; ++row, y += rowHeight) {
            const QRect cell(QPoint(col.left, y + k()), QPoint(col.right - 1, y + rowHeight - 1));
            const bool selected = isSelected(c, row);
            if (selected) {
                p.fillRect(cell, kSelectionColour);
                ++shown;
            }
            p.setPen(selected ? Qt::white : Qt::black);
            const std::size_t r = std::size_t(row);
            if (r < col.cells.size())
                p.drawText(cell.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           col.cells[r]);
        }
        p.fillRect(col.right, top, k(), height - top, kGridLineColour);
    }
    const int right = columns_.empty() ? picture_.width() : columns_.back().right;
    for (int y = scale_.px(kHeaderHeight) + rowHeight; y < height; y += rowHeight)
        p.fillRect(left, y, right - left, k(), kGridLineColour);
    selectedShown_ = shown;
}

void GridControl::paintEvent(QPaintEvent* event)
{
    if (picture_.size() != contentsRect().size())
        repaintGrid();
    QFrame::paintEvent(event);
    QPainter p(this);
    p.drawImage(contentsRect().topLeft(), picture_);
}

void GridControl::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect r = contentsRect();
    bar_->setGeometry(r.right() + 1 - kScrollBarWidth, r.top(), kScrollBarWidth, r.height());
    repaintGrid();
}

// ---------------------------------------------------------------------------
// Events

QPoint GridControl::inside(const QPoint& widgetPoint) const { return widgetPoint - contentsRect().topLeft(); }

void GridControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint p = inside(event->position().toPoint());
    penDown(p.x(), p.y());
}

void GridControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = inside(event->position().toPoint());
    penMove(p.x(), p.y());
}

void GridControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        penUp();
}

void GridControl::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left: moveCursor(-1, 0, shift); break;
    case Qt::Key_Right: moveCursor(1, 0, shift); break;
    case Qt::Key_Up: moveCursor(0, -1, shift); break;
    case Qt::Key_Down: moveCursor(0, 1, shift); break;
    case Qt::Key_Home: moveCursorTo({kind_ == NoSelection ? 0 : cursor_.column, 0}, shift); break;
    case Qt::Key_End: moveCursorTo({kind_ == NoSelection ? 0 : cursor_.column, rowCount_ - 1}, shift); break;
    // Paging moves the view by a full 11 rows and leaves the cursor and the selection where they
    // are.
    case Qt::Key_PageUp: scrollTo(scroller_.top() - kVisibleRows); break;
    case Qt::Key_PageDown: scrollTo(scroller_.top() + kVisibleRows); break;
    case Qt::Key_Delete:
        if (onDeleteKey)
            onDeleteKey();
        break;
    default: QFrame::keyPressEvent(event); return;
    }
    event->accept();
}

void GridControl::wheelEvent(QWheelEvent* event)
{
    // One notch of a common wheel is 120, so a delta of 240 gives 2 steps and moves top up by 6
    // rows. A delta smaller than 120 gives 0 and moves nothing.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        scroller_.setTop(scroller_.top() - 3 * steps);
        repaintGrid();
    }
    event->accept();
}

} // namespace tb
