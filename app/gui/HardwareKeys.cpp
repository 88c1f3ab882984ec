#include "app/gui/HardwareKeys.h"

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
        if (!hasInputFields(mode))
            return {Action::Ignore};
        return {Action::FieldStep, key == Qt::Key_Down ? 1 : -1};
    default: break;
    }
    QString text = typed;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Backspace)
        text = QStringLiteral("\b");
    if (text.size() != 1)
        return {};
    if (const int code = charToKey(text[0].unicode(), mode, logic))
        return {Action::EngineKey, code};
    return {Action::Ignore};
}

} // namespace

HardwareKeyAction hardwareKeyAction(int key, Qt::KeyboardModifiers modifiers, const QString& text, Mode mode,
                                    Logic logic)
{
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier) {
        if (const Action a = controlKey(key); a.kind != Action::Pass)
            return a;
    }
    if (mods == Qt::AltModifier) {
        if (const Action a = altKey(key); a.kind != Action::Pass)
            return a;
    }
    if (key == Qt::Key_F10 && mods == Qt::NoModifier)
        return {Action::MainMenu};
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
        return {};
    return plainKey(key, text, mode, logic);
}

} // namespace tb
