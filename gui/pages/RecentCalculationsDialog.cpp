/*
 * Draws tape lines row by row in a scrolling list and lets a button empty the tapes. run() fetches
 * the lines from the engines and passes them to the static exec(), along with a callback that
 * clears and rebuilds them; exec() keeps the dialog on its stack for the modal run. A press on the
 * button goes through clearTapes(), which shows the callback's result at once or posts a message
 * and leaves the list as it is until showClearedLines() is called.
 */
#include "gui/pages/RecentCalculationsDialog.h"

#include <QPainter>
#include <QPushButton>

#include "controls/DialogMessages.h"
#include "app/core/AppState.h"
#include "gui/pages/PageContext.h"
#include "platform/ProgramMessages.h"
#include "platform/QtText.h"

namespace tb {

RecentLinesView::RecentLinesView(QWidget* parent, const DisplayScale& scale)
    : ScrollingRows(parent, scale, kWidth, kHeight, kRowHeight), font_(createUiFont(12, 400, 0, false, scale.scaleShift)),
      headerFont_(createUiFont(12, 600, 0, false, scale.scaleShift))
{
    setObjectName(QStringLiteral("SCROLLBAR_RECENT"));
}

void RecentLinesView::setLines(TapeLineList lines)
{
    lines_ = std::move(lines);
    // The count follows the lines, because rowText() and paintRow() index lines_ with no range
    // check of their own.
    setCount(int(lines_.size()));
}

QString RecentLinesView::rowText(int index) const
{
    const TapeLine& line = lines_[std::size_t(index)];
    // A value "12" with operator "+" reads "12 +"; every other kind, and a value without an
    // operator, gives its text alone.
    if (line.kind != TapeLine::Value || line.operatorText.empty())
        return toQString(line.text);
    return QStringLiteral("%1 %2").arg(toQString(line.text), toQString(line.operatorText));
}

void RecentLinesView::paintRow(QPainter& painter, int index, const QRect& rect)
{
    const TapeLine& line = lines_[std::size_t(index)];
    // The scale is a shift: scaleShift 1 gives k = 2, so the header's indent of 9 becomes 18 and
    // the value column 328 wide.
    const int k = 1 << scale().scaleShift;
    switch (line.kind) {
    case TapeLine::Header: {
        const int mid = rect.top() + rect.height() / 2;
        painter.fillRect(QRect(rect.left(), mid, rect.width(), k), Qt::black);
        painter.setFont(headerFont_);
        painter.setPen(Qt::black);
        // The rule already runs across the whole row, so the title is drawn on opaque white to
        // blank out the stretch behind it.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
        painter.drawText(QRect(rect.left() + 9 * k, rect.top(), rect.width() - 9 * k, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, toQString(line.text));
        // Puts the mode back, or later text from this painter would get a white box too.
        painter.setBackgroundMode(Qt::TransparentMode);
        break;
    }
    case TapeLine::Placeholder:
        painter.setFont(font_);
        painter.setPen(kPlaceholderColour);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, toQString(line.text));
        break;
    default:
        painter.setFont(font_);
        painter.setPen(Qt::black);
        painter.drawText(QRect(rect.left(), rect.top(), kValueWidth * k, rect.height()),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, toQString(line.text));
        painter.drawText(QRect(rect.left() + kValueWidth * k, rect.top(), kOperatorWidth * k, rect.height()),
                         Qt::AlignCenter | Qt::TextSingleLine, toQString(line.operatorText));
        break;
    }
}

RecentCalculationsDialog::RecentCalculationsDialog(QWidget* parent, const DisplayScale& scale, TapeLineList lines,
                                                   ClearFunction onClear, MessagePoster* poster)
    : FullScreenDialog(parent, uiText(40008), scale), view_(new RecentLinesView(this, scale)),
      clear_(new QPushButton(uiText(46204), this)), onClear_(std::move(onClear)), poster_(poster)
{
    view_->move(px(1), px(30));
    view_->setLines(std::move(lines));
    view_->scrollToEnd(); // the newest calculation is the one looked for
    clear_->setGeometry(px(8), px(234), px(60), px(20));
    clear_->setFont(createUiFont(11, 400, 0, false, scale.scaleShift));
    clear_->setAutoDefault(false);
    connect(clear_, &QPushButton::clicked, this, &RecentCalculationsDialog::clearTapes);
}

int RecentCalculationsDialog::exec(QWidget* parent, const DisplayScale& scale, TapeLineList lines,
                                   ClearFunction onClear)
{
    RecentCalculationsDialog dialog(parent, scale, std::move(lines), std::move(onClear));
    return dialog.exec();
}

void RecentCalculationsDialog::run(PageContext& context)
{
    EngineSet& engines = context.state().world().engines();
    TapeLineList lines;
    engines.buildRecentList(lines);
    // The callback is moved into the dialog, which is destroyed before exec() returns, so its
    // reference to the engines is not used after this call.
    exec(context.pageParent(), context.scale(), std::move(lines), [&engines] {
        engines.clearTapes();
        TapeLineList rebuilt;
        engines.buildRecentList(rebuilt);
        return rebuilt;
    });
}

void RecentCalculationsDialog::showClearedLines(TapeLineList lines)
{
    view_->setLines(std::move(lines));
    view_->scrollToEnd();
}

void RecentCalculationsDialog::clearTapes()
{
    // The callback wins over the poster; with neither, the press does nothing.
    if (onClear_)
        showClearedLines(onClear_());
    else if (poster_)
        poster_->post(ClearTapesMessage, 0, 0);
}

} // namespace tb
