/*
 * Shows the favourite constants and returns the value of the chosen one. The selected row is kept
 * in the ConstantLibrary and not in the view, so key presses, taps and painting all work from the
 * same number. Enter in the view calls onPick, which the picker binds to pickSelected, the same
 * method its pick button uses; the value stays in picked_ until pick reads it after exec. Editing
 * opens a second dialog on the same library, after which the rows are read again.
 */
#include "gui/pages/ConstantsPicker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/core/AppState.h"
#include "gui/pages/ConstantsEditDialog.h"
#include "gui/pages/PageContext.h"
#include "modes/ConstantLibrary.h"
#include "platform/QtText.h"

namespace tb {

FavouritesView::FavouritesView(QWidget* parent, ConstantLibrary& library, const DisplayScale& scale)
    : ScrollingRows(parent, scale, kWidth, kVisibleRows * kRowHeight, kRowHeight), library_(library),
      font_(createUiFont(12, 400, 0, false, scale.scaleShift))
{
    setObjectName(QStringLiteral("SCROLLBAR_FAV_CONSTS"));
    refresh();
}

void FavouritesView::refresh()
{
    setCount(library_.favouriteCount());
    scroller().ensureVisible(library_.selectedFavourite());
    update();
}

void FavouritesView::select(int row)
{
    if (row < 0 || row >= count())
        return;
    library_.selectFavourite(row);
    scroller().ensureVisible(library_.selectedFavourite());
    update();
}

// A row number counts favourites, not records: with favourites {2, 5}, row 1 shows record 5.
// paintRow takes the same two steps.
QString FavouritesView::rowText(int index) const
{
    return toQString(library_.records()[library_.favourites()[std::size_t(index)]].name);
}

int FavouritesView::currentRow() const { return library_.selectedFavourite(); }

void FavouritesView::paintRow(QPainter& painter, int index, const QRect& rect)
{
    const int k = 1 << scale().scaleShift;
    const bool selected = index == library_.selectedFavourite();
    painter.fillRect(rect, selected ? kSelectedFill : (index % 2 ? kOddRowFill : QColor(Qt::white)));
    const std::u16string& name = library_.records()[library_.favourites()[std::size_t(index)]].name;
    painter.setFont(font_);
    painter.setPen(selected ? Qt::white : Qt::black);
    painter.drawText(rect.adjusted(3 * k, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     toQString(name));
}

void FavouritesView::mousePressEvent(QMouseEvent* event)
{
    // The answer of rowAt needs no check here, because select drops a row outside the list.
    select(rowAt(event->position().toPoint().y()));
}

void FavouritesView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: select(library_.selectedFavourite() - 1); break;
    case Qt::Key_Down: select(library_.selectedFavourite() + 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // onPick is empty until an owner sets it, and calling an empty std::function throws.
        if (onPick)
            onPick();
        break;
    default: ScrollingRows::keyPressEvent(event); return;
    }
    event->accept();
}

ConstantsPicker::ConstantsPicker(QWidget* parent, ConstantLibrary& library, const NumberSettings& settings,
                                 const DisplayScale& scale)
    : FullScreenDialog(parent, uiText(40074), scale), library_(library), settings_(settings),
      view_(new FavouritesView(this, library, scale)), pick_(new QPushButton(uiText(46201), this)),
      exit_(new QPushButton(uiText(46202), this)), editButton_(new QPushButton(uiText(22007), this))
{
    edit_ = [this](ConstantLibrary& lib) { return ConstantsEditDialog::edit(this, lib, settings_, this->scale()); };
    view_->move(px(1), px(30));
    view_->onPick = [this] { pickSelected(); };
    const QFont font = createUiFont(11, 400, 0, false, scale.scaleShift);
    // The buttons cover 4 to 60, 64 to 120 and 124 to 214, with gaps of 4.
    const struct {
        QPushButton* button;
        int x, width;
    } buttons[] = {{pick_, 4, 56}, {exit_, 64, 56}, {editButton_, 124, 90}};
    for (const auto& b : buttons) {
        b.button->setGeometry(px(b.x), px(196), px(b.width), px(20));
        b.button->setFont(font);
        b.button->setAutoDefault(false);
    }
    connect(pick_, &QPushButton::clicked, this, &ConstantsPicker::pickSelected);
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
    connect(editButton_, &QPushButton::clicked, this, &ConstantsPicker::editList);
    view_->setFocus();
}

std::optional<double> ConstantsPicker::pick(QWidget* parent, ConstantLibrary& library, const NumberSettings& settings,
                                            const DisplayScale& scale)
{
    ConstantsPicker picker(parent, library, settings, scale);
    // The result of exec is not needed: picked_ stays empty unless pickSelected stored a value.
    picker.exec();
    return picker.picked();
}

void ConstantsPicker::run(PageContext& context)
{
    CoreWorld& world = context.state().world();
    if (const auto value = pick(context.pageParent(), context.state().constants(), world.numbers(), context.scale()))
        world.engines().setCurrentValue(*value);
    // Runs even when nothing was picked; only the current value depends on a pick.
    context.refreshDisplay();
}

void ConstantsPicker::pickSelected()
{
    // No favourites: nothing to insert.
    picked_ = library_.selectedValue();
    done(picked_ ? QDialog::Accepted : QDialog::Rejected);
}

void ConstantsPicker::editList()
{
    // Must come first, because the edit dialog ends by committing or cancelling this edit.
    library_.beginEdit();
    edit_(library_);
    // Done whatever edit_ answered, since the number of favourites may differ now.
    view_->refresh();
}

} // namespace tb
