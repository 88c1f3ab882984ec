#pragma once
// Owns the main window and makes it again when the user picks another language or
// view size in the main menu: every text and every size of the window, its menus,
// pages and read-outs are made afresh, while the program state stays. The choice is
// kept in "preferences.ini" ([ui] language, size) for the next start.
#include <functional>
#include <memory>

#include "app/gui/MainWindow.h"
#include "resources/Language.h"

namespace tb {

class AppState;
class Preferences;
class SkinLibrary;
class UiTexts;

class WindowHost {
public:
    // `viewSize`: 1 or 2 as asked (command line, then saved choice); 0 lets the
    // screen choose. `keep`: where the choices are saved; null keeps nothing.
    WindowHost(AppState& state, SkinLibrary& skins, MainWindowOptions options, int viewSize, Preferences* keep);
    ~WindowHost();

    // Runs after each window is made, and with null before one goes: what the
    // caller hangs on the window (the warnings' receiver, handlers).
    std::function<void(MainWindow*)> onWindowChanged;

    // The first window, in the run's language (res::language()).
    MainWindow& make();
    MainWindow& window() { return *window_; }
    const UiTexts& texts() const { return *texts_; }
    const DisplayScale& scale() const { return scale_; }
    // The size the main menu shows as chosen: the asked one, else the screen's.
    int viewSize() const;

    // A language or view-size command of the main menu. The window is made again
    // once the menu's event is over (the old one may be inside a menu of its own).
    void choose(int command);

private:
    void remake(res::Language language, int viewSize);

    AppState& state_;
    SkinLibrary& skins_;
    MainWindowOptions options_;
    int viewSize_;
    Preferences* keep_;
    DisplayScale scale_;
    std::unique_ptr<UiTexts> texts_;
    std::unique_ptr<MainWindow> window_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace tb
