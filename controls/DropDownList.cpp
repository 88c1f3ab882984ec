/*
 * Paints the closed box into an image and runs the list widget that opens under it. takeEntries()
 * must come before position(), which sizes the list by the number of entries; the constructor and
 * refill() both keep this order. Moving through the open list changes only the widget's current
 * row: selected_ and text_ follow when the owner calls onSelect().
 */
#include "controls/DropDownList.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>

#include "controls/TextFit.h"
#include "platform/Drawing.h"
#include "platform/UiFont.h"
#include "resources/AssetIds.h"

namespace tb {

DropDownArrows DropDownArrows::load(const DisplayScale& scale)
{
    using namespace res::assetid;
    return {ImageSheet::fromAsset(kArrowOpen, kArrowOpen2x, scale),
            ImageSheet::fromAsset(kArrowClosed, kArrowClosed2x, scale)};
}

DropDownList::DropDownList(int x, int y, int closedWidth, int openWidth, QWidget* parent, int listId,
                           const ImageSheet& boxSheet, const DropDownArrows& arrows, const DisplayScale& scale,
                           Fill fill)
    : QObject(parent), scale_(scale), x_(scale.px(x)), y_(scale.px(y)), closedWidth_(scale.px(closedWidth)),
      openWidth_(scale.px(openWidth)), listId_(listId), boxSheet_(boxSheet), arrows_(arrows), fill_(std::move(fill))
{
    const int k = 1 << scale.scaleShift;
    boxRect_ = QRect(x_, y_, closedWidth_, kBoxHeight * k);
    // A QRect made from two points includes both, hence the - 1: unscaled and with y = 0, the area
    // covers rows 1 to 18.
    textArea_ = QRect(QPoint(x_ + k, y_ + k), QPoint(x_ + closedWidth_ - kArrowWidth * k - 1, y_ + 19 * k - 1));
    textRect_ = QRect(QPoint(x_ + 3 * k, y_ + k), QPoint(x_ + closedWidth_ - kArrowWidth * k - 1, y_ + 19 * k - 1));

    listBox_ = new QListWidget(parent);
    listBox_->hide();
    listBox_->setObjectName(QStringLiteral("list%1").arg(listId));
    listBox_->setFrameStyle(QFrame::Box | QFrame::Plain);
    listBox_->setLineWidth(scale.px(1));
    listBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    listBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listBox_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    listBox_->setUniformItemSizes(true);
    listBox_->setFont(createUiFont(11, 400, 0, false, scale.scaleShift));
    // Provisional: position() sets the final rectangle once the entries are known.
    listBox_->setGeometry(x_ + 6 * k, y_ + 19 * k, openWidth_, kMaxOpenHeight * k);
    listBox_->installEventFilter(this);
    connect(listBox_, &QListWidget::itemClicked, this, [this] {
        if (isOpen_ && onChosen)
            onChosen(listId_);
    });
    // Where the style activates items on a single click, one click raises both signals. If the
    // first handler closes the list, the isOpen_ test keeps the choice from being reported twice.
    connect(listBox_, &QListWidget::itemActivated, this, [this] {
        if (isOpen_ && onChosen)
            onChosen(listId_);
    });
    takeEntries();
    position();
}

// The list box is a child of the window, not of this object, so it would otherwise stay behind in
// the window.
DropDownList::~DropDownList() { delete listBox_; }

void DropDownList::takeEntries()
{
    entries_.clear();
    const int shown = fill_ ? fill_(entries_) : 0;
    listBox_->clear();
    const int itemHeight = scale_.px(kItemHeight);
    for (const QString& e : entries_) {
        auto* item = new QListWidgetItem(e, listBox_);
        item->setSizeHint(QSize(openWidth_, itemHeight));
    }
    // Kept even when out of range, for instance -1 for no choice; the box then shows an empty
    // text.
    selected_ = shown;
    if (shown >= 0 && shown < entries_.size())
        listBox_->setCurrentRow(shown);
    text_ = shown >= 0 && shown < entries_.size() ? entries_[shown] : QString();
}

// Each entry takes 14 base pixels, plus 3 in all: 5 entries give 73. Eleven would give 157, so the
// list stops at 150 and scrolls.
void DropDownList::position()
{
    const int h = scale_.px(kItemHeight) * int(entries_.size()) + scale_.px(3);
    const int most = scale_.px(kMaxOpenHeight);
    listBox_->setGeometry(x_, y_ + scale_.px(19), openWidth_, h < most ? h : most);
}

void DropDownList::draw(QImage& dc, const QFont& font, const QColor& textColour, const FocusMarkColours& mark) const
{
    const int k = 1 << scale_.scaleShift;
    (isOpen_ ? arrows_.open : arrows_.closed).copyTo(dc, x_ + closedWidth_ - kArrowWidth * k, y_);
    const QImage& strip = boxSheet_.image();
    if (!strip.isNull()) {
        // The middle is stretched to end where the arrow begins: for a width of 100 it covers 5 to
        // 85, and the arrow starts at 86.
        stretchCopy(dc, QRect(x_ + 5 * k, y_, closedWidth_ - 19 * k, kBoxHeight * k), strip,
                    QRect(2 * k, 0, 7 * k, kBoxHeight * k));
        blockCopy(dc, x_, y_, strip, 0, 0, 5 * k, kBoxHeight * k);
    }
    QPainter painter(&dc);
    painter.setFont(font);
    painter.setPen(textColour);
    painter.setClipRect(textRect_);
    const QString fitted = fitTextToWidth(text_, painter.fontMetrics(), textRect_.width() - 2 * k);
    painter.drawText(textRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fitted);
    // Ended first because drawFocusMark() gets the image itself, and an image takes only one
    // active painter at a time.
    painter.end();
    if (focused_)
        drawFocusMark(dc, textArea_.adjusted(k, k, 0, -k), mark, k);
}

bool DropDownList::openAt(const QPoint& point)
{
    if (!boxRect_.contains(point))
        return false;
    open();
    return true;
}

bool DropDownList::isOpenKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Other modifiers, such as the keypad flag, are masked out so that they don't block a key.
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (key == Qt::Key_Down)
        return mods == Qt::AltModifier;
    return (key == Qt::Key_F4 || key == Qt::Key_Space) && mods == Qt::NoModifier;
}

void DropDownList::open()
{
    isOpen_ = true;
    listBox_->show();
    listBox_->raise();
    // The chosen entry at the top, as far as the list can scroll.
    listBox_->doItemsLayout();
    if (selected_ >= 0 && selected_ < entries_.size()) {
        listBox_->setCurrentRow(selected_);
        QScrollBar* bar = listBox_->verticalScrollBar();
        // With per-item scrolling the bar counts entries, so the index serves as its value; with a
        // maximum of 2, entry 6 sets 2.
        bar->setValue(std::min(selected_, bar->maximum()));
    }
    listBox_->setFocus();
}

// The widget's current row may differ from selected_ after this; open() sets it back.
void DropDownList::close()
{
    isOpen_ = false;
    listBox_->hide();
}

// With no valid current row the list still closes, and the earlier choice stays.
bool DropDownList::onSelect(int listId)
{
    if (listId != listId_)
        return false;
    const int row = listBox_->currentRow();
    if (row >= 0 && row < entries_.size()) {
        selected_ = row;
        text_ = entries_[row];
    }
    close();
    return true;
}

void DropDownList::setSelected(int index)
{
    listBox_->setCurrentRow(index);
    selected_ = index;
    text_ = index >= 0 && index < entries_.size() ? entries_[index] : QString();
}

void DropDownList::refill()
{
    takeEntries();
    position();
}

bool DropDownList::eventFilter(QObject* watched, QEvent* event)
{
    const auto isDismissKey = [](int key) {
        return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    };
    // The event type is tested before the cast to QKeyEvent. The list closes before onDismissed
    // runs, so the handler finds isOpen() false, and returning true keeps Tab from also moving the
    // focus.
    if (watched == listBox_ && event->type() == QEvent::KeyPress
        && isDismissKey(static_cast<QKeyEvent*>(event)->key()) && isOpen_) {
        close();
        if (onDismissed)
            onDismissed(listId_);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tb
