#pragma once
// Keeps the first visible row of a scrolling list and drives its vertical
// scroll bar. The bar may be null (the keeper then only keeps the numbers).
class QScrollBar;

namespace tb {

class ListScroller {
public:
    enum Request { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, ToTop, ToBottom, EndScroll };

    ListScroller(QScrollBar* bar, int count, int page);

    // Range 0 ... maxTop with the page as the bar's page step; the bar is hidden
    // while every row fits.
    void updateBar();
    // True when top had to move (the count shrank below it).
    bool setCount(int count);
    void setPage(int page);
    // True when top changed.
    bool scroll(Request request, int thumb = 0);
    void ensureVisible(int index);
    void setTop(int index);
    void lineUp();
    void lineDown();

    int top() const { return top_; }
    bool fits() const { return fits_; }
    int page() const { return page_; }
    int maxTop() const { return maxTop_; }
    int count() const { return lastIndex_ + 1; }
    QScrollBar* bar() const { return bar_; }

private:
    void recompute();
    int limit(int top) const;
    void setBarPosition();

    QScrollBar* bar_;
    int lastIndex_ = -1;
    int page_ = 1;
    int maxTop_ = 0;
    int top_ = 0;
    bool fits_ = true;
};

} // namespace tb
