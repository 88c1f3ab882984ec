/*
 * Builds a row of tool buttons inside a strip supplied by the owner and turns clicks and popup
 * choices into command numbers for one sink. The add methods get their buttons from newButton,
 * which places and counts them. A button that sends a command itself carries the number in its
 * object name, which is how button() finds it again.
 */
#include "gui/pages/PageMenuBar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "platform/ProgramIcons.h"
#include "platform/UiFont.h"

namespace tb {

PageMenuBar::PageMenuBar(QWidget* strip, CommandSink sink, int scaleShift)
    : QWidget(strip), sink_(std::move(sink)), scaleShift_(scaleShift)
{
    setObjectName(QStringLiteral("pageMenuBar"));
    setFont(createUiFont(11, 400, 0, false, scaleShift));
    // A widget takes only one layout, so the strip must arrive without one.
    auto* fill = new QHBoxLayout(strip);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(this);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(2, 0, 2, 0);
    row_->setSpacing(0);
    row_->addStretch(1);
    show();
}

QToolButton* PageMenuBar::newButton(const QString& name)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setAutoRaise(true);
    // A click here leaves the keyboard focus on the page's current control.
    b->setFocusPolicy(Qt::NoFocus);
    // A shift of 0 gives 16 by 16 pictures, a shift of 1 gives 32 by 32.
    b->setIconSize(QSize(16 << scaleShift_, 16 << scaleShift_));
    // Entries stand left to right before the closing stretch.
    row_->insertWidget(entries_++, b);
    b->show();
    return b;
}

QMenu* PageMenuBar::addPopup(const QString& title, const Items& items)
{
    // The number counts entries of all kinds: a popup added after two plain items is "popup2".
    QToolButton* b = newButton(QStringLiteral("popup%1").arg(entries_));
    b->setText(title);
    auto* menu = new QMenu(b);
    for (const auto& [text, command] : items) {
        if (text == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(text);
        a->setData(command);
    }
    // Queued, so that the popup has closed before the page acts.
    connect(menu, &QMenu::triggered, this, [this](QAction* a) {
        const int command = a->data().toInt();
        // The command is copied out of the action first. The timer is bound to this bar, so
        // nothing is sent if the bar is destroyed before it fires.
        QTimer::singleShot(0, this, [this, command] { sink_(command); });
    });
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    return menu;
}

QToolButton* PageMenuBar::addItem(const QString& text, int command)
{
    QToolButton* b = newButton(QStringLiteral("command%1").arg(command));
    b->setText(text);
    connect(b, &QToolButton::clicked, this, [this, command] { sink_(command); });
    return b;
}

QToolButton* PageMenuBar::addImageButton(int command, const QString& iconName, const QString& tooltip)
{
    return addImageButton(command, namedIcon(iconName), tooltip);
}

QToolButton* PageMenuBar::addImageButton(int command, const QIcon& icon, const QString& tooltip)
{
    QToolButton* b = newButton(QStringLiteral("command%1").arg(command));
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip); // a picture says nothing to a screen reader
    if (icon.isNull())
        b->setText(tooltip);
    else
        b->setIcon(icon);
    connect(b, &QToolButton::clicked, this, [this, command] { sink_(command); });
    return b;
}

QToolButton* PageMenuBar::button(int command) const
{
    return findChild<QToolButton*>(QStringLiteral("command%1").arg(command));
}

} // namespace tb
