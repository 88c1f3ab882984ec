#pragma once
// The pen on the main window's screen: a tap on a field selects it, a hold on a
// read-out opens its copy / paste menu, a tap on a closed list opens it, and the
// keypad's press, move and release, with the hold of the memory keys and the short
// show of every tapped key. What a gesture leads to goes to the window (PenHost).
#include <QElapsedTimer>
#include <QPoint>
#include <QRect>

#include "engine/KeyCode.h"
#include "engine/Mode.h"
#include "platform/DisplayScale.h"

class QWidget;

namespace tb {

class AppState;
class DisplayPanel;
class MainScreen;
class ModeListBoxes;
class ScreenSink;
class TapAndHold;

constexpr bool isMemoryKey(int code) { return code >= Key::MemoryRecall && code <= Key::MemoryStore; }

class PenHost {
public:
    virtual ~PenHost() = default;
    virtual bool memoryPanelOpen() const = 0;
    virtual void closeMemoryPanel() = 0;
    // A memory key was held: its window opens, with the menu-pop sound.
    virtual void memoryKeyHeld(int keyCode) = 0;
    virtual int currentField() const = 0;
    virtual void selectField(int index) = 0;
    // The read-outs again (a selector changed the radix, word size or angle).
    virtual void refreshDisplay() = 0;
    virtual void showPanelMenu(const DisplayPanel& panel, QPoint at) = 0;
};

class PenTracker {
public:
    static constexpr int kMinPressMs = 30; // how long a tapped key shows pressed

    PenTracker(QWidget* window, const DisplayScale& scale, AppState& state, MainScreen& screen,
               ModeListBoxes& lists, ScreenSink& sink, PenHost& host);

    void down(const QPoint& point, Qt::MouseButton button);
    void move(const QPoint& point);
    void up(const QPoint& point);
    // Presses and releases the visible key with this plain code at its centre;
    // false when no such key is on the keypad.
    bool tapKey(int code);
    // A pressed key still showing is drawn released now.
    void finishKeyDraw();
    // The read-out last pressed (for its menu's copy); forgotten when the read-outs change.
    const DisplayPanel* heldPanel() const { return heldPanel_; }
    void forgetPanel() { heldPanel_ = nullptr; }
    // Ends every gesture (the mode is left).
    void reset();

private:
    bool closesPopup();
    void selectTappedField(const QPoint& point);
    bool holdPanel(const QPoint& point, Qt::MouseButton button);
    void holdMemoryKeys(const QPoint& point);
    void pressKey(const QPoint& point);
    void applySelectorChanges();
    DisplayPanel* panelAt(const QPoint& point) const;
    QRect fieldTapRect(int index) const;
    int fieldCount() const;
    Mode mode() const;

    DisplayScale scale_;
    AppState& state_;
    MainScreen& screen_;
    ModeListBoxes& lists_;
    ScreenSink& sink_;
    PenHost& host_;
    TapAndHold* hold_;
    QElapsedTimer pressTime_;
    const DisplayPanel* heldPanel_ = nullptr;
    bool trackingKey_ = false;
    bool keyDrawPending_ = false;
};

} // namespace tb
