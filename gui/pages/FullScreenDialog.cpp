/*
 * Provides the frame of a modal page: Done button and menu bar are child widgets, the title strip
 * is painted. exec places the dialog before showing it, so page size and position must be set
 * before that call. resizeEvent keeps the button and bar at the edges as the size changes.
 */
#include "gui/pages/FullScreenDialog.h"

#include <QPainter>
#include <QPushButton>

#include "controls/DialogMessages.h"

namespace tb {

FullScreenDialog::FullScreenDialog(QWidget* parent, const QString& title, const DisplayScale& scale)
    : QDialog(parent), scale_(scale), title_(title), titleFont_(createUiFont(13, 700, 0, false, scale.scaleShift))
{
    setWindowTitle(uiText(40041));
    setModal(true);
    resize(px(kScreenWidth), px(kScreenHeight + kMenuBarHeight));
    done_ = new QPushButton(uiText(46209), this);
    // QDialog would otherwise let Return press this button and close the page.
    done_->setAutoDefault(false);
    done_->setFont(createUiFont(11, 400, 0, false, scale.scaleShift));
    // onDone is virtual, so a derived page can decide whether the click closes it.
    connect(done_, &QPushButton::clicked, this, [this] { onDone(); });
    menuBar_ = new QWidget(this);
    menuBar_->setAutoFillBackground(true);
    QPalette p = menuBar_->palette();
    p.setColor(QPalette::Window, QColor(214, 214, 214));
    menuBar_->setPalette(p);
    QPalette own = palette();
    own.setColor(QPalette::Window, Qt::white);
    setPalette(own);
    setAutoFillBackground(true);
}

void FullScreenDialog::setTitle(const QString& title)
{
    title_ = title;
    update();
}

void FullScreenDialog::placeOverOwner()
{
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Without a page size the owner's window is covered exactly; without an owner the
    // constructor's 240 x 294 base pixels remain.
    if (pageSize_.isEmpty()) {
        if (owner)
            setGeometry(QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size()));
        return;
    }
    QRect r(QPoint(0, 0), QSize(px(pageSize_.width()), px(pageSize_.height())));
    // The position counts from the owner's top left corner, so it is scaled first and then mapped
    // to the screen.
    if (owner && pagePosition_)
        r.moveTopLeft(owner->mapToGlobal(QPoint(px(pagePosition_->x()), px(pagePosition_->y()))));
    else if (owner)
        r.moveCenter(owner->mapToGlobal(owner->rect().center()));
    setGeometry(r);
}

int FullScreenDialog::exec()
{
    placeOverOwner();
    return QDialog::exec();
}

void FullScreenDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int doneWidth = px(40);
    done_->setGeometry(width() - doneWidth - px(2), px(2), doneWidth, px(20));
    menuBar_->setGeometry(0, height() - px(kMenuBarHeight), width(), px(kMenuBarHeight));
}

void FullScreenDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The title strip of every full-screen page.
    const int k = 1 << scale_.scaleShift;
    QPainter painter(this);
    const int right = width() - 1; // 240k on a full-screen page
    // QRect includes both corner points: with k = 1 this fills rows 0 to 21, and the text below
    // gets one row more.
    painter.fillRect(QRect(QPoint(8 * k, 0), QPoint(right, 23 * k - 2)), Qt::white);
    painter.setFont(titleFont_);
    painter.setPen(QColor(0, 0, 156));
    painter.drawText(QRect(QPoint(8 * k, 0), QPoint(right, 23 * k - 1)), Qt::AlignLeft | Qt::AlignVCenter, title_);
    // The rule is k pixels thick: row 25 for k = 1, rows 49 and 50 for k = 2, so it stays within
    // kTitleHeight.
    painter.fillRect(QRect(0, 24 * k + 1, width(), k), Qt::black);
}

} // namespace tb
