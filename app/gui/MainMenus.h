#pragma once
// The menus of the main window: 菜单, the Mode menu built from the mode list, the
// Options menu of each mode, and the copy / paste menu of a read-out. Every
// action carries its command id as data.
#include <QMenu>
#include <QString>

namespace tb {

class ModeList;
class UiTexts;
struct Settings;

namespace command {
enum : int {
    ModeFirst = 7770, // + mode
    CopyTotalCheck = 21000,
    PanelCopy = 21003,
    Paste = 21004,
    NoOptions = 22005,
    AddRemoveUnits = 22006,
    EditTipLists = 22007,
    FormatFloat = 23001, // .. 23004
    Grouping = 23005,
    LogicSimple = 23006, // .. 23008
    MemoryStore = 23009,
    MemoryAdd = 23010,
    MemoryRecall = 23011,
    MemoryClear = 23012,
    Constants = 23013,
    CopyResult = 23014,
    CopyValue = 23015,
    CopyLoanAmount = 23016,
    PasteLoanAmount = 23017,
    CopyToPay = 23018,
    CopyTip = 23019,
    CopyShare = 23020,
    ShowStack = 23021,
    Currencies = 23022,
    ToolCopy = 23030,
    ToolPaste = 23031,
    ToolUndo = 23032,
    Plot = 23040,
    Summary = 23041,
    LoadDataSet = 23042,
    SaveDataSet = 23043,
    DataPage = 24060, // the statistics keypad's key 106
    SettingsDialog = 40007,
    Recent = 40008,
    About = 40009,
    Exit = 40011,
};
} // namespace command

// The command id of an action (0 for separators and submenus).
int commandOf(const QAction* action);
// The first action of a menu, its submenus included, with this command.
QAction* findCommand(const QMenu& menu, int command);

void fillMainMenu(QMenu& menu, const UiTexts& texts);
// The shown modes in menu order, the current one radio-checked.
void fillModeMenu(QMenu& menu, const ModeList& modes, int currentMode);
// Emptied and refilled for `settings.currentMode`, with its marks.
void fillOptionsMenu(QMenu& menu, const Settings& settings, const UiTexts& texts);
// Marks of the calculator modes' Options menu after a setting changed.
void updateOptionMarks(QMenu& menu, const Settings& settings);
void fillPanelMenu(QMenu& menu, const UiTexts& texts);

} // namespace tb
