/*
 * Connects command numbers and keypad keys to the code that opens a page or dialog or works on
 * data-set files. runPageCommand and runPageKey search one static table and call the first
 * matching entry. Entries built by shelved() register a factory on the window's shelf at first
 * use, run the page there and hand its result to an optional follow-up; the others are called
 * directly with the context.
 */
#include "gui/pages/PageTable.h"

#include <algorithm>
#include <vector>

#include "gui/pages/AboutBox.h"
#include "gui/pages/Commands.h"
#include "gui/pages/ConstantsPicker.h"
#include "gui/pages/CurrencyEditPage.h"
#include "gui/pages/DataSetFiles.h"
#include "gui/pages/KeyboardPage.h"
#include "gui/pages/Page.h"
#include "gui/pages/PageContext.h"
#include "gui/pages/PageShelf.h"
#include "gui/pages/RecentCalculationsDialog.h"
#include "gui/pages/SettingsPage.h"
#include "gui/pages/StatPlotPage.h"
#include "gui/pages/StatDataPage.h"
#include "gui/pages/StatSummaryPage.h"
#include "gui/pages/TipListsPage.h"
#include "gui/pages/UnitsEditPage.h"
#include "engine/KeyCode.h"

namespace tb {

namespace {

// A page made from the window's state and scale.
template <class P> std::unique_ptr<Page> makePage(PageContext& context)
{
    // A page type used here needs a constructor taking the state and the scale, in that order.
    return std::make_unique<P>(context.state(), context.scale());
}

// The data-set file commands share one pair of file dialogs, kept with the window.
DataSetFiles& dataSetFiles(PageContext& context)
{
    // The load command's number serves as the key for all four file commands, so they get the same
    // object. kept() casts back to the type without a check, so this key must stay with
    // DataSetFiles.
    return context.pageShelf().kept<DataSetFiles>(command::LoadDataSet, [&context] {
        // The kept object's message function refers to the context, which must therefore outlive
        // its use.
        return std::make_unique<DataSetFiles>(context.state(), context.scale(),
                                              [&context](const QString& text, MessageKind kind) {
                                                  context.showMessage(text, kind);
                                                  // showMessage gives no answer, so the bool that the
                                                  // message function must return is fixed.
                                                  return true;
                                              });
    });
}

void loadDataSet(PageContext& context)
{
    if (dataSetFiles(context).load(context.pageParent()))
        context.refreshDisplay();
}

void saveDataSet(PageContext& context) { dataSetFiles(context).save(context.pageParent()); }

void importCsv(PageContext& context)
{
    if (dataSetFiles(context).importCsv(context.pageParent()))
        context.refreshDisplay();
}

void exportCsv(PageContext& context) { dataSetFiles(context).exportCsv(context.pageParent()); }

const std::vector<PageEntry>& entries()
{
    using namespace command;
    // One line per page: command, keypad key (0: none), entry.
    static const std::vector<PageEntry> kPages = {
        {Constants, WindowKey::Constants, &ConstantsPicker::run},
        {Recent, 0, &RecentCalculationsDialog::run},
        {About, 0, &AboutBox::run},
        {KeyboardShortcuts, 0, shelved(KeyboardShortcuts, &makePage<tb::KeyboardPage>)},
        {DataPage, WindowKey::DataPage, shelved(DataPage, &makePage<StatDataPage>, &StatDataPage::after)},
        {AddRemoveUnits, 0, shelved(AddRemoveUnits, &makePage<UnitsEditPage>, &UnitsEditPage::after)},
        {EditTipLists, 0, shelved(EditTipLists, &makePage<TipListsPage>, &TipListsPage::after)},
        {Currencies, 0, shelved(Currencies, &makePage<CurrencyEditPage>, &CurrencyEditPage::after)},
        {Plot, 0, shelved(Plot, &makePage<StatPlotPage>)},
        {Summary, 0, shelved(Summary, &makePage<StatSummaryPage>)},
        {LoadDataSet, 0, &loadDataSet},
        {SaveDataSet, 0, &saveDataSet},
        {ImportCsv, 0, &importCsv},
        {ExportCsv, 0, &exportCsv},
        {SettingsDialog, 0, shelved(SettingsDialog, &SettingsPage::make, &SettingsPage::after)},
    };
    return kPages;
}

template <class Match>
bool runFirst(PageContext& context, Match match)
{
    const auto& table = entries();
    // The first match wins, so a later line with the same command or key would not be reached.
    const auto it = std::find_if(table.begin(), table.end(), match);
    if (it == table.end())
        return false;
    // True means that an entry was found; a page that refused to run still counts.
    it->run(context);
    return true;
}

} // namespace

std::span<const PageEntry> pageTable() { return entries(); }

PageRun shelved(int command, PageFactory make, AfterPage after)
{
    return [command, make = std::move(make), after = std::move(after)](PageContext& context) {
        PageShelf& shelf = context.pageShelf();
        // The static table has no context of its own, so the page is registered when the entry
        // runs. The check matters: a second add() would discard the page already made and what it
        // keeps between runs.
        if (!shelf.has(command))
            shelf.add(command, [make, &context] { return make(context); });
        const int result = shelf.run(command, context.pageParent());
        // The follow-up is also called with -1 when the page did not run, and with 0 straight
        // after opening in view-only mode.
        if (after)
            after(context, result);
    };
}

bool runPageCommand(PageContext& context, int command)
{
    return command != 0 && runFirst(context, [command](const PageEntry& e) { return e.command == command; });
}

bool runPageKey(PageContext& context, int keyCode)
{
    // Zero in the key column means no key. Without this test, key code 0 would open the first
    // entry that has none.
    return keyCode != 0 && runFirst(context, [keyCode](const PageEntry& e) { return e.key == keyCode; });
}

} // namespace tb
