/*
 * Fills the dialog's working copy, either field by field from the settings or from the struct's
 * own initialisers plus the caller's skin. A field added to SettingsValues needs a line in from()
 * to show the stored value.
 */
#include "app/core/SettingsValues.h"

namespace tb {

SettingsValues SettingsValues::from(const Settings& s)
{
    SettingsValues v;
    v.startupMode = s.startupMode;
    v.startupDisplayMode = s.startupDisplayMode;
    v.precision = s.precision;
    v.logic = s.logic;
    v.keyClick = s.keyClick;
    v.regional = s.regional;
    v.decimalSeparator = s.decimalSeparator;
    v.groupSeparator = s.groupSeparator;
    v.grouping = s.grouping;
    v.displayMode = s.displayMode;
    v.colourScheme = s.colourScheme;
    v.skinId = s.skinId;
    return v;
}

SettingsValues SettingsValues::defaults(std::int32_t skinId)
{
    SettingsValues v;
    v.skinId = skinId;
    return v;
}

} // namespace tb
