#pragma once
// A list of rows with a check box each, one highlighted row, and rows that move
// by dragging with the pen or by the owner's move buttons. The Settings mode
// list holds at most 30 rows; the unit list of the Add/remove units dialog is
// made with `kUnlimited` and scrolls (its bar appears once the rows overflow).
#include <QString>
#include <vector>

#include "controls/ScrollingRows.h"
#include "platform/ImageSheet.h"
#include "platform/UiFont.h"

namespace tb {

struct CheckListItem {
    bool checked = false;
    QString text; // at most kTextLimit characters
    int data = 0;
};

class CheckListBox : public ScrollingRows {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 16;
    static constexpr int kCheckColumn = 19; // a pen down left of it toggles
    static constexpr int kDefaultCapacity = 30;
    static constexpr int kUnlimited = -1;
    static constexpr int kTextLimit = 100;
    static inline const QColor kSelectionFill{0, 0, 127};

    // Width and height in base pixels (the scroll bar, when it shows, lies inside).
    CheckListBox(QWidget* parent, const DisplayScale& scale, int width, int height,
                 int capacity = kDefaultCapacity);

    // False (nothing added) when the list is full.
    bool addItem(const QString& text, bool checked, int data);
    void clear();
    int capacity() const { return capacity_; }
    // A list whose order is fixed (the unit list): no drag starts, and a tap
    // anywhere on a row highlights it and flips its check box.
    void setFixedOrder(bool on) { fixedOrder_ = on; }

    bool checked(int index) const { return items_[std::size_t(index)].checked; }
    int data(int index) const { return items_[std::size_t(index)].data; }
    QString text(int index) const { return items_[std::size_t(index)].text; }
    const std::vector<CheckListItem>& items() const { return items_; }
    int selected() const { return selected_; }
    QString rowText(int index) const override { return text(index); }
    int rowChecked(int index) const override { return checked(index) ? 1 : 0; }
    int currentRow() const override { return selected_; }

    void setChecked(int index, bool checked);
    // Highlights a row (ignored outside the list) and scrolls it into view.
    void select(int index);
    // Takes the item out at `from` and puts it in at `to`; the highlight follows it.
    void moveItem(int from, int to);
    void moveUp() { moveItem(selected_, selected_ - 1); }
    void moveDown() { moveItem(selected_, selected_ + 1); }
    void moveToTop() { moveItem(selected_, 0); }
    void moveToBottom() { moveItem(selected_, count() - 1); }

    // The pen in widget device pixels.
    void penDown(int x, int y);
    void penMove(int y);
    void penUp() { dragging_ = false; }
    bool dragging() const { return dragging_; }

signals:
    // The user flipped a row's check box.
    void toggled(int index);
    void highlightChanged(int index);

protected:
    void paintRow(QPainter& painter, int index, const QRect& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toggle(int index);
    // The row under a y, counted from the first visible row; not limited.
    int rowUnder(int y) const;
    void setSelected(int index);

    int capacity_;
    std::vector<CheckListItem> items_;
    int selected_ = 0;
    bool dragging_ = false;
    bool fixedOrder_ = false;
    ImageSheet checkSheet_;
    UiFont font_;
};

} // namespace tb
