#pragma once
// What a key of the computer's keyboard does in the main window: the Ctrl
// shortcuts of the strip's tools, Alt+1..7 for the Mode menu's entries, Alt+M/D/O
// and F10 for the strip's menus, Escape and Delete for the clear keys, Up and Down
// for the input fields, and characters for the keypad's keys of the mode and logic.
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
    };
    Kind kind = Pass;
    int value = 0;
};

HardwareKeyAction hardwareKeyAction(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, Mode mode,
                                    Logic logic);

} // namespace tb
