/*
 * Turns a menu command number into one change of the core or one of the window's steps, and
 * returns false for a number it does not handle.
 */
#include "app/gui/OptionCommands.h"

#include "app/core/CoreWorld.h"
#include "app/core/Settings.h"
#include "gui/pages/Commands.h"

namespace tb {

bool runOptionCommand(int id, CoreWorld& world, const Settings& s, const OptionSteps& steps)
{
    using namespace command;
    if (id >= FormatFloat && id <= FormatFloat + 3) {
        world.setDisplayFormat(id - FormatFloat);
    } else if (id >= LogicSimple && id < LogicSimple + kLogicCount) {
        steps.setLogic(logicFromInt(id - LogicSimple));
        return true;
    } else if (id == Grouping) {
        world.setGrouping(!s.grouping);
    } else if (id == ShowStack) {
        steps.toggleShowStack();
        return true;
    } else {
        return false;
    }
    // Reached by the format and grouping branches alone; the logic and stack branches return
    // before it.
    steps.refresh();
    return true;
}

} // namespace tb
