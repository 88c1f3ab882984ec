#pragma once
// The window's work after a confirmed Settings dialog, in its eight steps:
// start-up choices, logic, separators, key click, skin, colour scheme, number
// format, then the engines and the menus. The window repaints afterwards.
#include <functional>

#include "engine/Mode.h"

namespace tb {

class AppState;
class MainScreen;
class MenuStrip;
class SkinLibrary;
struct SettingsValues;

class SettingsApply {
public:
    // `setLogic` is the window's logic change (keypad substitutions, stack panels).
    // Without a library the skin and scheme are stored only.
    SettingsApply(AppState& state, SkinLibrary* skins, int scaleShift, MainScreen& screen, MenuStrip& strip,
                  std::function<void(Logic)> setLogic);

    void run(const SettingsValues& v);

private:
    AppState& state_;
    SkinLibrary* skins_;
    int scaleShift_;
    MainScreen& screen_;
    MenuStrip& strip_;
    std::function<void(Logic)> setLogic_;
};

} // namespace tb
