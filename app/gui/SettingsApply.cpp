/*
 * Copies one set of chosen values into the live settings and pushes them on to the world, the
 * screen and the menu strip. Skin, colour scheme and number format are acted on only when they
 * differ from the stored value; the other steps run each time.
 */
#include "app/gui/SettingsApply.h"

#include "app/core/AppState.h"
#include "app/core/Separators.h"
#include "app/core/SettingsValues.h"
#include "app/gui/MenuStrip.h"
#include "skin/MainScreen.h"
#include "skin/SkinLibrary.h"

namespace tb {

SettingsApply::SettingsApply(AppState& state, SkinLibrary* skins, int scaleShift, MainScreen& screen,
                             MenuStrip& strip, std::function<void(Logic)> setLogic)
    : state_(state), skins_(skins), scaleShift_(scaleShift), screen_(screen), strip_(strip),
      setLogic_(std::move(setLogic))
{
}

void SettingsApply::run(const SettingsValues& v)
{
    Settings& s = state_.settings();
    CoreWorld& world = state_.world();
    // Taken at the next start.
    s.startupMode = v.startupMode;
    s.startupDisplayMode = v.startupDisplayMode;

    setLogic_(v.logic);

    s.regional = v.regional;
    s.decimalSeparator = v.decimalSeparator;
    s.groupSeparator = v.groupSeparator;
    // Computed from the stored settings, so the three assignments above must come first.
    world.setSeparators(computeSeparators(s, readSystemRegionalInfo()));

    s.keyClick = v.keyClick;

    if (v.skinId != s.skinId) {
        s.skinId = v.skinId;
        if (skins_) {
            // The skin keeps its address: the screen only re-takes its pictures.
            skins_->selectSkin(s.skinId, scaleShift_, s.colourScheme);
            screen_.skinChanged();
        }
    }
    // When skin and scheme both change, selectSkin above still got the old scheme; this block then
    // refreshes the new skin's brush with the new one.
    if (v.colourScheme != s.colourScheme) {
        s.colourScheme = v.colourScheme;
        if (skins_)
            skins_->currentSkin().refreshSchemeBrush(s.colourScheme);
        screen_.schemeChanged();
    }
    // One difference is enough to send all three: a new precision alone also sets display mode and
    // grouping again.
    if (v.displayMode != s.displayMode || v.grouping != s.grouping || v.precision != s.precision) {
        world.setDisplayFormat(v.displayMode);
        world.setGrouping(v.grouping);
        world.setPrecision(v.precision);
    }

    world.refreshEngines();
    strip_.fillOptions(s);
    // Only the shown modes, in order; a current mode that was hidden stays current.
    strip_.fillModes(state_.modeList(), s.currentMode);
}

} // namespace tb
