/*
 * Shows the memory registers as a list in a panel where the user picks the one for a pending
 * action. open() stores the action and starts at row 0; mouse and keys move the selected row,
 * which is also made the bank's current register. Choosing closes the panel and posts the action
 * with the row, while cancelling posts just that it closed. The rows are drawn from texts kept by
 * reformat(), so a change in the bank shows only after that runs again.
 */
#include "controls/MemoryPanel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "controls/ControlsAccessible.h"
#include "controls/DialogMessages.h"
#include "engine/KeyCode.h"
#include "engine/MemoryBank.h"
#include "platform/ProgramMessages.h"
#include "platform/QtText.h"

namespace tb {

namespace {

// The window's caption for an action key: the action's menu text.
int captionId(int actionKey)
{
    switch (actionKey) {
    case Key::MemoryRecall: return 40054;
    case Key::MemoryClear: return 40057;
    case Key::MemoryAdd: return 40055;
    case Key::MemoryStore: return 40056;
    default: return 0;
    }
}

} // namespace

// The buttons take no focus, so Escape, Enter and the arrows keep coming to the panel after a
// click on one of them. Their x values 2 and 80 leave a gap of 8 units, as each is 70 wide.
MemoryPanel::MemoryPanel(QWidget* window, MemoryBank& bank, MessagePoster& poster, const DisplayScale& scale)
    : QWidget(window), bank_(bank), poster_(poster), scale_(scale),
      font_(createUiFont(11, 400, 0, false, scale.scaleShift)),
      captionFont_(createUiFont(12, 700, 0, false, scale.scaleShift)),
      cancel_(new QPushButton(uiText(46205), this)), clearAll_(new QPushButton(uiText(46206), this))
{
    installControlsAccessibility();
    setObjectName(QStringLiteral("MEMORY_DLG"));
    setGeometry(scale.box(kX, kY, kWidth, kHeight));
    setFocusPolicy(Qt::StrongFocus);
    const QRect client = clientRect();
    for (auto [button, x] : {std::pair{cancel_, 2}, std::pair{clearAll_, 80}}) {
        button->setGeometry(client.left() + scale.px(x), client.top() + scale.px(136), scale.px(70), scale.px(17));
        button->setFont(font_);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(cancel_, &QPushButton::clicked, this, &MemoryPanel::cancel);
    connect(clearAll_, &QPushButton::clicked, this, &MemoryPanel::clearAll);
    hide();
}

QRect MemoryPanel::clientRect() const
{
    return QRect(scale_.px(kBorder), scale_.px(kBorder + kCaptionHeight), scale_.px(kWidth - 2 * kBorder),
                 scale_.px(kHeight - 2 * kBorder - kCaptionHeight));
}

void MemoryPanel::reformat()
{
    std::u16string text;
    for (int i = 0; i < kRows; ++i) {
        text.clear();
        bank_.formatRegister(i, text);
        texts_[std::size_t(i)] = toQString(text);
    }
    update();
}

void MemoryPanel::open(int actionKey)
{
    action_ = actionKey;
    selected_ = 0;
    bank_.setCurrent(0);
    reformat();
    caption_ = uiText(captionId(actionKey));
    open_ = true;
    tracking_ = false;
    show();
    raise();
    setFocus();
}

// This posts nothing: carryOut() and cancel() each send their own message. Ending the tracking
// keeps a later release of the mouse from choosing a row.
void MemoryPanel::close()
{
    open_ = false;
    tracking_ = false;
    hide();
}

// rowAt() gives -1 off the list, which is ignored here, so a drag that leaves the list keeps the
// last row it touched.
void MemoryPanel::selectRow(int row)
{
    if (row < 0 || row >= kRows)
        return;
    selected_ = row;
    bank_.setCurrent(row);
    update();
}

void MemoryPanel::carryOut()
{
    close();
    poster_.post(MemoryRegisterChosenMessage, action_, selected_);
}

void MemoryPanel::clearAll()
{
    bank_.clearAll();
    // clearAll makes register 0 current; the highlighted row stays the one acted on.
    bank_.setCurrent(selected_);
    reformat();
    poster_.post(MemoriesChangedMessage, 0, 0);
}

void MemoryPanel::cancel()
{
    close();
    poster_.post(MemoryPanelClosedMessage, 0, 0);
}

int MemoryPanel::rowAt(const QPoint& point) const
{
    const QRect client = clientRect();
    const int x = point.x() - client.left(), y = point.y() - client.top();
    // A negative y has to be refused before the division, which rounds toward zero and would turn
    // a point just above the list into row 0.
    if (x < 0 || x >= scale_.px(kListWidth) || y < 0)
        return -1;
    const int row = y / scale_.px(kRowHeight);
    return row < kRows ? row : -1;
}

void MemoryPanel::mousePressEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    tracking_ = row >= 0;
    selectRow(row);
}

void MemoryPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (tracking_)
        selectRow(rowAt(event->position().toPoint()));
}

void MemoryPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!tracking_)
        return;
    tracking_ = false;
    // Only a release on a row chooses it. Letting go off the list leaves the panel open, with the
    // last row still selected.
    const int row = rowAt(event->position().toPoint());
    if (row >= 0) {
        selectRow(row);
        carryOut();
    }
}

void MemoryPanel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down: selectRow((selected_ + 1) % kRows); break;
    // Adding kRows keeps the left side of % from going negative: from row 0 it gives kRows - 1,
    // the last row.
    case Qt::Key_Up: selectRow((selected_ + kRows - 1) % kRows); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: carryOut(); break;
    case Qt::Key_Escape: cancel(); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void MemoryPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int k = 1 << scale_.scaleShift;
    painter.fillRect(rect(), QColor(64, 64, 64));
    const QRect caption(k * kBorder, k * kBorder, width() - 2 * k * kBorder, k * kCaptionHeight);
    painter.fillRect(caption, QColor(0, 0, 127));
    painter.setFont(captionFont_);
    painter.setPen(Qt::white);
    painter.drawText(caption.adjusted(4 * k, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     caption_);

    const QRect client = clientRect();
    painter.fillRect(client, Qt::white);
    painter.setFont(font_);
    for (int r = 0; r < kRows; ++r) {
        const QRect row(client.left(), client.top() + r * kRowHeight * k, kListWidth * k, kRowHeight * k);
        const bool selected = r == selected_;
        painter.fillRect(row, selected ? kSelectedFill : (r % 2 ? kOddRowFill : QColor(Qt::white)));
        painter.setPen(selected ? Qt::white : Qt::black);
        // The label takes units 2 to 28 of the row and the text starts at 30, so their boxes do
        // not overlap. Rows count from 0 but are labelled from M1.
        painter.drawText(QRect(row.left() + 2 * k, row.top(), 26 * k, row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("M%1:").arg(r + 1));
        painter.drawText(QRect(row.left() + 30 * k, row.top(), row.width() - 30 * k, row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texts_[std::size_t(r)]);
    }
}

} // namespace tb
