#pragma once
// The currency editor ("编辑汇率列表"), run while the currency converter is the
// current mode. On opening the table goes into an edit (beginEdit, the rate
// texts formatted without grouping); Done commits it, 取消 or Escape cancels it.
// Two tabs: the values tab (shown first) edits the rates of two chosen
// currencies; the currency tab lists every record with its visibility, sorts by
// a header tap, and adds, edits and deletes records (buttons and the row's
// tap-and-hold menu). 导入汇率... in the menu bar reads rates from a file into
// the same edit, so that 取消 undoes an import too.
//
// runModal answers editorcmd::Changed after Done, so that the window refills
// its lists and takes the rate.
#include <array>
#include <functional>
#include <optional>

#include "gui/pages/CurrencyEntryPage.h"
#include "gui/pages/FileDialog.h"
#include "gui/pages/Page.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QTabWidget;

namespace tb {

class AppState;
class PageContext;
class CurrencyHeader;
class CurrencyRowsView;
class CurrencyTable;

class CurrencyEditPage : public Page {
public:
    // Runs the entry page: title, starting texts; the entry or nothing.
    using EntryFunction = std::function<std::optional<CurrencyEntry>(const QString& title, const CurrencyEntry& start)>;
    enum Tab : int { CurrencyTab = 0, ValuesTab = 1 };

    CurrencyEditPage(AppState& state, const DisplayScale& scale);

    // The window's work after a run (the page table's entry).
    static void after(PageContext& context, int result);

    // Tests answer in place of the entry page; empty: the real one.
    void setEntryFunction(EntryFunction entry) { entryOverride_ = std::move(entry); }
    CurrencyEntryPage& entryPage() { return entryPage_; }
    // The file dialog of 导入汇率..., kept with the page so that it offers the last file again.
    FileDialog& ratesDialog() { return ratesOpen_; }
    // The tab the next run opens on (the values tab unless told otherwise once).
    void openNextOn(Tab tab) { nextTab_ = tab; }

    // Pictures of a run opened without its modal loop: the currency tab, and the
    // entry page (as Add opens it) over it. Null when `opened` is not this page.
    static Page* currencyTabView(Page& opened);
    static Page* entryView(Page& opened);

    void showTab(Tab tab);
    void headerTapped(int column);
    void toggleVisible(int row);
    void chooseValue(int box, int position);

    QTabWidget* tabs() const { return tabs_; }
    CurrencyHeader* header() const { return header_; }
    CurrencyRowsView* rows() const { return rows_; }
    QComboBox* valueBox(int box) const { return valueBoxes_[std::size_t(box)]; }
    QLineEdit* rateEdit(int box) const { return rateEdits_[std::size_t(box)]; }
    QMenu* rowMenu() const { return rowMenu_; }

protected:
    void onInitPage() override;
    void onCommand(int id) override;
    void onEndRun() override;
    int onEscapeCommand() const override;

private:
    QWidget* buildCurrencyPage();
    QWidget* buildValuesPage();
    void tabChanged(int tab);
    void addCurrency();
    void editCurrency();
    void removeCurrency();
    // 导入汇率...: a file's rates into the working copy; the unknown symbols
    // are added when the user says so; what was done is told.
    void importRates();
    std::optional<CurrencyEntry> runEntry(const QString& title, const CurrencyEntry& start);
    // Gives the rate edits to the records they show.
    void giveRateEdits();
    void giveRateEdit(int box);
    void fillValueBoxes();
    // Visible position of a record by id: itself, else the next visible one
    // after it, else the last; a record that is gone gives the first.
    int keptPosition(std::uint16_t id) const;
    // Visible position of the record a box shows, -1 when it is not visible.
    int shownPosition(int box) const;
    void finish(bool commit);

    AppState& state_;
    CurrencyEntryPage entryPage_;
    EntryFunction entryOverride_;
    FileDialog ratesOpen_;
    Tab nextTab_ = ValuesTab;
    CurrencyTable* table_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    CurrencyHeader* header_ = nullptr;
    CurrencyRowsView* rows_ = nullptr;
    QMenu* rowMenu_ = nullptr;
    std::array<QComboBox*, 2> valueBoxes_{};
    std::array<QLineEdit*, 2> rateEdits_{};
    std::array<std::uint16_t, 2> shownIds_{};
    int shownTab_ = ValuesTab;
};

} // namespace tb
