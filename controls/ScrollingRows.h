#pragma once
// A painted list of fixed-height rows with a vertical scroll bar on its right,
// kept by a ListScroller. Subclasses paint the rows and handle the pen.
#include <QWidget>

#include "controls/ListScroller.h"
#include "platform/DisplayScale.h"

class QScrollBar;

namespace tb {

class ScrollingRows : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 13; // base pixels, right of the rows

    // Sizes in base pixels; the widget is rowsWidth + the bar wide.
    ScrollingRows(QWidget* parent, const DisplayScale& scale, int rowsWidth, int height, int rowHeight);

    void setCount(int count);
    int count() const { return count_; }
    ListScroller& scroller() { return scroller_; }
    const ListScroller& scroller() const { return scroller_; }
    QScrollBar* bar() const { return bar_; }
    // Rows wholly or partly visible at once.
    int page() const { return scroller_.page(); }
    int top() const { return scroller_.top(); }
    // Row under a widget y, or -1 past the last row.
    int rowAt(int y) const;
    // Device rectangle of a row in widget coordinates (may lie outside when hidden).
    QRect rowRect(int index) const;
    int rowHeight() const { return rowHeight_; }
    int rowsWidth() const { return rowsWidth_; }
    // Width the rows are painted and hit in: the whole widget while the bar is hidden
    // when the rows cover the bar's place.
    int paintedWidth() const;
    const DisplayScale& scale() const { return scale_; }
    void scrollToEnd();

    // What a screen reader hears of a row: its text, its check box (-1: none, else
    // 0 or 1), and the current row (-1: none).
    virtual QString rowText(int index) const { return QString::number(index + 1); }
    virtual int rowChecked(int) const { return -1; }
    virtual int currentRow() const { return -1; }

protected:
    // Rows may take the bar's place while every row fits (off by default).
    void setRowsCoverBar(bool on) { rowsCoverBar_ = on; }
    virtual void paintRow(QPainter& painter, int index, const QRect& rect) = 0;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    DisplayScale scale_;
    int rowsWidth_, height_, rowHeight_;
    int count_ = 0;
    bool rowsCoverBar_ = false;
    QScrollBar* bar_;
    ListScroller scroller_;
};

} // namespace tb
