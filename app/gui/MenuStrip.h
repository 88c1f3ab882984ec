#pragma once
// The strip at the bottom of the main window: the 菜单, Mode and Options buttons
// with their menus, copy, paste and undo, and the read-out's copy / paste menu.
// Every command the strip's menus and buttons give goes to one function.
#include <functional>

#include <QMenu>

#include "engine/Mode.h"
#include "platform/DisplayScale.h"
#include "platform/ProgramIcons.h"

class QToolButton;
class QWidget;

namespace tb {

class ModeList;
class UiTexts;
struct Settings;

class MenuStrip {
public:
    static constexpr int kHeight = 26;

    // The strip is a child of `window` at `top` (base pixels); commands chosen from a
    // menu arrive after the menu has closed.
    MenuStrip(QWidget* window, int top, const DisplayScale& scale, const UiTexts& texts,
              std::function<void(int command)> onCommand);

    // The buttons, made once (after the first paint: their texts need the fonts,
    // which take long to load).
    void ensureButtons(bool undoEnabled);
    enum class Menu { Main, Mode, Options };
    void showMenu(Menu menu);

    void fillModes(const ModeList& modes, Mode currentMode);
    // Radio-checks a mode's entry.
    void checkMode(Mode mode);
    // The command of the n-th Mode-menu entry (0 when there are fewer).
    int modeCommandAt(int n) const;
    // The Options menu for the current mode, and its marks after a setting changed.
    void fillOptions(const Settings& settings);
    void updateOptionMarks(const Settings& settings);
    void setUndoEnabled(bool enabled);
    // Shows the menu buttons' captions in the language of res::language() (after
    // the language was changed while running).
    void retranslate();

    QMenu& mainMenu() { return main_; }
    QMenu& modeMenu() { return mode_; }
    QMenu& optionsMenu() { return options_; }
    QMenu& panelMenu() { return panel_; }
    QToolButton* undoButton() const { return undo_; }

private:
    QToolButton* addMenuButton(QMenu& menu, int textId, const char* name);
    QToolButton* addToolButton(int command, const QString& tip, ToolIcon icon);
    void showCaption(QToolButton* button) const;

    DisplayScale scale_;
    const UiTexts& texts_;
    std::function<void(int)> onCommand_;
    QWidget* strip_;
    QMenu main_, mode_, options_, panel_;
    QToolButton* mainButton_ = nullptr;
    QToolButton* modeButton_ = nullptr;
    QToolButton* optionsButton_ = nullptr;
    QToolButton* undo_ = nullptr;
};

} // namespace tb
