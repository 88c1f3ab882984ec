#pragma once
// A page's bottom menu bar: empty unless the page fills it with popups (a title
// and its items), plain items and image buttons with tooltips. Every entry sends
// its command to the page.
#include <functional>
#include <utility>
#include <vector>

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QIcon;
class QMenu;
class QToolButton;

namespace tb {

class PageMenuBar : public QWidget {
    Q_OBJECT
public:
    using CommandSink = std::function<void(int)>;
    using Items = std::vector<std::pair<QString, int>>; // text, command; text "-" a separator

    // `scaleShift` sizes the entries' text and pictures with the page.
    PageMenuBar(QWidget* strip, CommandSink sink, int scaleShift = 0);

    QMenu* addPopup(const QString& title, const Items& items);
    QToolButton* addItem(const QString& text, int command);
    // The icon of theme name `iconName`: the program's own where it draws one (copy,
    // paste, undo, save), else the theme's; the tooltip as its text where neither has it.
    QToolButton* addImageButton(int command, const QString& iconName, const QString& tooltip);
    // One of the program's own pictures (a null icon shows the tooltip as text).
    QToolButton* addImageButton(int command, const QIcon& icon, const QString& tooltip);

    // The entry that sends `command` (tests, enabling).
    QToolButton* button(int command) const;
    bool isEmpty() const { return entries_ == 0; }

private:
    QToolButton* newButton(const QString& name);

    CommandSink sink_;
    QHBoxLayout* row_;
    int entries_ = 0;
    int scaleShift_ = 0;
};

} // namespace tb
