/*
 * Turns presses, moves and releases on the window into field choices, list openings, key presses
 * and holds. down() goes through the meanings of a press in a fixed order, and move() and up()
 * then serve the hold and the key being tracked. trackingKey_ joins the three: a key press sets
 * it, and the release, the hold of a memory key or reset() clears it. A short tap leaves
 * keyDrawPending_ set until the released look is drawn, by a timer or by the next press.
 */
#include "app/gui/PenTracker.h"

#include <QTimer>
#include <QWidget>

#include "app/core/AppState.h"
#include "app/gui/ModeListBoxes.h"
#include "platform/TapAndHold.h"
#include "skin/MainScreen.h"

namespace tb {

PenTracker::PenTracker(QWidget* window, const DisplayScale& scale, AppState& state, MainScreen& screen,
                       ModeListBoxes& lists, ScreenSink& sink, PenHost& host)
    : scale_(scale), state_(state), screen_(screen), lists_(lists), sink_(sink), host_(host),
      hold_(new TapAndHold(window))
{
}

Mode PenTracker::mode() const { return state_.settings().currentMode; }

int PenTracker::fieldCount() const { return state_.world().engines().fieldCount(); }

void PenTracker::reset()
{
    hold_->end();
    heldPanel_ = nullptr;
    trackingKey_ = false;
}

// The index must fit the mode: 0 to 1 for currency, 0 to 4 for mortgage. Currency field 1 asks the
// scale for (51, 133, 236, 153). Every other case gives an empty rectangle, which contains no
// point.
QRect PenTracker::fieldTapRect(int index) const
{
    if (mode() == Mode::Currency && index >= 0 && index < 2)
        return scale_.rect(51, 109 + 24 * index, 236, 129 + 24 * index);
    if (mode() == Mode::Mortgage && index >= 0 && index < 5)
        return scale_.rect(109, 42 + 23 * index, 236, 62 + 23 * index);
    return {};
}

DisplayPanel* PenTracker::panelAt(const QPoint& p) const
{
    // With input fields on show, a field answers in its whole tap area, not just in its panel;
    // otherwise the first of the hit panels that contains the point is taken.
    if (hasInputFields(mode()) && !screen_.stackShown()) {
        if (DisplayPanel* main = screen_.mainPanel(); main && main->contains(p))
            return main;
        for (int i = 0; i < fieldCount(); ++i)
            if (fieldTapRect(i).contains(p))
                return screen_.fieldPanel(i);
        return nullptr;
    }
    for (DisplayPanel* panel : screen_.hitPanels())
        if (panel->contains(p))
            return panel;
    return nullptr;
}

void PenTracker::down(const QPoint& p, Qt::MouseButton button)
{
    // The last tapped key may still be drawn pressed, so its released look comes before this press
    // changes the keypad.
    finishKeyDraw();
    if (closesPopup())
        return;
    // Choosing a field does not end the press: the same point goes on to holdPanel(), so one touch
    // can both select a field and begin its hold.
    selectTappedField(p);
    if (holdPanel(p, button))
        return;
    if (const int id = button == Qt::LeftButton ? lists_.openAt(p) : 0) {
        sink_.copyToScreen(lists_.redraw(id, screen_.backBuffer())); // the open arrow
        return;
    }
    if (!screen_.keypad().keypadArea().contains(p))
        return;
    if (button == Qt::RightButton)
        holdMemoryKeys(p);
    else
        pressKey(p);
}

// A tap while the memory window or a list is open only closes it.
bool PenTracker::closesPopup()
{
    if (host_.memoryPanelOpen()) {
        host_.closeMemoryPanel();
        return true;
    }
    if (const int id = lists_.closeOpen()) {
        sink_.copyToScreen(lists_.redraw(id, screen_.backBuffer()));
        return true;
    }
    return false;
}

void PenTracker::selectTappedField(const QPoint& p)
{
    if (!hasInputFields(mode()))
        return;
    // The current field is passed over, so a tap on it does not select it again.
    for (int i = 0; i < fieldCount(); ++i)
        if (i != host_.currentField() && fieldTapRect(i).contains(p))
            host_.selectField(i);
}

bool PenTracker::holdPanel(const QPoint& p, Qt::MouseButton button)
{
    const DisplayPanel* panel = panelAt(p);
    if (!panel)
        return false;
    heldPanel_ = panel;
    // The callback reads heldPanel_ when the hold completes instead of capturing the panel, so
    // forgetPanel() or reset() in the meantime leaves it nothing to open.
    hold_->begin(p, button, [this](QPoint at) {
        if (heldPanel_)
            host_.showPanelMenu(*heldPanel_, at);
    });
    return true;
}

// The right button is the hold: only the memory keys answer it.
void PenTracker::holdMemoryKeys(const QPoint& p)
{
    for (const auto& k : screen_.keypad().keys())
        if (k->visible && k->contains(p) && isMemoryKey(k->currentCode))
            host_.memoryKeyHeld(k->currentCode);
}

void PenTracker::pressKey(const QPoint& p)
{
    Keypad& pad = screen_.keypad();
    const bool hit = pad.press(p);
    // Done before the hit test, so a change the keypad reports is applied even when press()
    // returns false.
    applySelectorChanges();
    if (!hit)
        return;
    pressTime_.start();
    pad.drawCurrentAndCopy(screen_.backBuffer(), sink_);
    // A selector's item is drawn but not tracked: move() and up() then leave the keypad alone, and
    // no memory hold begins.
    if (!pad.selectorHit())
        trackingKey_ = true;
    const int code = pad.currentCode();
    if (!trackingKey_ || !isMemoryKey(code))
        return;
    hold_->begin(p, Qt::LeftButton, [this, code](QPoint at) {
        if (!trackingKey_)
            return;
        host_.memoryKeyHeld(code);
        // The release posts the key's code while key handling is off: it is dropped.
        Keypad& keypad = screen_.keypad();
        keypad.release(at);
        keypad.drawCurrentAndCopy(screen_.backBuffer(), sink_);
        trackingKey_ = false;
    });
}

// The radix, word size and angle selectors set the core world and the screen.
void PenTracker::applySelectorChanges()
{
    Keypad& pad = screen_.keypad();
    // The changes are copied and cleared before they are acted on, so each is applied once.
    KeypadChanges c = pad.changes();
    pad.clearChanges();
    if (!c.radixChanged && !c.wordSizeChanged && !c.angleChanged)
        return;
    CoreWorld& world = state_.world();
    Settings& s = state_.settings();
    if (c.radixChanged) {
        world.setEngineeringRadix(s.engineeringRadix);
        screen_.numberBaseChanged();
    }
    if (c.wordSizeChanged) {
        world.setWordSize(s.wordSize);
        screen_.numberBaseChanged();
    }
    if (c.angleChanged) {
        // For a conversion the target unit is set first and convertAngle() runs before the world
        // is switched to that unit; a plain change only sets the unit.
        if (c.convertAngle) {
            world.engineState().targetAngleUnit = c.conversionTarget;
            world.engines().convertAngle();
            world.setAngleUnit(c.conversionTarget);
        } else {
            world.setAngleUnit(s.angleUnit);
        }
    }
    host_.refreshDisplay();
}

void PenTracker::move(const QPoint& p)
{
    hold_->move(p);
    if (trackingKey_ && screen_.keypad().move(p))
        screen_.keypad().drawCurrentAndCopy(screen_.backBuffer(), sink_);
}

void PenTracker::up(const QPoint& p)
{
    hold_->end();
    if (!trackingKey_)
        return;
    trackingKey_ = false;
    Keypad& pad = screen_.keypad();
    const bool clicked = pad.release(p);
    // A press that was never timed counts as long enough. A tap released after 12 ms keeps its
    // pressed look for another 30 - 12 = 18 ms.
    const qint64 shown = pressTime_.isValid() ? pressTime_.elapsed() : kMinPressMs;
    if (clicked && shown < kMinPressMs) {
        // Every tap shows the pressed key for a moment.
        keyDrawPending_ = true;
        // PenTracker is no QObject, so hold_ serves as the timer's context: the call is dropped if
        // hold_ is destroyed first.
        QTimer::singleShot(int(kMinPressMs - shown), hold_, [this] { finishKeyDraw(); });
    } else {
        pad.drawCurrentAndCopy(screen_.backBuffer(), sink_);
    }
}

void PenTracker::finishKeyDraw()
{
    if (!keyDrawPending_)
        return;
    keyDrawPending_ = false;
    screen_.keypad().drawCurrentAndCopy(screen_.backBuffer(), sink_);
}

bool PenTracker::tapKey(int code)
{
    // The tap takes the road of the pen through down() and up(), so an open list or memory window
    // is closed by it and the key is not pressed.
    auto tapAt = [this](const KeyButton& k) {
        const QPoint p((k.touchLeft + k.touchRight) / 2, (k.touchTop + k.touchBottom) / 2);
        down(p, Qt::LeftButton);
        up(p);
        return true;
    };
    Keypad& pad = screen_.keypad();
    for (const auto& k : pad.keys())
        if (k->visible && k->code1 == code)
            return tapAt(*k);
    for (SelectorId id : {SelectorId::Radix, SelectorId::Angle, SelectorId::WordSize, SelectorId::Model}) {
        KeySelector* s = pad.selector(id);
        if (!s || !s->isVisible())
            continue;
        for (int i = 0; i < s->count(); ++i)
            if (s->item(i).code1 == code)
                return tapAt(s->item(i));
    }
    return false;
}

} // namespace tb
