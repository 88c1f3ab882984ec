#pragma once
// The Options menus' commands (display format, logic, grouping, the stack): what
// each changes in the core, and which of the window's steps follow it.
#include <functional>

#include "engine/Mode.h"

namespace tb {

class CoreWorld;
struct Settings;

struct OptionSteps {
    std::function<void(Logic)> setLogic;
    std::function<void()> toggleShowStack;
    // After a format or grouping change: the marks and the read-outs again.
    std::function<void()> refresh;
};

// False when `command` is not an Options command.
bool runOptionCommand(int command, CoreWorld& world, const Settings& settings, const OptionSteps& steps);

} // namespace tb
