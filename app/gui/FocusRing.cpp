/*
 * Moves the keyboard focus between the lists and the SWAP key by filtering the window's key
 * presses. The ring keeps no position of its own: current() asks the lists and the keypad, and
 * moveTo() sets both, so their marks are the only state. step() rebuilds the stops on each Tab,
 * which lets it follow a change of screen. Redrawn areas are painted into the back buffer first
 * and then copied to the screen.
 */
#include "app/gui/FocusRing.h"

#include <algorithm>

#include <QKeyEvent>
#include <QWidget>

#include "app/gui/ModeListBoxes.h"
#include "engine/KeyCode.h"
#include "skin/MainScreen.h"

namespace tb {

FocusRing::FocusRing(QWidget* window, ModeListBoxes& lists, MainScreen& screen, ScreenSink& sink,
                     std::function<void(int code)> pressKey)
    : QObject(window), lists_(lists), screen_(screen), sink_(sink), pressKey_(std::move(pressKey))
{
    lists_.focusMarkColours = [this] { return screen_.painter().focusMarkColours(); };
    // A list can close without a key passing through here, so its dismissal triggers the redraw.
    // Both callbacks hold this and need the ring alive when they run.
    lists_.onDismissed = [this](int id) { redrawList(id); };
    window->installEventFilter(this);
}

std::vector<int> FocusRing::stops() const
{
    std::vector<int> out = lists_.readingOrder();
    const KeyButton* swap = screen_.keypad().keyWithCode(WindowKey::Swap);
    if (swap && swap->visible)
        out.push_back(WindowKey::Swap);
    return out;
}

int FocusRing::current() const
{
    if (const int id = lists_.focusedList())
        return id;
    return screen_.keypad().focusedKey() == WindowKey::Swap ? int(WindowKey::Swap) : kInputField;
}

void FocusRing::moveTo(int stop)
{
    QImage& dc = screen_.backBuffer();
    // Each side gets its own stop or 0, so setting one mark clears the other; the input field is 0
    // for both. The joined rectangle covers the old and new marks in one copy.
    const QRect lists = lists_.setFocusedList(stop == WindowKey::Swap ? 0 : stop, dc);
    const QRect key = screen_.keypad().setFocusedKey(stop == WindowKey::Swap ? stop : 0, dc);
    sink_.copyToScreen(lists | key);
}

bool FocusRing::step(int direction)
{
    std::vector<int> ring = stops();
    if (ring.empty())
        return false;
    ring.insert(ring.begin(), kInputField);
    const auto at = std::find(ring.begin(), ring.end(), current());
    const int n = int(ring.size());
    // A focused stop that is no longer offered, such as a SWAP key now hidden, counts as the input
    // field.
    const int here = at == ring.end() ? 0 : int(at - ring.begin());
    // Adding n keeps the index from going negative: with three entries, Shift+Tab from 0 gives (-1
    // % 3 + 3) % 3 = 2, the last stop.
    moveTo(ring[std::size_t(((here + direction) % n + n) % n)]);
    return true;
}

bool FocusRing::key(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const int stop = current();
    if (stop == kInputField)
        return false;
    if (stop == WindowKey::Swap) {
        if (qtKey != Qt::Key_Space || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)))
            return false;
        pressKey_(WindowKey::Swap);
        return true;
    }
    // The key is tested first, so openFocused() runs only for a key that opens lists.
    if (!DropDownList::isOpenKey(qtKey, modifiers) || !lists_.openFocused())
        return false;
    redrawList(stop);
    return true;
}

void FocusRing::redrawList(int id)
{
    sink_.copyToScreen(lists_.redraw(id, screen_.backBuffer()));
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* e = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Tab reaches the window before its key handler, as focus traversal.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && mods == Qt::NoModifier)
        return step(e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier) ? -1 : 1);
    return key(e->key(), e->modifiers());
}

} // namespace tb
