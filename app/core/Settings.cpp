/*
 * Applies the start-up overrides to the current mode and display format, and fills the engine's
 * number settings from the user's; recompute runs last because it derives its values from the
 * fields set before it.
 */
#include "app/core/Settings.h"

#include "engine/NumberSettings.h"

namespace tb {

void Settings::applyStartupChoices()
{
    if (startupMode != kLastUsedMode)
        currentMode = modeFromInt(startupMode);
    if (startupDisplayMode != kLastUsedDisplayMode)
        displayMode = startupDisplayMode;
}

void Settings::applyTo(NumberSettings& ns, Mode mode) const
{
    ns.mode = mode;
    ns.logic = logic;
    ns.showStack = showStack;
    ns.userDisplayFormat = displayMode;
    ns.userPrecision = precision;
    ns.base = baseFor(mode);
    ns.wordSize = wordSize;
    ns.grouping = grouping;
    ns.recompute();
}

} // namespace tb
