/*
 * Keeps the rows of a check list in one vector and turns pen and key input into highlighting,
 * ticking and reordering. Mouse events go through penDown, penMove and penUp; a press on a row's
 * text starts a drag, and each row the pen then crosses moves the highlighted item there. Changes
 * of the highlight pass through setSelected, except in clear, so highlightChanged is sent only
 * when the index differs. The base class is told the new count after every change of the vector's
 * size.
 */
#include "controls/CheckListBox.h"

#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "resources/AssetIds.h"

namespace tb {

// The rows get the width less the bar's, so that the scroll bar lies inside the width asked for.
CheckListBox::CheckListBox(QWidget* parent, const DisplayScale& scale, int width, int height, int capacity)
    : ScrollingRows(parent, scale, width - kBarWidth, height, kRowHeight), capacity_(capacity),
      checkSheet_(ImageSheet::fromAsset(res::assetid::kCheckBox, res::assetid::kCheckBox2x, scale)),
      font_(createUiFont(12, 400, 0, false, scale.scaleShift))
{
    setObjectName(QStringLiteral("CHECKLISTBOX_WINDOW"));
    setRowsCoverBar(true);
}

bool CheckListBox::addItem(const QString& text, bool checked, int data)
{
    if (capacity_ != kUnlimited && count() >= capacity_)
        return false;
    items_.push_back({checked, text.left(kTextLimit), data});
    setCount(int(items_.size()));
    return true;
}

void CheckListBox::clear()
{
    items_.clear();
    // An empty list also has selected_ at 0, so that index may name no row. No highlightChanged is
    // sent here.
    selected_ = 0;
    dragging_ = false;
    setCount(0);
}

// Sends no toggled signal, unlike toggle(): that one is for flips made by the user.
void CheckListBox::setChecked(int index, bool checked)
{
    if (index < 0 || index >= count())
        return;
    items_[std::size_t(index)].checked = checked;
    update();
}

void CheckListBox::setSelected(int index)
{
    if (index == selected_)
        return;
    selected_ = index;
    emit highlightChanged(index);
}

void CheckListBox::select(int index)
{
    if (index < 0 || index >= count())
        return;
    setSelected(index);
    scroller().ensureVisible(index);
    update();
}

void CheckListBox::toggle(int index)
{
    // No range check here: callers pass only rows that exist.
    items_[std::size_t(index)].checked = !items_[std::size_t(index)].checked;
    update();
    emit toggled(index);
}

void CheckListBox::moveItem(int from, int to)
{
    const int n = count();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // Rotating shifts the rows between by one and keeps their order. With A B C D, moving 1 to 3
    // gives A C D B, and moving 3 to 1 gives A D B C.
    const auto first = items_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    select(to);
}

int CheckListBox::rowUnder(int y) const
{
    // Floor division: a y above the list is a row before the first visible one.
    const int h = rowHeight();
    // With 16-pixel rows, y = -1 and y = -16 both give one row above top(), and y = -17 gives two;
    // plain division would turn -1 into row 0.
    return top() + (y >= 0 ? y / h : -((-y + h - 1) / h));
}

void CheckListBox::penDown(int x, int y)
{
    const int row = rowUnder(y);
    if (y < 0 || row >= count())
        return;
    const bool onCheck = x >= 0 && x < scale().px(kCheckColumn);
    if (fixedOrder_) {
        select(row);
        toggle(row);
    } else if (onCheck) {
        toggle(row);
    } else {
        select(row);
        dragging_ = true;
    }
}

void CheckListBox::penMove(int y)
{
    if (!dragging_ || count() == 0)
        return;
    // A pen beyond either end of the list counts as being on the first or last row. moveItem also
    // moves selected_, so the next pen event continues from the new place.
    const int row = std::clamp(rowUnder(y), 0, count() - 1);
    if (row != selected_)
        moveItem(selected_, row);
}

void CheckListBox::paintRow(QPainter& painter, int index, const QRect& rect)
{
    const int k = 1 << scale().scaleShift;
    const CheckListItem& item = items_[std::size_t(index)];
    if (!checkSheet_.isNull()) {
        // The sheet holds two pictures of equal height, the ticked box above the empty one.
        const int half = checkSheet_.height() / 2;
        painter.drawImage(QPoint(rect.left() + 3 * k, rect.top() + 3 * k), checkSheet_.image(),
                          QRect(0, item.checked ? 0 : half, checkSheet_.width(), half));
    }
    const bool highlighted = index == selected_;
    if (highlighted)
        painter.fillRect(rect.adjusted(16 * k, 0, 0, 0), kSelectionFill);
    painter.setFont(font_);
    painter.setPen(highlighted ? Qt::white : Qt::black);
    painter.drawText(rect.adjusted(kCheckColumn * k, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     item.text);
}

void CheckListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint p = event->position().toPoint();
    penDown(p.x(), p.y());
}

void CheckListBox::mouseMoveEvent(QMouseEvent* event) { penMove(event->position().toPoint().y()); }

void CheckListBox::mouseReleaseEvent(QMouseEvent*) { penUp(); }

void CheckListBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // select() ignores indexes outside the list, so Up on the first row, Down on the last and End
    // on an empty list (index -1) change nothing.
    case Qt::Key_Up: select(selected_ - 1); break;
    case Qt::Key_Down: select(selected_ + 1); break;
    case Qt::Key_Home: select(0); break;
    case Qt::Key_End: select(count() - 1); break;
    case Qt::Key_Space:
        // Guards the empty list, where selected_ is 0 but there is no row to flip.
        if (selected_ < count())
            toggle(selected_);
        break;
    default: ScrollingRows::keyPressEvent(event); return;
    }
    event->accept();
}

} // namespace tb
