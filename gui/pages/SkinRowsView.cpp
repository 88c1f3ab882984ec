/*
 * Draws a list of skins in two columns and keeps one selected row. setRows() copies the rows and
 * gives their count to the scrolling base, and paintRow() draws single rows from that copy. A left
 * press calls select() and then onSelected; a call of select() from other code does not report
 * back.
 */
#include "gui/pages/SkinRowsView.h"

#include <QMouseEvent>
#include <QPainter>

namespace tb {

SkinRowsView::SkinRowsView(QWidget* parent, const DisplayScale& scale, int width, int height)
    : ScrollingRows(parent, scale, width - kBarWidth, height, kRowHeight),
      normal_(createUiFont(13, 400, 0, false, scale.scaleShift)), bold_(createUiFont(13, 700, 0, false, scale.scaleShift))
{
    setRowsCoverBar(true);
}

void SkinRowsView::setRows(const std::vector<SkinRow>& rows)
{
    rows_ = rows;
    setCount(int(rows_.size()));
    // A shorter list moves the selection to its last row: row 7 becomes 4 in a list of 5, and an
    // empty list gives -1.
    if (selected_ >= count())
        selected_ = count() - 1;
    update();
}

void SkinRowsView::select(int index)
{
    if (index < 0 || index >= count())
        return;
    selected_ = index;
    scroller().ensureVisible(index);
    update();
}

void SkinRowsView::paintRow(QPainter& p, int index, const QRect& rect)
{
    const SkinRow& row = rows_[std::size_t(index)];
    const bool selected = index == selected_;
    p.fillRect(rect, selected ? kSelectedFill : QColor(Qt::white));
    p.setPen(selected ? QColor(Qt::white) : row.compatible ? QColor(Qt::black) : kIncompatibleText);
    p.setFont(row.current ? bold_ : normal_);
    const int gap = scale().px(3);
    const QRect name(rect.left() + gap, rect.top(), scale().px(kNameColumn) - gap, rect.height());
    p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter, row.nameText);
    // QRect::right() is the last pixel inside, so + 1 starts this column just after the name.
    const QRect size(name.right() + 1, rect.top(), rect.right() - gap - name.right(), rect.height());
    p.drawText(size, Qt::AlignRight | Qt::AlignVCenter, row.sizeText);
}

void SkinRowsView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int row = rowAt(int(event->position().y()));
    if (row < 0 || event->position().x() >= paintedWidth())
        return;
    select(row);
    if (onSelected)
        onSelected(row);
}

} // namespace tb
