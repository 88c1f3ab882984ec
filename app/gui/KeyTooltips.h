#pragma once
// The keypad keys' tooltips: after the usual hover delay (0.7 s) a key names its
// code and the keyboard key that gives it in the current mode, logic and base.
#include <QObject>
#include <QPoint>
#include <QString>

namespace tb {

class MainWindow;

class KeyTooltips : public QObject {
    Q_OBJECT
public:
    // Watches the window's tooltip events; a child of the window.
    explicit KeyTooltips(MainWindow& window);
    // The text for the key under a device point; empty when no key is there.
    QString textAt(QPoint devicePoint) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& window_;
};

} // namespace tb
