#pragma once
// Left and Right in an open menu of the strip go to the neighbouring menu (and
// from the last round to the first), as in a menu bar; Right on an entry with
// a submenu still opens the submenu.
#include <functional>
#include <vector>

#include <QObject>

class QMenu;
class QWidget;

namespace tb {

class MenuArrowKeys : public QObject {
    Q_OBJECT
public:
    // `menus` in the strip's order; `buttonOf(i)` is the button that opens menu i
    // (the neighbour opens at it), null while the buttons are not made yet.
    MenuArrowKeys(QObject* parent, std::vector<QMenu*> menus, std::function<QWidget*(int)> buttonOf);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openAt(int index);

    std::vector<QMenu*> menus_;
    std::function<QWidget*(int)> buttonOf_;
};

} // namespace tb
