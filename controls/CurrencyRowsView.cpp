/*
 * Paints the currency table and its title row, and turns presses and keys into signals. Nothing
 * here changes a record: a tap on a title or a check box only goes out as a signal, for the
 * receiver to act on. Both widgets take their column edges from CurrencyColumns in base pixels and
 * scale them to the device. The row functions index the table unchecked, so refresh() has to run
 * after the number of records changes and before rows are painted or asked for.
 */
#include "controls/CurrencyRowsView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/CheckListBox.h"
#include "controls/ControlsAccessible.h"
#include "controls/DialogMessages.h"
#include "modes/CurrencyTable.h"
#include "platform/TapAndHold.h"
#include "resources/AssetIds.h"
#include "platform/QtText.h"

namespace tb {

namespace {
constexpr int kTextSymbol = 40101, kTextCurrency = 40102, kTextRate = 40099, kTextShowOrHideAll = 41999;
const QColor kHeaderFill{217, 205, 192};
const QColor kLineColour{170, 170, 170};
const QColor kOddRowFill{206, 227, 206};
} // namespace

// Running sums of the widths: 0, 16, 52, 157 and 219. Column 4 is the right end of the table,
// which width() needs for the last column: 219 - 157 = 62. The clamp keeps other values inside the
// array.
int CurrencyColumns::left(int column)
{
    const int edges[] = {0, kCheck, kCheck + kSymbol, kCheck + kSymbol + kName, kWidth};
    return edges[std::clamp(column, 0, 4)];
}

int CurrencyColumns::width(int column) { return left(column + 1) - left(column); }

// An edge belongs to the column on its right: x = 15 gives 0 and x = 16 gives 1. A negative x also
// gives 0, and anything past the table gives 3.
int CurrencyColumns::at(int x)
{
    for (int c = 0; c < 3; ++c)
        if (x < left(c + 1))
            return c;
    return 3;
}

// ---------------------------------------------------------------------------

CurrencyHeader::CurrencyHeader(QWidget* parent, const DisplayScale& scale)
    : QWidget(parent), scale_(scale), font_(createUiFont(11, 600, 0, false, scale.scaleShift)),
      checkBox_(ImageSheet::fromAsset(res::assetid::kCheckBox, res::assetid::kCheckBox2x, scale))
{
    installControlsAccessibility();
    setFixedSize(scale.px(CurrencyColumns::kWidth), scale.px(kHeight));
}

QString CurrencyHeader::spokenTitle(int column)
{
    // Column 0 has words here although it is painted as a box. A column outside 0 to 3 gives an
    // empty string.
    const int titles[] = {kTextShowOrHideAll, kTextSymbol, kTextCurrency, kTextRate};
    return column >= 0 && column < 4 ? uiText(titles[column]) : QString();
}

void CurrencyHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kHeaderFill);
    painter.setFont(font_);
    // The 0 marks the column that gets a picture in place of a text.
    const int titles[] = {0, kTextSymbol, kTextCurrency, kTextRate};
    for (int c = 0; c < 4; ++c) {
        const QRect cell(scale_.px(CurrencyColumns::left(c)), 0, scale_.px(CurrencyColumns::width(c)), height());
        painter.setPen(kLineColour);
        // QRect counts its right edge as left + width - 1, so the line takes the column's own last
        // pixel, x = 15 for the unscaled check column.
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.setPen(Qt::black);
        if (titles[c]) {
            painter.drawText(cell.adjusted(scale_.px(2), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, uiText(titles[c]));
        } else if (!checkBox_.isNull()) {
            // The check column's title is a checked box: its tap shows or hides every record.
            const int half = checkBox_.height() / 2;
            painter.drawImage(QPoint(scale_.px(3), (height() - half) / 2), checkBox_.image(),
                              QRect(0, 0, checkBox_.width(), half));
        }
    }
    painter.setPen(kLineColour);
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void CurrencyHeader::mousePressEvent(QMouseEvent* event)
{
    // The shift turns device pixels back into base pixels: with a shift of 1, x = 40 becomes 20,
    // which lies in column 1.
    if (event->button() == Qt::LeftButton)
        emit tapped(CurrencyColumns::at(int(event->position().x()) >> scale_.scaleShift));
}

// ---------------------------------------------------------------------------

CurrencyRowsView::CurrencyRowsView(QWidget* parent, CurrencyTable& table, const DisplayScale& scale)
    : ScrollingRows(parent, scale, CurrencyColumns::kWidth, kVisibleRows * kRowHeight, kRowHeight), table_(table),
      checkBox_(ImageSheet::fromAsset(res::assetid::kCheckBox, res::assetid::kCheckBox2x, scale)),
      font_(createUiFont(11, 400, 0, false, scale.scaleShift)), hold_(new TapAndHold(this))
{
    setObjectName(QStringLiteral("SCROLLBAR_CURRENCIES"));
    refresh();
}

// The selection is a row number, not a record, so after a sort the same position stays selected.
// If the table shrinks it moves to the last row: 7 becomes 4 when five rows remain. An empty table
// leaves it at 0, which is then no valid row.
void CurrencyRowsView::refresh()
{
    setCount(int(table_.records().size()));
    selected_ = std::clamp(selected_, 0, std::max(0, count() - 1));
    scroller().ensureVisible(selected_);
    update();
}

// Rows out of range are ignored, which is what stops the arrow keys at both ends of the list.
void CurrencyRowsView::select(int row)
{
    if (row < 0 || row >= count())
        return;
    selected_ = row;
    scroller().ensureVisible(row);
    update();
}

QString CurrencyRowsView::rowText(int index) const
{
    const CurrencyRecord& record = table_.records()[std::size_t(index)];
    return QStringLiteral("%1, %2, %3").arg(toQString(record.symbol), toQString(record.name), toQString(record.rateText));
}

int CurrencyRowsView::rowChecked(int index) const { return table_.records()[std::size_t(index)].visible ? 1 : 0; }

void CurrencyRowsView::paintRow(QPainter& painter, int index, const QRect& rect)
{
    const int k = 1 << scale().scaleShift;
    const bool selected = index == selected_;
    painter.fillRect(rect, selected ? CheckListBox::kSelectionFill
                                    : (index % 2 ? kOddRowFill : QColor(Qt::white)));
    const CurrencyRecord& record = table_.records()[std::size_t(index)];
    if (!checkBox_.isNull()) {
        // The sheet holds the checked picture above the unchecked one, each half its height.
        const int half = checkBox_.height() / 2;
        painter.drawImage(QPoint(rect.left() + 3 * k, rect.top() + (rect.height() - half) / 2), checkBox_.image(),
                          QRect(0, record.visible ? 0 : half, checkBox_.width(), half));
    }
    painter.setFont(font_);
    painter.setPen(selected ? Qt::white : Qt::black);
    const QString texts[] = {toQString(record.symbol), toQString(record.name), toQString(record.rateText)};
    for (int c = 1; c < 4; ++c) {
        // Texts keep 2 base pixels free on each side: the symbol column, 36 wide from 16, has its
        // text 32 wide from 18.
        const QRect cell(CurrencyColumns::left(c) * k + 2 * k, rect.top(), CurrencyColumns::width(c) * k - 4 * k,
                         rect.height());
        painter.drawText(cell, (c == 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                         texts[c - 1]);
    }
}

void CurrencyRowsView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const int row = rowAt(p.y());
    if (row < 0)
        return;
    setFocus(Qt::MouseFocusReason);
    select(row);
    // A left press in the check column ends here, so it never starts a hold.
    if (event->button() == Qt::LeftButton && p.x() < scale().px(CurrencyColumns::kCheck)) {
        emit checkTapped(row);
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    // The row and the screen point are those of the press, whatever point the hold reports later.
    hold_->begin(p, event->button(), [this, row, global](QPoint) { emit held(row, global); });
}

void CurrencyRowsView::mouseMoveEvent(QMouseEvent* event) { hold_->move(event->position().toPoint()); }

void CurrencyRowsView::mouseReleaseEvent(QMouseEvent*) { hold_->end(); }

void CurrencyRowsView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: select(selected_ - 1); break;
    case Qt::Key_Down: select(selected_ + 1); break;
    case Qt::Key_Space: emit checkTapped(selected_); break;
    // Returns before accept(), which leaves it to the base class whether the key counts as
    // handled.
    default: ScrollingRows::keyPressEvent(event); return;
    }
    event->accept();
}

} // namespace tb
