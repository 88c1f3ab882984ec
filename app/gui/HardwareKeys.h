#pragma once
// What a key of the computer's keyboard does in the main window: the Ctrl
// shortcuts of the strip's tools, Alt+1..7 for the Mode menu's entries, Alt+M/D/O
// and F10 for the strip's menus, Escape and Delete for the clear keys, Up and Down
// for the input fields, the desktop keyboard map (app/core/KeyboardMap.h), and
// characters for the keypad's keys of the mode and logic.
#include <optional>
#include <string>

#include <QString>

#include "engine/Mode.h"

namespace tb {

struct HardwareKeyAction {
    enum Kind {
        Pass,      // not the window's: the widget's default handling
        Ignore,    // the window's, doing nothing here
        Command,   // value: a command id
        ModeEntry, // value: the index of the Mode menu's entry
        MainMenu,
        ModeMenu,
        OptionsMenu,
        EngineKey, // value: a key code for the engines
        FieldStep, // value: +1 (down) or -1 (up)
        KeypadTap, // value: the plain code of the keypad key to tap
    };
    Kind kind = Pass;
    int value = 0;
    bool thenNextField = false; // EngineKey: then the next input field
};

// `radix`: the settings' Engineering radix index.
HardwareKeyAction hardwareKeyAction(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, Mode mode,
                                    Logic logic, int radix = 0);
// A Qt key event in the keyboard map's vocabulary; nothing for keys outside it.
std::optional<std::string> desktopKeyName(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

} // namespace tb
