/*
 * Translates a key press into one action for the main window, without carrying it out.
 * hardwareKeyAction asks in a fixed order and the first answer wins: Ctrl and Alt shortcuts, F10,
 * the desktop keyboard map, then plain keys and typed characters. Pass from a shortcut table means
 * "not mine" and lets the search go on; as the final result it leaves the key to the widget, while
 * Ignore consumes it.
 */
#include "app/gui/HardwareKeys.h"

#include "app/core/KeyboardMap.h"
#include "engine/KeyCode.h"
#include "gui/pages/Commands.h"

namespace tb {

namespace {

using Action = HardwareKeyAction;

Action controlKey(int key)
{
    switch (key) {
    case Qt::Key_C: return {Action::Command, command::ToolCopy};
    case Qt::Key_V: return {Action::Command, command::ToolPaste};
    case Qt::Key_Z: return {Action::Command, command::ToolUndo};
    default: return {};
    }
}

Action altKey(int key)
{
    // Entries count from 0, so Alt+3 gives 2.
    if (key >= Qt::Key_1 && key <= Qt::Key_7)
        return {Action::ModeEntry, key - Qt::Key_1};
    switch (key) {
    case Qt::Key_M: return {Action::MainMenu};
    case Qt::Key_D: return {Action::ModeMenu};
    case Qt::Key_O: return {Action::OptionsMenu};
    default: return {};
    }
}

Action plainKey(int key, const QString& typed, Mode mode, Logic logic)
{
    switch (key) {
    case Qt::Key_Escape: return {Action::EngineKey, Key::Clear};
    case Qt::Key_Delete: return {Action::EngineKey, Key::ClearEntry};
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Modes without input fields still claim the arrows, so the widget's default handling does
        // not see them.
        if (!hasInputFields(mode))
            return {Action::Ignore};
        return {Action::FieldStep, key == Qt::Key_Down ? 1 : -1};
    default: break;
    }
    // Both Enter keys and Backspace are given one fixed character each, so charToKey does not
    // depend on the text the platform sends with them.
    QString text = typed;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Backspace)
        text = QStringLiteral("\b");
    // Keys that type nothing, such as a lone Shift, end here and pass.
    if (text.size() != 1)
        return {};
    if (const int code = charToKey(text[0].unicode(), mode, logic))
        return {Action::EngineKey, code};
    return {Action::Ignore};
}

std::optional<Action> mappedKey(int key, Qt::KeyboardModifiers modifiers, const QString& text, Mode mode,
                                Logic logic, int radix)
{
    // Two ways to find nothing: the key has no name in the map's vocabulary, or the name has no
    // action in this mode, logic and radix. Either way the caller goes on to the plain keys.
    const std::optional<std::string> name = desktopKeyName(key, modifiers, text);
    if (!name)
        return std::nullopt;
    const std::optional<DesktopKeyAction> a = desktopKeyAction(*name, mode, logic, radix);
    if (!a)
        return std::nullopt;
    if (a->throughKeypad)
        return Action{Action::KeypadTap, a->code};
    return Action{Action::EngineKey, a->code, a->thenNextField};
}

} // namespace

std::optional<std::string> desktopKeyName(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // Letters and digits go by key code, because with Ctrl held the text can be a control
    // character. Other keys need a single printable ASCII character as their text.
    std::string base;
    if (key == Qt::Key_Return)
        base = "Return";
    else if (key == Qt::Key_Enter)
        base = "KP_Enter";
    else if (key == Qt::Key_Insert)
        base = "Insert";
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        base = "F" + std::to_string(key - Qt::Key_F1 + 1);
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        base = std::string(1, char('a' + key - Qt::Key_A));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        base = std::string(1, char('0' + key - Qt::Key_0));
    else if (text.size() == 1 && text[0].unicode() > u' ' && text[0].unicode() < 0x7f)
        base = std::string(1, char(text[0].unicode()));
    else
        return std::nullopt;
    std::string name;
    if (modifiers & Qt::ControlModifier)
        name += "ctrl+";
    if (modifiers & Qt::ShiftModifier)
        name += "shift+";
    if (modifiers & Qt::AltModifier)
        name += "alt+";
    // Ctrl+Shift+A arrives here as "ctrl+shift+a": the letter is lower case and Shift shows only
    // in the prefix.
    return canonicalKeyName(name + base);
}

HardwareKeyAction hardwareKeyAction(int key, Qt::KeyboardModifiers modifiers, const QString& text, Mode mode,
                                    Logic logic, int radix)
{
    // Shift is masked out, so Ctrl+Shift+C still copies and Shift+F10 still opens the main menu.
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier) {
        if (const Action a = controlKey(key); a.kind != Action::Pass)
            return a;
    }
    if (mods == Qt::AltModifier) {
        if (const Action a = altKey(key); a.kind != Action::Pass)
            return a;
    }
    // Stands before the map, so no map entry can take F10 over; with Ctrl or Alt held it does
    // reach the map.
    if (key == Qt::Key_F10 && mods == Qt::NoModifier)
        return {Action::MainMenu};
    if (const std::optional<Action> a = mappedKey(key, modifiers, text, mode, logic, radix))
        return *a;
    // A Ctrl or Alt combination that nobody has claimed goes to the widget, so its character is
    // not typed into the calculator.
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
        return {};
    return plainKey(key, text, mode, logic);
}

} // namespace tb
