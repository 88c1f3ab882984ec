/*
 * Moves between neighbouring open menus with the Left and Right keys. One object sits as event
 * filter on all the menus; on such a key it closes the watched menu and pops up the next one at
 * its own button. Keys it does not handle go on to the menu.
 */
#include "app/gui/MenuArrowKeys.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QWidget>

namespace tb {

MenuArrowKeys::MenuArrowKeys(QObject* parent, std::vector<QMenu*> menus, std::function<QWidget*(int)> buttonOf)
    : QObject(parent), menus_(std::move(menus)), buttonOf_(std::move(buttonOf))
{
    for (QMenu* m : menus_)
        m->installEventFilter(this);
}

bool MenuArrowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* e = static_cast<QKeyEvent*>(event);
    const bool left = e->key() == Qt::Key_Left, right = e->key() == Qt::Key_Right;
    // Arrow keys carry the keypad modifier on some platforms, so that one is tolerated; with
    // Shift, Ctrl or Alt the key is left to the menu.
    if ((!left && !right) || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const auto at = std::find(menus_.begin(), menus_.end(), watched);
    if (at == menus_.end())
        return false;
    QMenu* menu = *at;
    if (right && menu->activeAction() && menu->activeAction()->menu())
        return false;
    const int n = int(menus_.size());
    // Adding n keeps the left step from going negative: with three menus, Left from 0 gives (0 - 1
    // + 3) % 3 = 2, and Right from 2 gives 0.
    const int next = (int(at - menus_.begin()) + (right ? 1 : -1) + n) % n;
    menu->hide();
    openAt(next);
    return true;
}

// Below the button when the menu fits there, else above it, as the button places it.
void MenuArrowKeys::openAt(int index)
{
    QMenu* menu = menus_[std::size_t(index)];
    QWidget* button = buttonOf_ ? buttonOf_(index) : nullptr;
    if (!button)
        return;
    const QSize size = menu->sizeHint();
    QPoint at = button->mapToGlobal(QPoint(0, button->height()));
    const QScreen* screen = button->screen();
    if (screen && at.y() + size.height() > screen->availableGeometry().bottom())
        at = button->mapToGlobal(QPoint(0, 0)) - QPoint(0, size.height());
    menu->popup(at);
}

} // namespace tb
