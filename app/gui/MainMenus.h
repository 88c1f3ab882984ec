#pragma once
// The menus of the main window: 菜单, the Mode menu built from the mode list, the
// Options menu of each mode, and the copy / paste menu of a read-out. Every
// action carries its command id as data.
#include <QMenu>
#include <QString>

#include "gui/pages/Commands.h"

namespace tb {

class ModeList;
class UiTexts;
struct Settings;

// The command id of an action (0 for separators and submenus).
int commandOf(const QAction* action);
// The first action of a menu, its submenus included, with this command.
QAction* findCommand(const QMenu& menu, int command);

// With the language and view-size choices, the run's language checked.
void fillMainMenu(QMenu& menu, const UiTexts& texts);
// Checks the view size's entry (1 or 2) in the main menu.
void markViewSize(QMenu& menu, int size);
// The shown modes in menu order, the current one radio-checked.
void fillModeMenu(QMenu& menu, const ModeList& modes, int currentMode);
// Emptied and refilled for `settings.currentMode`, with its marks.
void fillOptionsMenu(QMenu& menu, const Settings& settings, const UiTexts& texts);
// Marks of the calculator modes' Options menu after a setting changed.
void updateOptionMarks(QMenu& menu, const Settings& settings);
void fillPanelMenu(QMenu& menu, const UiTexts& texts);

} // namespace tb
