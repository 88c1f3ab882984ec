/*
 * Paints and hit-tests a list whose scroll position lives in one place, the ListScroller. The bar,
 * the wheel and scrollToEnd all move it through scroller_.scroll, and rowAt, rowRect and
 * paintEvent read it back from scroller_.top(). A subclass sets the number of rows with setCount
 * and draws each one in paintRow.
 */
#include "controls/ScrollingRows.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "controls/ControlsAccessible.h"

namespace tb {

// The page is counted from base sizes, so the scale does not change it: height 132 with rows of 13
// gives 10, and a list lower than one row still gets 1.
ScrollingRows::ScrollingRows(QWidget* parent, const DisplayScale& scale, int rowsWidth, int height, int rowHeight)
    : QWidget(parent), scale_(scale), rowsWidth_(scale.px(rowsWidth)), height_(scale.px(height)),
      rowHeight_(scale.px(rowHeight)), bar_(new QScrollBar(Qt::Vertical, this)),
      scroller_(bar_, 0, std::max(1, height / rowHeight))
{
    installControlsAccessibility();
    setFixedSize(rowsWidth_ + scale.px(kBarWidth), height_);
    bar_->setGeometry(rowsWidth_, 0, scale.px(kBarWidth), height_);
    setFocusPolicy(Qt::StrongFocus);
    connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (scroller_.scroll(ListScroller::ThumbTrack, value))
            update();
    });
}

void ScrollingRows::setCount(int count)
{
    count_ = count;
    scroller_.setCount(count);
    update();
}

int ScrollingRows::rowAt(int y) const
{
    if (y < 0 || y >= height_)
        return -1;
    // With top 5 and rows 13 pixels high, y 30 is in row 5 + 2 = 7.
    const int row = scroller_.top() + y / rowHeight_;
    return row < count_ ? row : -1;
}

QRect ScrollingRows::rowRect(int index) const
{
    return QRect(0, (index - scroller_.top()) * rowHeight_, paintedWidth(), rowHeight_);
}

int ScrollingRows::paintedWidth() const
{
    return rowsCoverBar_ && scroller_.fits() ? width() : rowsWidth_;
}

void ScrollingRows::scrollToEnd()
{
    scroller_.scroll(ListScroller::ToBottom);
    update();
}

void ScrollingRows::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, paintedWidth(), height_), Qt::white);
    for (int i = scroller_.top(); i < count_; ++i) {
        const QRect r = rowRect(i);
        if (r.top() >= height_)
            break;
        painter.save();
        // The clip keeps a long text out of the neighbouring rows.
        painter.setClipRect(r);
        paintRow(painter, i, r);
        painter.restore();
    }
}

void ScrollingRows::wheelEvent(QWheelEvent* event)
{
    // A notch moves as many lines as the desktop's other lists (three by default).
    const int steps = event->angleDelta().y() / 120 * QApplication::wheelScrollLines();
    // The lines are moved one by one, but the list is repainted once.
    bool changed = false;
    for (int i = 0; i < std::abs(steps); ++i)
        changed |= scroller_.scroll(steps > 0 ? ListScroller::LineUp : ListScroller::LineDown);
    if (changed)
        update();
    event->accept();
}

} // namespace tb
