/*
 * Gives assistive tools a tree of the keys, read-outs and lists that are painted on the main
 * window. ScreenAccessibility keeps a ScreenPart object for each of them, sync() brings that list
 * in line with the screen, and screenFactory() makes the interface for a part or the window when
 * Qt asks. The interfaces keep no copy of the screen's state but look their part up by id on each
 * call. announceChanges(), run when the window is painted or gains the focus, compares each part
 * with what was last said and sends the events.
 */
#include "app/gui/ScreenAccessible.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>

#include "app/core/AppState.h"
#include "app/gui/KeyAccessibleNames.h"
#include "app/gui/KeyTooltips.h"
#include "app/gui/MainWindow.h"
#include "app/gui/ModeListBoxes.h"
#include "platform/QtText.h"
#include "resources/Resources.h"
#include "skin/MainScreen.h"

namespace tb {

namespace {

// The plain codes of the two keys whose on state keyIsOn() asks the keypad for.
constexpr int kShiftCode = 48, kHypCode = 68;

namespace text {
// LoanFields is the first number of a run: the mortgage field's index is added to it, so index 4
// gives 40068, the last number before CheckField.
enum : int {
    CommissionField = 40062, ValueField = 40063, LoanFields = 40064, CheckField = 40069, Tip = 40091,
    Display = 40094, Persons = 40118, TaxPercent = 40119, TipPercent = 40120, TaxRate = 41983, Count = 41989,
    Result = 41992, ToPay = 41993, Share = 41994, Category = 41995, From = 41996, To = 41997, TaxBasis = 41998,
};
}

QString t(int id) { return toQString(res::text(id)); }

// The index must stay below 10, or two read-outs could share an id. A role of value 2 with index 3
// gives 23, and ReadoutAccessible::index() takes the 3 back with % 10.
int readoutId(const ScreenReadout& r) { return int(r.role) * 10 + r.index; }

std::optional<ScreenReadout> findReadout(MainScreen& screen, int id)
{
    // Searched afresh for each question, since the read-outs on show can differ from one call to
    // the next. An id that is no longer shown gives nothing, and callers must expect that.
    for (const ScreenReadout& r : screen.readouts())
        if (readoutId(r) == id)
            return r;
    return std::nullopt;
}

QString readoutName(Mode mode, const ScreenReadout& r)
{
    switch (r.role) {
    case ReadoutRole::Display: return t(text::Display);
    case ReadoutRole::TaxRate: return t(text::TaxRate);
    // Index 0 to 3 picks X, Y, Z or T; a larger one would run past the letters.
    case ReadoutRole::Stack: return QString(QChar(u"XYZT"[r.index]));
    case ReadoutRole::Count: return QStringLiteral("%1 (%2)").arg(t(text::Count), r.index == 0 ? u"x" : u"y");
    case ReadoutRole::Result: return t(text::Result);
    case ReadoutRole::TipResult: return t(r.index == 0 ? text::ToPay : r.index == 1 ? text::Tip : text::Share);
    // A field's name depends on the mode, so this role leaves the first switch and is named by the
    // second.
    case ReadoutRole::Field: break;
    }
    switch (mode) {
    case Mode::Currency: return t(r.index == 0 ? text::CommissionField : text::ValueField);
    case Mode::Mortgage: return t(text::LoanFields + r.index);
    case Mode::Tip: return t(text::CheckField);
    default: return t(text::ValueField);
    }
}

QString listName(int id)
{
    switch (id) {
    case listid::Category: return t(text::Category);
    case listid::From: return t(text::From);
    case listid::To: return t(text::To);
    case listid::Persons: return t(text::Persons);
    case listid::Tax: return t(text::TaxPercent);
    case listid::Tip: return t(text::TipPercent);
    case listid::Basis: return t(text::TaxBasis);
    default: return {};
    }
}

// The visible key whose plain code is `code`, as the tap finds it; `owner` gets its selector.
const KeyButton* findKey(Keypad& pad, int code, const KeySelector** owner = nullptr)
{
    // The search order is that of PenTracker::tapKey(), the keypad's own keys before the
    // selectors' items. Keep the two in step, so that the key described is the key a tap by code
    // reaches.
    for (const auto& k : pad.keys())
        if (k->visible && k->code1 == code)
            return k.get();
    for (SelectorId id : {SelectorId::Radix, SelectorId::Angle, SelectorId::WordSize, SelectorId::Model}) {
        const KeySelector* s = pad.selector(id);
        if (!s || !s->isVisible())
            continue;
        for (int i = 0; i < s->count(); ++i)
            if (s->item(i).code1 == code) {
                // Written only for a selector's item, so callers set their pointer to null
                // beforehand and read null as "a plain key".
                if (owner)
                    *owner = s;
                return &s->item(i);
            }
    }
    return nullptr;
}

bool keyIsOn(Keypad& pad, int code)
{
    const KeySelector* selector = nullptr;
    const KeyButton* key = findKey(pad, code, &selector);
    if (!key)
        return false;
    // findKey() returns the address of the selector's own item, so comparing addresses tells
    // whether it is the selected one. Outside the selectors only two keys can be on.
    if (selector)
        return &selector->item(selector->selectedIndex()) == key;
    return (code == kShiftCode && pad.shiftOn()) || (code == kHypCode && pad.hypOn());
}

// The right button is the pen's hold: the read-outs' menu, the memory keys' window.
void clickAt(QWidget& window, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    // Both events are sent, not posted, so the window has handled the whole click when this
    // returns.
    const QPointF global = window.mapToGlobal(QPointF(p));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    // The buttons argument is the set still held after the event, hence none for a release.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), global, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
}

// ---------------------------------------------------------------------------

class PartAccessible : public QAccessibleObject {
public:
    // The common base of the three kinds of part. The part is the object Qt knows the interface
    // by, and the hub leads to the window; neither is owned here.
    PartAccessible(ScreenPart* part, ScreenAccessibility& hub) : QAccessibleObject(part), part_(part), hub_(hub) {}

    // The tree has two levels: every part is a direct child of the window and has no children
    // itself.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(&hub_.window()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QWindow* window() const override { return hub_.window().windowHandle(); }
    QRect rect() const override
    {
        // An empty rectangle stays empty instead of being moved to the window's place on the
        // desktop, where it would look like a real position.
        const QRect r = deviceRect();
        return r.isEmpty() ? QRect() : QRect(hub_.window().mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // A key or read-out that has left the screen has an empty rectangle, so it reports itself
        // invisible without a flag of its own.
        s.invisible = deviceRect().isEmpty() || !hub_.window().isVisible();
        return s;
    }

protected:
    // In the window's coordinates. Empty stands for "not on the screen", and both rect() and
    // state() rely on that.
    virtual QRect deviceRect() const = 0;
    MainWindow& main() const { return hub_.window(); }
    MainScreen& screen() const { return hub_.window().screen(); }
    int id() const { return part_->id; }

private:
    ScreenPart* part_;
    ScreenAccessibility& hub_;
};

// A key of the keypad or an item of a selector, known by its plain code. The name comes from the
// modified code, so it can change while the id, and with it the part, stays the same.
class KeyAccessible : public PartAccessible, public QAccessibleActionInterface {
public:
    using PartAccessible::PartAccessible;

    // The cast is needed: with two base classes the action interface lies at another address than
    // the object, and the void pointer handed back must be that address.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QAccessible::Role role() const override
    {
        // The selector stays null for a plain key. A selector's items are radio buttons because
        // one of them is the selected one.
        const KeySelector* selector = nullptr;
        findKey(screen().keypad(), id(), &selector);
        return selector ? QAccessible::RadioButton : QAccessible::Button;
    }
    QString text(QAccessible::Text t) const override
    {
        const KeyButton* key = findKey(screen().keypad(), id());
        if (!key)
            return {};
        if (t == QAccessible::Name)
            return accessibleKeyName(key->modifiedCode());
        // The description is the tooltip text at the key's centre; a window without the tooltips
        // object gives an empty one.
        if (t == QAccessible::Description)
            if (const auto* tips = main().findChild<KeyTooltips*>())
                return tips->textAt(QRect(deviceRect()).center());
        return {};
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = PartAccessible::state();
        const KeyButton* key = findKey(screen().keypad(), id());
        if (!key)
            return s;
        // Any key that is not momentary is checkable. Its on state is told as checked, so the
        // pressed look counts for momentary keys only.
        const bool toggles = key->behaviour != KeyBehaviour::Momentary;
        // SWAP is on the keyboard's ring of the converter screens.
        s.focusable = id() == WindowKey::Swap;
        // The keypad remembers its focused key by itself, so the window must have the focus as
        // well.
        s.focused = screen().keypad().focusedKey() == id() && main().hasFocus();
        s.checkable = toggles;
        s.checked = toggles && keyIsOn(screen().keypad(), id());
        s.pressed = !toggles && key->pressedLook != 0;
        return s;
    }

    // A memory key's menu is its window of registers, as the hold opens it.
    QStringList actionNames() const override
    {
        // The menu is offered for memory keys alone, as they are the only keys
        // PenTracker::holdMemoryKeys() answers for.
        return isMemoryKey(id()) ? QStringList{pressAction(), showMenuAction()} : QStringList{pressAction()};
    }
    void doAction(const QString& name) override
    {
        // Pressing goes by the key's code. The menu goes by a right click at the key's centre,
        // which PenTracker takes as the hold; the kind of key is tested again because a tool may
        // pass any name.
        if (name == pressAction())
            main().tapKey(id());
        else if (name == showMenuAction() && isMemoryKey(id()))
            clickAt(main(), deviceRect().center(), Qt::RightButton);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    QRect deviceRect() const override
    {
        const KeyButton* k = findKey(screen().keypad(), id());
        // The touch edges on the right and bottom are exclusive, while QRect includes its corner
        // points, hence the - 1: edges 10 and 40 give 10 to 39, a width of 30.
        return k ? QRect(QPoint(k->touchLeft, k->touchTop), QPoint(k->touchRight - 1, k->touchBottom - 1)) : QRect();
    }
};

// A read-out told as text. The value, the text interface and the character count all come from
// shown(), so they agree with each other at any moment. The text cannot be selected or edited
// through these interfaces; the methods for that do nothing.
class ReadoutAccessible : public PartAccessible, public QAccessibleTextInterface, public QAccessibleActionInterface {
public:
    using PartAccessible::PartAccessible;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // The action interface is offered only while there is an action to run, so the answer can
        // change with the mode.
        if (type == QAccessible::ActionInterface && !actionNames().isEmpty())
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QAccessible::Role role() const override
    {
        const auto r = readout();
        // A panel that takes typed keys has the role of editable text, though state() marks it
        // read-only.
        return r && !r->panel->readOnly() ? QAccessible::EditableText : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override
    {
        const auto r = readout();
        if (!r)
            return {};
        if (t == QAccessible::Name)
            return readoutName(main().state().settings().currentMode, *r);
        if (t == QAccessible::Value)
            return shown();
        return {};
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = PartAccessible::state();
        s.readOnly = true; // typed through the keypad, not edited as text
        // The read-out the typed keys go to has the focus while no list or key has it.
        const auto r = readout();
        s.focusable = r && !r->panel->readOnly();
        // With selectable fields it is the window's current field that takes the typed keys;
        // otherwise it is the main panel. In the next test 0 stands for no focused list and no
        // focused key.
        const bool typedInto = selectable() ? main().currentField() == index() : r && r->panel == screen().mainPanel();
        s.focused = s.focusable && typedInto && main().hasFocus() && main().lists().focusedList() == 0
                    && screen().keypad().focusedKey() == 0;
        return s;
    }

    // Text
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return int(shown().size()); }
    void setCursorPosition(int) override {}
    // The end is exclusive: from "12.5", start 1 and end 3 give "2.".
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        // Only single characters have a neighbour. For a larger unit the read-out is one piece
        // with nothing before or after it, and -1 makes piece() say so.
        return piece(type == QAccessible::CharBoundary ? offset - 1 : -1, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return piece(type == QAccessible::CharBoundary ? offset + 1 : -1, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        // For a larger unit every offset lies in the one whole piece, so 0 is passed whatever the
        // offset.
        return piece(type == QAccessible::CharBoundary ? offset : 0, type, start, end);
    }
    int characterCount() const override { return int(shown().size()); }
    // Characters have no places of their own here: each gets the rectangle of the whole read-out.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    // The whole text is one run without attributes.
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // A field of the currency and mortgage forms can be chosen; a read-out the pen can
    // hold opens its copy / paste menu.
    QStringList actionNames() const override
    {
        QStringList names;
        if (selectable())
            names << setFocusAction();
        if (hasMenu())
            names << showMenuAction();
        return names;
    }
    void doAction(const QString& name) override
    {
        // Tested again here, because the mode may have changed since the tool was given the action
        // names.
        if (name == setFocusAction() && selectable())
            main().selectField(index());
        else if (name == showMenuAction() && hasMenu())
            clickAt(main(), deviceRect().center(), Qt::RightButton);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    QRect deviceRect() const override
    {
        const auto r = readout();
        return r ? r->panel->rect() : QRect();
    }

private:
    std::optional<ScreenReadout> readout() const { return findReadout(screen(), id()); }
    int index() const { return id() % 10; }
    bool hasMenu() const
    {
        const auto r = readout();
        if (!r)
            return false;
        // The panels are compared by address with the ones the screen lists as hit targets.
        const auto panels = screen().hitPanels();
        return std::find(panels.begin(), panels.end(), r->panel) != panels.end();
    }
    bool selectable() const
    {
        // Both conditions are needed: a field on show in a mode without input fields cannot be
        // chosen.
        const auto r = readout();
        return r && r->role == ReadoutRole::Field && hasInputFields(main().state().settings().currentMode);
    }
    QString shown() const
    {
        const auto r = readout();
        return r && r->panel->text() ? toQString(*r->panel->text()) : QString();
    }
    // A read-out is one number: a character, or the whole text for every larger unit.
    QString piece(int at, QAccessible::TextBoundaryType type, int* start, int* end) const
    {
        // With "12.5", position 2 by character gives "." with start 2 and end 3. A larger unit
        // gives the whole text with 0 and 4 at position 0, and nothing with -1 and -1 at any
        // other. A character position outside the text also gives -1 and -1.
        const QString s = shown();
        if (type != QAccessible::CharBoundary) {
            const bool whole = at == 0;
            *start = whole ? 0 : -1;
            *end = whole ? int(s.size()) : -1;
            return whole ? s : QString();
        }
        if (at < 0 || at >= s.size()) {
            *start = *end = -1;
            return {};
        }
        *start = at;
        *end = at + 1;
        return s.mid(at, 1);
    }
};

// A list's box on the screen, shown as a combo box. Its text, place, focus and open state are
// asked from the window's list boxes by the list's id.
class ListAccessible : public PartAccessible, public QAccessibleActionInterface {
public:
    using PartAccessible::PartAccessible;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QAccessible::Role role() const override { return QAccessible::ComboBox; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return listName(id());
        if (t == QAccessible::Value)
            return main().lists().text(id());
        return {};
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = PartAccessible::state();
        s.expandable = true;
        s.focusable = true;
        s.focused = main().lists().focusedList() == id() && main().hasFocus();
        s.expanded = main().lists().openList() == id();
        s.collapsed = !s.expanded;
        return s;
    }
    // Press opens the list as a tap on its box does (a second press closes it).
    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
    void doAction(const QString& name) override
    {
        // Both actions are a left click on the middle of the box, so they take the same path
        // through PenTracker as the pen.
        if (name == pressAction() || name == showMenuAction())
            clickAt(main(), deviceRect().center());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    QRect deviceRect() const override { return main().lists().boxRect(id()); }
};

// The window: its screen's parts, then its child widgets (menu strip, lists, memory
// window). The screen's layer goes before the rest of the window: from then on the
// window has its widgets only.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(MainWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}

    // The parts are numbered first and the child widgets after them: with 20 parts, child 22 is
    // widget child 2. child() and indexOfChild() must keep to the same shift.
    int childCount() const override { return int(parts().size()) + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const auto& all = parts();
        if (index >= 0 && index < int(all.size()))
            return QAccessible::queryAccessibleInterface(all[std::size_t(index)]);
        return QAccessibleWidget::child(index - int(all.size()));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto& all = parts();
        if (child) {
            // Found by its object, since the parts are kept as objects and not as interfaces.
            const auto at = std::find(all.begin(), all.end(), child->object());
            if (at != all.end())
                return int(at - all.begin());
        }
        const int widgetIndex = QAccessibleWidget::indexOfChild(child);
        // A child not found must stay -1; shifted by 20 parts it would come out as 19 and name the
        // last part.
        return widgetIndex < 0 ? -1 : widgetIndex + int(all.size());
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (ScreenPart* part : parts()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(part);
            // The point and the part's rectangle are both in global coordinates, so no mapping is
            // needed.
            if (iface && iface->rect().contains(x, y))
                return iface;
        }
        return QAccessibleWidget::childAt(x, y);
    }
    // The focused list or SWAP key, else the chosen field of the currency and mortgage
    // forms (it takes the typed keys).
    QAccessibleInterface* focusChild() const override
    {
        if (ScreenAccessibility* hub = hubOf(widget()))
            if (ScreenPart* part = hub->focusedPart())
                return QAccessible::queryAccessibleInterface(part);
        return QAccessibleWidget::focusChild(); // a child widget, or the window itself
    }

    static ScreenAccessibility* hubOf(QWidget* window)
    {
        // The hub is constructed with the window as its parent, so looking deeper than the direct
        // children is not needed.
        return window->findChild<ScreenAccessibility*>(QString(), Qt::FindDirectChildrenOnly);
    }

private:
    const std::vector<ScreenPart*>& parts() const
    {
        // The fallback for a window whose hub is gone, which then has its widgets only. It is
        // static because a reference is returned.
        static const std::vector<ScreenPart*> none;
        ScreenAccessibility* hub = hubOf(widget());
        return hub ? hub->parts() : none;
    }
};

// Qt passes objects of any kind here, and null tells it to look elsewhere. The hub is found as the
// part's parent, and a window without a hub is left to Qt's own interface. A returned interface
// belongs to Qt.
QAccessibleInterface* screenFactory(const QString&, QObject* object)
{
    if (auto* part = qobject_cast<ScreenPart*>(object)) {
        auto* hub = qobject_cast<ScreenAccessibility*>(part->parent());
        if (!hub)
            return nullptr;
        switch (part->kind) {
        case ScreenPart::Kind::Key: return new KeyAccessible(part, *hub);
        case ScreenPart::Kind::Readout: return new ReadoutAccessible(part, *hub);
        case ScreenPart::Kind::List: return new ListAccessible(part, *hub);
        }
    }
    if (auto* window = qobject_cast<MainWindow*>(object))
        if (WindowAccessible::hubOf(window))
            return new WindowAccessible(window);
    return nullptr;
}

// What an assistive tool hears about a part: its text (a read-out, a list) or its
// name (a key), and whether it is on (a checked key, an open list, the chosen field).
std::pair<QString, bool> heardOf(ScreenPart* part)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(part);
    // No interface gives an empty text and false, the same for every kind.
    if (!iface)
        return {};
    const QAccessible::State s = iface->state();
    switch (part->kind) {
    case ScreenPart::Kind::Key: return {iface->text(QAccessible::Name), bool(s.checked)};
    case ScreenPart::Kind::List: return {iface->text(QAccessible::Value), bool(s.expanded)};
    case ScreenPart::Kind::Readout: return {iface->text(QAccessible::Value), bool(s.focused)};
    }
    return {};
}

} // namespace

ScreenAccessibility::ScreenAccessibility(MainWindow& window) : QObject(&window), window_(window)
{
    // The static's initializer runs once in the process, so another window does not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(screenFactory);
        return true;
    }();
    (void)installed;
    // The window's own events pass through eventFilter(), which is what starts the announcements.
    window.installEventFilter(this);
}

const std::vector<ScreenPart*>& ScreenAccessibility::parts()
{
    // A tool may ask between two paints, so the list is brought up to date before it is handed
    // out.
    sync();
    return parts_;
}

// Lists the kind and id of all that is on the screen in reading order, with read-outs first, then
// lists, then keys, and compares that with parts_. When they differ, the objects of parts that
// stay are kept, so a tool's hold on them and the record of what was last said survive. New parts
// are created and the rest are deleted.
void ScreenAccessibility::sync()
{
    using Kind = ScreenPart::Kind;
    std::vector<std::pair<Kind, int>> wanted;
    MainScreen& screen = window_.screen();
    for (const ScreenReadout& r : screen.readouts())
        wanted.emplace_back(Kind::Readout, readoutId(r));
    for (int id : window_.lists().readingOrder()) {
        wanted.emplace_back(Kind::List, id);
        // The open list box says which list it is, in the language of the moment.
        if (QListWidget* box = window_.lists().listWidget(id); box && box->accessibleName() != listName(id))
            box->setAccessibleName(listName(id));
    }
    // Keys in reading order: by row, then from the left.
    std::vector<const KeyButton*> keys;
    Keypad& pad = screen.keypad();
    for (const auto& k : pad.keys())
        if (k->visible)
            keys.push_back(k.get());
    for (SelectorId id : {SelectorId::Radix, SelectorId::Angle, SelectorId::WordSize, SelectorId::Model})
        if (const KeySelector* s = pad.selector(id); s && s->isVisible())
            for (int i = 0; i < s->count(); ++i)
                keys.push_back(&s->item(i));
    // Keys with (top, left) of (100, 40), (100, 10) and (80, 60) come out as (80, 60), (100, 10),
    // (100, 40). The stable sort keeps keys with the same corner in the order they were collected,
    // so equal screens give equal lists.
    std::stable_sort(keys.begin(), keys.end(), [](const KeyButton* a, const KeyButton* b) {
        return std::tie(a->touchTop, a->touchLeft) < std::tie(b->touchTop, b->touchLeft);
    });
    for (const KeyButton* k : keys)
        wanted.emplace_back(Kind::Key, k->code1);

    // Given both ends of both lists, std::equal also finds a difference in length. Order counts
    // too, so a part that only moved leads to a rebuild.
    const bool same = std::equal(wanted.begin(), wanted.end(), parts_.begin(), parts_.end(),
                                 [](const auto& w, const ScreenPart* p) { return w.first == p->kind && w.second == p->id; });
    if (same)
        return;
    std::vector<ScreenPart*> old = std::move(parts_);
    // A moved-from vector has no promised content, so it is emptied before it is filled again.
    parts_.clear();
    for (const auto& [kind, id] : wanted) {
        const auto kept = std::find_if(old.begin(), old.end(), [&](ScreenPart* p) { return p && p->kind == kind && p->id == id; });
        if (kept != old.end()) {
            // The kept entry is set to null in the old list, so it is neither matched twice nor
            // deleted by the last loop, where deleting null does nothing.
            parts_.push_back(*kept);
            *kept = nullptr;
            continue;
        }
        auto* part = new ScreenPart(this, kind, id);
        // What a new part shows now counts as already said; otherwise the next announcement would
        // report it as a change on top of the reorder event.
        std::tie(part->said, part->on) = heardOf(part);
        parts_.push_back(part);
    }
    for (ScreenPart* p : old)
        delete p; // Qt's cache lets its accessible go with it
    // Only noted here. sync() also runs while Qt is asking for children, so the event is left to
    // announceChanges().
    reordered_ = true;
}

// Tells the differences since the last call in a fixed order: first a changed set of parts, so the
// tool knows the parts the later events name, then each part's text and state, then the focus.
void ScreenAccessibility::announceChanges()
{
    sync();
    if (reordered_) {
        reordered_ = false;
        QAccessibleEvent event(&window_, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
    for (ScreenPart* part : parts_) {
        const auto [said, on] = heardOf(part);
        if (said != part->said) {
            if (part->kind == ScreenPart::Kind::Key) {
                QAccessibleEvent event(part, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            } else {
                if (part->kind == ScreenPart::Kind::Readout) {
                    // The whole text is told as replaced from position 0: going from "12" to "123"
                    // removes "12" and inserts "123".
                    QAccessibleTextUpdateEvent update(part, 0, part->said, said);
                    QAccessible::updateAccessibility(&update);
                }
                // Sent for lists and read-outs alike, so a read-out's change is told both as text
                // and as a value.
                QAccessibleValueChangeEvent value(part, said);
                QAccessible::updateAccessibility(&value);
            }
        }
        if (on != part->on) {
            // These bits say which state changed, not what it is now; the tool reads the new value
            // from the part's state().
            QAccessible::State changed;
            if (part->kind == ScreenPart::Kind::Key)
                changed.checked = true;
            else if (part->kind == ScreenPart::Kind::List)
                changed.expanded = true;
            else
                changed.focused = true;
            QAccessibleStateChangeEvent event(part, changed);
            QAccessible::updateAccessibility(&event);
        }
        // Recorded after the events, which still need the old text.
        part->said = said;
        part->on = on;
    }
    // Only a change of the focused part is told. When no part has the focus any more, that is
    // remembered without an event.
    if (ScreenPart* focused = focusedPart(); focused != focused_) {
        focused_ = focused;
        if (focused) {
            QAccessibleEvent event(focused, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
}

ScreenPart* ScreenAccessibility::focusedPart()
{
    ScreenPart* field = nullptr;
    for (ScreenPart* part : parts()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(part);
        if (!iface || !iface->state().focused)
            continue;
        // A focused list or key is returned at once. A read-out is kept until the rest of the
        // parts have been asked, so it is the answer only when nothing else has the focus.
        if (part->kind != ScreenPart::Kind::Readout)
            return part;
        field = part;
    }
    return field;
}

bool ScreenAccessibility::eventFilter(QObject* watched, QEvent* event)
{
    // While no assistive tool is active the work on each paint is skipped. Changes from that time
    // are told at the first paint after one becomes active.
    if (watched != &window_ || !QAccessible::isActive())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    // Every change of the screen ends in a paint of the window.
    case QEvent::Paint: announceChanges(); break;
    // The focus inside the screen is said after Qt has said the window's.
    case QEvent::FocusIn: QTimer::singleShot(0, this, [this] { announceChanges(); }); break;
    // Forgetting the part makes the next focus-in announce it again, even if it is the same one.
    case QEvent::FocusOut: focused_ = nullptr; break;
    default: break;
    }
    // The events are only watched: the base class returns false, so the window still handles them.
    // It follows that a paint's changes are announced before the window paints.
    return QObject::eventFilter(watched, event);
}

} // namespace tb
