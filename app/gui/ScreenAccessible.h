#pragma once
// The main window for screen readers. The screen is one picture, so its parts are
// given to the accessibility tree here: every keypad key as a button that can be
// pressed (through the same tap as the pen's), every read-out as text whose changes
// are announced, and every drop-down box as a combo box. The window's accessible
// lists these parts before its child widgets; a part is a small object of its own so
// that Qt's accessibility cache follows its life.
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

namespace tb {

class MainWindow;

// One part of the screen: a key (id: its plain code), a read-out (id: its role and
// index) or a drop-down list (id: the list id).
class ScreenPart : public QObject {
    Q_OBJECT
public:
    enum class Kind { Readout, List, Key };
    ScreenPart(QObject* parent, Kind kind, int id) : QObject(parent), kind(kind), id(id) {}

    const Kind kind;
    const int id;
    // What was last announced: the text or name, and the checked or open state.
    QString said;
    bool on = false;
};

class ScreenAccessibility : public QObject {
    Q_OBJECT
public:
    // A child of the window, which lets it go before the screen it describes; makes
    // Qt ask this layer for the window's accessible.
    explicit ScreenAccessibility(MainWindow& window);

    MainWindow& window() const { return window_; }
    // The parts the screen shows now, in reading order (made again when it changed).
    const std::vector<ScreenPart*>& parts();
    // Tells assistive tools what changed since the last look: new parts, read-out
    // texts, key names and states, list choices. Runs after each paint while
    // accessibility is active.
    void announceChanges();
    // The part with the keyboard focus: the focused list or SWAP key, else the
    // chosen field of a form; null when none (or the window has not the focus).
    ScreenPart* focusedPart();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();

    MainWindow& window_;
    std::vector<ScreenPart*> parts_;
    QPointer<ScreenPart> focused_;
    bool reordered_ = false;
};

} // namespace tb
