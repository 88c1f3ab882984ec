/*
 * Fills the window's menus with actions that carry a command id as data, and finds them again by
 * that id to set their marks. Each fill empties its menu first, so the same menu can be filled
 * again after a mode or settings change. Radio choices are exclusive groups parented to their
 * menu, which lets clearMenu find and delete them with the submenus. Marks are set from the
 * settings passed in; choosing an entry runs nothing here.
 */
#include "app/gui/MainMenus.h"

#include <utility>

#include <QActionGroup>

#include "app/core/ModeList.h"
#include "app/core/Settings.h"
#include "platform/QtText.h"
#include "platform/UiTexts.h"
#include "resources/Language.h"

namespace tb {

namespace {

// The menus are emptied by position, at most this many entries.
constexpr int kMaxMenuItems = 30;
// The keyboard page's menu text (its command is not a string id).
constexpr int kKeyboardPageText = 42210;
// The language and view-size submenus and their entries.
constexpr int kLanguageMenuText = 41900, kChineseText = 41901, kEnglishText = 41902, kViewSizeMenuText = 41903,
              kSizeOneText = 41904, kSizeTwoText = 41905;


QAction* add(QMenu& menu, int command, const QString& text)
{
    QAction* a = menu.addAction(text);
    a->setData(command);
    return a;
}

// For entries whose command id is also the id of their text.
QAction* add(QMenu& menu, int command, const UiTexts& texts) { return add(menu, command, texts.qtext(command)); }

// Empties a menu for the next fill. An action is deleted only if the menu is its parent: the
// action that opens a submenu belongs to that submenu and goes with it in the second loop.
void clearMenu(QMenu& menu)
{
    const auto actions = menu.actions();
    for (int i = 0; i < actions.size() && i < kMaxMenuItems; ++i) {
        QAction* a = actions[i];
        menu.removeAction(a);
        if (a->parent() == &menu)
            delete a;
    }
    // Submenus and groups made by an earlier fill.
    const QObjectList children = menu.children();
    // Runs over a copy of the child list, because each delete takes the child out of the menu's
    // own list.
    for (QObject* child : children)
        if (qobject_cast<QMenu*>(child) || qobject_cast<QActionGroup*>(child))
            delete child;
}

// checkedIndex counts from 0 in the order of `actions`: with 2 the third entry is checked. An
// index that matches none, such as -1, leaves the whole group unchecked.
void radioGroup(QMenu& menu, std::initializer_list<QAction*> actions, int checkedIndex)
{
    auto* group = new QActionGroup(&menu);
    group->setExclusive(true);
    int i = 0;
    for (QAction* a : actions) {
        a->setCheckable(true);
        a->setChecked(i++ == checkedIndex);
        group->addAction(a);
    }
}

// "%s\tMS" and its kin: the action's text with the memory window's title in it.
QString memoryText(const UiTexts& texts, int command, int titleId)
{
    // Only the %s is replaced. The tab stays, and QMenu shows what follows it as the shortcut
    // column.
    QString t = texts.qtext(command);
    return t.replace(QStringLiteral("%s"), texts.qtext(titleId));
}

void fillCalculatorOptions(QMenu& menu, const Settings& s, const UiTexts& texts, bool engineering)
{
    using namespace command;
    QAction* formats[4];
    // The offset from FormatFloat is also the value of displayMode, so displayMode 2 checks the
    // entry with command FormatFloat + 2. The logic entries below count from LogicSimple in the
    // same way, and updateOptionMarks relies on both.
    for (int i = 0; i < 4; ++i)
        formats[i] = add(menu, FormatFloat + i, texts);
    radioGroup(menu, {formats[0], formats[1], formats[2], formats[3]}, s.displayMode);
    menu.addSeparator();
    QAction* grouping = add(menu, Grouping, texts);
    grouping->setCheckable(true);
    menu.addSeparator();
    QAction* logic[3];
    for (int i = 0; i < 3; ++i)
        logic[i] = add(menu, LogicSimple + i, texts);
    radioGroup(menu, {logic[0], logic[1], logic[2]}, toInt(s.logic));
    menu.addSeparator();
    QAction* stack = add(menu, ShowStack, texts);
    stack->setCheckable(true);
    // The memory texts are the memory window's titles.
    QMenu* memory = menu.addMenu(texts.qtext(41205));
    add(*memory, MemoryStore, memoryText(texts, MemoryStore, 40056));
    add(*memory, MemoryAdd, memoryText(texts, MemoryAdd, 40055));
    add(*memory, MemoryRecall, memoryText(texts, MemoryRecall, 40054));
    add(*memory, MemoryClear, memoryText(texts, MemoryClear, 40057));
    if (engineering)
        add(menu, Constants, texts);
    // Comes after the entries are added, since it finds them by command. It sets what the radio
    // groups leave open: the marks of grouping and stack, and whether the stack entry is enabled.
    updateOptionMarks(menu, s);
}

} // namespace

// An action without data gives 0 too, because an empty QVariant converts to 0. So 0 cannot serve
// as a command id.
int commandOf(const QAction* action)
{
    return action ? action->data().toInt() : 0;
}

// Depth first, in menu order. An action that opens a submenu is searched through but is never a
// match itself.
QAction* findCommand(const QMenu& menu, int command)
{
    for (QAction* a : menu.actions()) {
        if (a->menu()) {
            if (QAction* inner = findCommand(*a->menu(), command))
                return inner;
        } else if (commandOf(a) == command) {
            return a;
        }
    }
    return nullptr;
}

void fillMainMenu(QMenu& menu, const UiTexts& texts)
{
    using namespace command;
    clearMenu(menu);
    add(menu, SettingsDialog, texts);
    menu.addSeparator();
    add(menu, Recent, texts);
    menu.addSeparator();
    add(menu, KeyboardShortcuts, texts.qtext(kKeyboardPageText));
    menu.addSeparator();
    QMenu* language = menu.addMenu(texts.qtext(kLanguageMenuText));
    QAction* chinese = add(*language, LanguageChinese, texts.qtext(kChineseText));
    QAction* english = add(*language, LanguageEnglish, texts.qtext(kEnglishText));
    radioGroup(*language, {chinese, english}, res::language() == res::Language::English ? 1 : 0);
    QMenu* size = menu.addMenu(texts.qtext(kViewSizeMenuText));
    QAction* one = add(*size, ViewSizeOne, texts.qtext(kSizeOneText));
    QAction* two = add(*size, ViewSizeTwo, texts.qtext(kSizeTwoText));
    // No size is checked here, so a refill loses the mark and markViewSize has to be called after
    // it.
    radioGroup(*size, {one, two}, -1);
    menu.addSeparator();
    add(menu, About, texts);
    add(menu, Exit, texts);
}

// Any size other than 1 or 2 leaves both entries unchecked.
void markViewSize(QMenu& menu, int size)
{
    for (const auto& [command, entrySize] : {std::pair{command::ViewSizeOne, 1}, std::pair{command::ViewSizeTwo, 2}})
        if (QAction* a = findCommand(menu, command))
            a->setChecked(entrySize == size);
}

// Entries stand in the order of the mode list, but their commands follow the mode number: if mode
// 3 is at position 0, the first entry still carries ModeFirst + 3.
void fillModeMenu(QMenu& menu, const ModeList& modes, int currentMode)
{
    clearMenu(menu);
    auto* group = new QActionGroup(&menu);
    group->setExclusive(true);
    for (int position = 0; position < ModeList::kModeCount; ++position) {
        const int mode = modes.modeAt(position);
        if (mode < 0 || mode >= ModeList::kModeCount || !modes.shown(mode))
            continue;
        QAction* a = add(menu, command::ModeFirst + mode, toQString(modes.name(mode)));
        a->setCheckable(true);
        group->addAction(a);
    }
    // Nothing is found when the current mode is hidden, and then no entry is checked.
    if (QAction* current = findCommand(menu, command::ModeFirst + currentMode))
        current->setChecked(true);
}

void fillOptionsMenu(QMenu& menu, const Settings& s, const UiTexts& texts)
{
    using namespace command;
    clearMenu(menu);
    switch (s.currentMode) {
    case Mode::Simple: fillCalculatorOptions(menu, s, texts, false); break;
    case Mode::Engineering: fillCalculatorOptions(menu, s, texts, true); break;
    case Mode::Statistics:
        add(menu, Plot, texts);
        add(menu, Summary, texts);
        menu.addSeparator();
        add(menu, LoadDataSet, texts);
        add(menu, SaveDataSet, texts);
        add(menu, ImportCsv, texts);
        add(menu, ExportCsv, texts);
        break;
    case Mode::Units:
        add(menu, CopyResult, texts);
        menu.addSeparator();
        add(menu, CopyValue, texts);
        add(menu, Paste, texts);
        menu.addSeparator();
        add(menu, AddRemoveUnits, texts);
        break;
    case Mode::Currency:
        add(menu, CopyResult, texts);
        menu.addSeparator();
        add(menu, Currencies, texts);
        break;
    case Mode::Mortgage:
        add(menu, CopyResult, texts);
        menu.addSeparator();
        add(menu, CopyLoanAmount, texts);
        add(menu, PasteLoanAmount, texts);
        break;
    case Mode::Tip:
        add(menu, CopyToPay, texts);
        add(menu, CopyTip, texts);
        add(menu, CopyShare, texts);
        menu.addSeparator();
        // The string of 21004 is the unit converter's wording; the tip screen names its field.
        add(menu, Paste, texts.qtext(41206));
        add(menu, CopyTotalCheck, texts);
        menu.addSeparator();
        add(menu, EditTipLists, texts);
        break;
    // A mode without options gets one disabled entry, so its menu does not open empty.
    default: add(menu, NoOptions, texts)->setEnabled(false); break;
    }
}

// Entries are looked up by command and passed over when absent, so a menu filled for a mode
// without them keeps its state.
void updateOptionMarks(QMenu& menu, const Settings& s)
{
    using namespace command;
    for (int i = 0; i < 4; ++i)
        if (QAction* a = findCommand(menu, FormatFloat + i))
            a->setChecked(i == s.displayMode);
    if (QAction* a = findCommand(menu, Grouping))
        a->setChecked(s.grouping);
    for (int i = 0; i < 3; ++i)
        if (QAction* a = findCommand(menu, LogicSimple + i))
            a->setChecked(i == toInt(s.logic));
    if (QAction* a = findCommand(menu, ShowStack)) {
        // The stack entry can be chosen only in RPN logic, yet its mark follows the setting in
        // every logic, so the stored choice stays visible while the entry is disabled.
        a->setEnabled(s.logic == Logic::Rpn);
        a->setChecked(s.showStack);
    }
}

void fillPanelMenu(QMenu& menu, const UiTexts& texts)
{
    clearMenu(menu);
    add(menu, command::PanelCopy, texts.qtext(40051));
    // Carries the same command as Paste in the Options menu, under a text of its own.
    add(menu, command::Paste, texts.qtext(40052));
}

} // namespace tb
