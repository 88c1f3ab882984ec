// The keyboard map of the main window: which keys are shortcuts, menus, engine
// keys or field steps, and which are left to the widget.
#include <gtest/gtest.h>

#include "app/gui/HardwareKeys.h"
#include "engine/KeyCode.h"
#include "gui/pages/Commands.h"

namespace tb {
namespace {

using Action = HardwareKeyAction;

// Runs a table of key presses through hardwareKeyAction. Neighbouring rows differ in one input
// where a rule turns on it, such as Return, which is Enter under Rpn and Equals under Algebraic.
TEST(HardwareKeysTest, EachKeyDoesWhatTheWindowPromises)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        // The text the key press would type. A Control or Alt combination mostly has none here,
        // but the last row has "5" with both held and is still passed on.
        const char* text;
        Mode mode;
        Logic logic;
        Action::Kind kind;
        // Its meaning depends on the kind: a command, an engine key, a zero-based mode entry
        // (Alt+1 gives 0, Alt+7 gives 6) or a step of 1 or -1. The other kinds carry 0.
        int value;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    // Ignore and Pass are separate results: a plain Q or an Up in Simple mode is ignored, while
    // Shift alone, Ctrl+X or Alt+8 is passed.
    const Case cases[] = {
        {Qt::Key_C, ctrl, "", Mode::Simple, Logic::Algebraic, Action::Command, command::ToolCopy},
        {Qt::Key_V, ctrl, "", Mode::Simple, Logic::Algebraic, Action::Command, command::ToolPaste},
        {Qt::Key_Z, ctrl, "", Mode::Simple, Logic::Algebraic, Action::Command, command::ToolUndo},
        {Qt::Key_X, ctrl, "", Mode::Simple, Logic::Algebraic, Action::Pass, 0},
        {Qt::Key_1, alt, "", Mode::Simple, Logic::Algebraic, Action::ModeEntry, 0},
        {Qt::Key_7, alt, "", Mode::Simple, Logic::Algebraic, Action::ModeEntry, 6},
        {Qt::Key_8, alt, "", Mode::Simple, Logic::Algebraic, Action::Pass, 0},
        {Qt::Key_M, alt, "", Mode::Simple, Logic::Algebraic, Action::MainMenu, 0},
        {Qt::Key_D, alt, "", Mode::Simple, Logic::Algebraic, Action::ModeMenu, 0},
        {Qt::Key_O, alt, "", Mode::Simple, Logic::Algebraic, Action::OptionsMenu, 0},
        {Qt::Key_F10, none, "", Mode::Simple, Logic::Algebraic, Action::MainMenu, 0},
        {Qt::Key_F10, Qt::ShiftModifier, "", Mode::Simple, Logic::Algebraic, Action::MainMenu, 0},
        {Qt::Key_Escape, none, "", Mode::Units, Logic::Algebraic, Action::EngineKey, Key::Clear},
        {Qt::Key_Delete, none, "", Mode::Units, Logic::Algebraic, Action::EngineKey, Key::ClearEntry},
        {Qt::Key_Down, none, "", Mode::Currency, Logic::Algebraic, Action::FieldStep, 1},
        {Qt::Key_Up, none, "", Mode::Mortgage, Logic::Algebraic, Action::FieldStep, -1},
        {Qt::Key_Up, none, "", Mode::Simple, Logic::Algebraic, Action::Ignore, 0},
        {Qt::Key_5, none, "5", Mode::Simple, Logic::Algebraic, Action::EngineKey, Key::Digit5},
        {Qt::Key_Return, none, "", Mode::Simple, Logic::Rpn, Action::EngineKey, Key::Enter},
        {Qt::Key_Return, none, "", Mode::Simple, Logic::Algebraic, Action::EngineKey, Key::Equals},
        {Qt::Key_S, none, "s", Mode::Engineering, Logic::Algebraic, Action::KeypadTap, Key::Sin},
        {Qt::Key_M, ctrl, "", Mode::Simple, Logic::Algebraic, Action::KeypadTap, Key::MemoryStore},
        {Qt::Key_Backspace, none, "", Mode::Units, Logic::Algebraic, Action::EngineKey, Key::Backspace},
        {Qt::Key_Q, none, "q", Mode::Simple, Logic::Algebraic, Action::Ignore, 0},
        {Qt::Key_Shift, none, "", Mode::Simple, Logic::Algebraic, Action::Pass, 0},
        {Qt::Key_5, ctrl | alt, "5", Mode::Simple, Logic::Algebraic, Action::Pass, 0},
    };
    for (const Case& c : cases) {
        const Action a = hardwareKeyAction(c.key, c.mods, QString::fromLatin1(c.text), c.mode, c.logic);
        // These are non-fatal checks, so one wrong row does not hide the rest. The hex setting
        // stays on for the stream, so the modifiers print in hex as well.
        EXPECT_EQ(a.kind, c.kind) << "key " << std::hex << c.key << " mods " << c.mods.toInt();
        EXPECT_EQ(a.value, c.value) << "key " << std::hex << c.key;
    }
}

} // namespace
} // namespace tb
