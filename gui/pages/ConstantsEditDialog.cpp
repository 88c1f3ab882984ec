/*
 * Lets the user change the constants library in place: each command writes to the library at once,
 * and the way the dialog closes decides whether that work is kept. ConstantRowsView holds the
 * selected row, which the edit and delete commands read as an index into the library's records.
 * After a command changes the number of records, the view is refreshed before a new row is
 * selected, and the buttons are updated. Accepting and rejecting both end in done, which settles
 * the library once.
 */
#include "gui/pages/ConstantsEditDialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "gui/pages/ConstantsPicker.h"
#include "modes/ConstantLibrary.h"
#include "platform/QtText.h"
#include "resources/AssetIds.h"

namespace tb {

ConstantRowsView::ConstantRowsView(QWidget* parent, ConstantLibrary& library, const DisplayScale& scale)
    : ScrollingRows(parent, scale, kWidth, kVisibleRows * kRowHeight, kRowHeight), library_(library),
      checkBox_(ImageSheet::fromAsset(res::assetid::kCheckBox, res::assetid::kCheckBox2x, scale)),
      font_(createUiFont(12, 400, 0, false, scale.scaleShift))
{
    setObjectName(QStringLiteral("SCROLLBAR_ALL_CONSTS"));
    refresh();
}

// Has to be called after the number of records changes. The selection is pulled back into range:
// with row 4 selected and 4 records left it becomes 3. The inner max keeps the upper bound at 0
// for an empty library, since std::clamp needs an upper bound that is not below the lower one.
void ConstantRowsView::refresh()
{
    setCount(int(library_.count()));
    selected_ = std::clamp(selected_, 0, std::max(0, count() - 1));
    scroller().ensureVisible(selected_);
    update();
}

// Rows outside the list are ignored, so the arrow keys can ask for selected_ - 1 or selected_ + 1
// at either end without a check.
void ConstantRowsView::select(int row)
{
    if (row < 0 || row >= count())
        return;
    selected_ = row;
    scroller().ensureVisible(row);
    update();
}

void ConstantRowsView::toggle(int row)
{
    if (row < 0 || row >= count())
        return;
    library_.toggleFavourite(std::size_t(row));
    select(row);
}

QString ConstantRowsView::rowText(int index) const { return toQString(library_.records()[std::size_t(index)].name); }

int ConstantRowsView::rowChecked(int index) const { return library_.records()[std::size_t(index)].favourite ? 1 : 0; }

void ConstantRowsView::paintRow(QPainter& painter, int index, const QRect& rect)
{
    // One base pixel in screen pixels: a scaleShift of 0 gives 1, of 1 gives 2. The name then
    // starts 17 * k from the left, at 17 or 34.
    const int k = 1 << scale().scaleShift;
    const bool selected = index == selected_;
    painter.fillRect(rect, selected ? FavouritesView::kSelectedFill
                                    : (index % 2 ? FavouritesView::kOddRowFill : QColor(Qt::white)));
    const ConstantRecord& record = library_.records()[std::size_t(index)];
    // The check box picture: checked in its upper half, unchecked in its lower.
    const int half = checkBox_.height() / 2;
    if (!checkBox_.isNull())
        painter.drawImage(QPoint(rect.left() + 2 * k, rect.top() + (rect.height() - half) / 2), checkBox_.image(),
                          QRect(0, record.favourite ? 0 : half, checkBox_.width(), half));
    painter.setFont(font_);
    painter.setPen(selected ? Qt::white : Qt::black);
    painter.drawText(rect.adjusted(kCheckColumn * k + 2 * k, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, toQString(record.name));
}

void ConstantRowsView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const int row = rowAt(p.y());
    if (row < 0)
        return;
    // The press position is in screen pixels, so the column width is scaled before the comparison.
    if (p.x() < scale().px(kCheckColumn))
        toggle(row);
    else
        select(row);
}

void ConstantRowsView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: select(selected_ - 1); break;
    case Qt::Key_Down: select(selected_ + 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: toggle(selected_); break;
    default: ScrollingRows::keyPressEvent(event); return;
    }
    event->accept();
}

ConstantsEditDialog::ConstantsEditDialog(QWidget* parent, ConstantLibrary& library, const NumberSettings& settings,
                                         const DisplayScale& scale)
    : FullScreenDialog(parent, uiText(40035), scale), library_(library), settings_(settings),
      view_(new ConstantRowsView(this, library, scale)), add_(new QPushButton(uiText(40095), this)),
      editButton_(new QPushButton(uiText(40096), this)), remove_(new QPushButton(uiText(40097), this)),
      cancel_(new QPushButton(uiText(46205), this)), messages_(messageBoxesOver(this))
{
    // messages_ is read when the entry dialog runs, so a function set later through
    // setMessageFunction is used there too.
    entry_ = [this](const QString& title, const ConstantEntry& start) {
        return ConstantEntryDialog::run(this, this->scale(), settings_, title, start, messages_);
    };
    view_->move(px(1), px(30));
    const QFont font = createUiFont(11, 400, 0, false, scale.scaleShift);
    // The four buttons start at 4, 62, 120 and 178, each 56 wide with a gap of 2.
    int x = 4;
    for (QPushButton* b : {add_, editButton_, remove_, cancel_}) {
        b->setGeometry(px(x), px(228), px(56), px(20));
        b->setFont(font);
        b->setAutoDefault(false);
        x += 58;
    }
    connect(add_, &QPushButton::clicked, this, &ConstantsEditDialog::addConstant);
    connect(editButton_, &QPushButton::clicked, this, &ConstantsEditDialog::editConstant);
    connect(remove_, &QPushButton::clicked, this, &ConstantsEditDialog::removeConstant);
    connect(cancel_, &QPushButton::clicked, this, &ConstantsEditDialog::cancel);
    updateButtons();
    view_->setFocus();
}

bool ConstantsEditDialog::edit(QWidget* parent, ConstantLibrary& library, const NumberSettings& settings,
                               const DisplayScale& scale)
{
    ConstantsEditDialog dialog(parent, library, settings, scale);
    return dialog.exec() == QDialog::Accepted;
}

void ConstantsEditDialog::updateButtons()
{
    // The count is stored in one byte.
    add_->setEnabled(library_.canAdd());
    const bool any = library_.count() > 0;
    editButton_->setEnabled(any);
    remove_->setEnabled(any);
}

void ConstantsEditDialog::addConstant()
{
    if (!library_.canAdd())
        return;
    const auto entry = entry_(uiText(40105), ConstantEntry{});
    if (!entry)
        return;
    library_.add(toU16(entry->name), toU16(entry->valueText), entry->value, true);
    view_->refresh();
    view_->select(int(library_.count()) - 1);
    updateButtons();
}

void ConstantsEditDialog::editConstant()
{
    const int row = view_->selected();
    if (row < 0 || std::size_t(row) >= library_.count())
        return;
    const ConstantRecord& record = library_.records()[std::size_t(row)];
    const auto entry = entry_(uiText(40106), ConstantEntry{toQString(record.name), toQString(record.valueText), record.value, false});
    if (!entry || !entry->changed)
        return;
    library_.replace(std::size_t(row), toU16(entry->name), toU16(entry->valueText), entry->value);
    // The number of rows is the same as before, so a repaint is enough.
    view_->update();
}

void ConstantsEditDialog::removeConstant()
{
    const int row = view_->selected();
    if (row < 0 || std::size_t(row) >= library_.count())
        return;
    // The last record cannot be deleted; the user is told so instead of being asked.
    if (library_.count() <= 1) {
        messages_(uiText(40037), MessageKind::Information);
        return;
    }
    if (!messages_(uiText(40038), MessageKind::Question))
        return;
    library_.remove(std::size_t(row));
    view_->refresh(); // keeps the row, or the new last row
    updateButtons();
}

void ConstantsEditDialog::cancel() { reject(); }

// Qt's accept and reject both come through here, and so does closing the window. finished_ keeps a
// second call from committing or cancelling again. The library is settled before the base call, so
// its state is final by the time exec returns to the caller.
void ConstantsEditDialog::done(int result)
{
    if (!finished_) {
        finished_ = true;
        if (result == QDialog::Accepted)
            library_.commitEdit();
        else
            library_.cancelEdit();
    }
    FullScreenDialog::done(result);
}

} // namespace tb
