/*
 * Keeps the first row shown of a list within its range and the scroll bar in step with it. A new
 * count or page recomputes the range and sets up the whole bar; a move limits top and, unless it
 * came from the thumb, sets the bar's value. The bar's signals are blocked meanwhile, so the owner
 * is not called back and has to redraw by itself.
 */
#include "controls/ListScroller.h"

#include <algorithm>
#include <QScrollBar>
#include <QSignalBlocker>

namespace tb {

ListScroller::ListScroller(QScrollBar* bar, int count, int page) : bar_(bar), lastIndex_(count - 1), page_(std::max(1, page))
{
    recompute();
    updateBar();
}

// With 20 rows and a page of 11, lastIndex_ is 19 and maxTop_ is 9, so the last view shows rows 9
// to 19. maxTop_ has to be set before limit() uses it.
void ListScroller::recompute()
{
    maxTop_ = std::max(0, lastIndex_ - page_ + 1);
    fits_ = lastIndex_ < page_;
    top_ = limit(top_);
}

int ListScroller::limit(int top) const { return std::clamp(top, 0, maxTop_); }

void ListScroller::updateBar()
{
    if (!bar_)
        return;
    const QSignalBlocker block(bar_);
    bar_->setRange(0, maxTop_);
    bar_->setPageStep(page_);
    bar_->setSingleStep(1);
    bar_->setValue(top_);
    bar_->setVisible(!fits_);
    bar_->update();
}

void ListScroller::setBarPosition()
{
    if (!bar_)
        return;
    const QSignalBlocker block(bar_);
    bar_->setValue(top_);
}

bool ListScroller::setCount(int count)
{
    if (count - 1 == lastIndex_)
        return false;
    const int before = top_;
    lastIndex_ = count - 1;
    recompute();
    updateBar();
    return top_ != before;
}

void ListScroller::setPage(int page)
{
    page_ = std::max(1, page);
    recompute();
    updateBar();
}

bool ListScroller::scroll(Request request, int thumb)
{
    const int before = top_;
    switch (request) {
    case LineUp: top_ = limit(top_ - 1); break;
    case LineDown: top_ = limit(top_ + 1); break;
    // A page moves one row less than its size, so a row stays in view: with 11 rows, PageDown goes
    // from 0 to 10.
    case PageUp: top_ = limit(top_ - page_ + 1); break;
    case PageDown: top_ = limit(top_ + page_ - 1); break;
    case ThumbPosition:
    case ThumbTrack:
        // The bar already shows the thumb where the user holds it.
        top_ = limit(thumb);
        return top_ != before;
    case ToTop: top_ = 0; break;
    case ToBottom: top_ = maxTop_; break;
    case EndScroll: break;
    }
    setBarPosition();
    return top_ != before;
}

void ListScroller::ensureVisible(int index)
{
    if (index < top_)
        top_ = index;
    else if (index >= top_ + page_)
        top_ = index - page_ + 1;
    top_ = limit(top_);
    setBarPosition();
}

void ListScroller::setTop(int index)
{
    top_ = limit(index);
    setBarPosition();
}

void ListScroller::lineUp() { setTop(top_ - 1); }
void ListScroller::lineDown() { setTop(top_ + 1); }

} // namespace tb
