#pragma once
// The tip-list editor ("编辑小费列表"): a combo chooses the persons, tax or tip
// list, a list box shows its values, and add, edit and delete change the list
// at once. The three lists are copied when a run starts and 取消 (or Escape)
// puts the copy back, so that a cancelled edit leaves nothing behind.
//
// runModal answers editorcmd::Changed when Done ends a run in which a value was
// added, edited or removed (the window then refills its lists and applies them).
#include <functional>
#include <optional>

#include "gui/pages/Page.h"
#include "gui/pages/TipValuePage.h"

class QComboBox;
class QListWidget;

namespace tb {

class AppState;
class PageContext;

class TipListsPage : public Page {
public:
    // Runs the value page: title, starting text, the commit of its Done.
    using ValueFunction = std::function<bool(const QString& title, const QString& start, const TipValuePage::Commit&)>;

    TipListsPage(AppState& state, const DisplayScale& scale);

    // The window's work after a run (the page table's entry).
    static void after(PageContext& context, int result);

    // Tests answer in place of the value page; empty: the real one.
    void setValueFunction(ValueFunction value) { valueOverride_ = std::move(value); }
    TipValuePage& valuePage() { return valuePage_; }

    // A picture of a run opened without its modal loop: the value page as Add
    // opens it over the tip list. Null when `opened` is not this page.
    static Page* valueView(Page& opened);

    void chooseList(int kind);
    TipLists::Kind kind() const { return kind_; }
    QComboBox* listChoice() const { return choice_; }
    QListWidget* values() const { return values_; }

protected:
    void onInitPage() override;
    void onCommand(int id) override;
    void onEndRun() override;
    int onEscapeCommand() const override;

private:
    ChoiceList& list();
    void fillValues(int selectRow);
    void addValue();
    void editValue();
    void removeValue();
    bool runValue(const QString& title, const QString& start, const TipValuePage::Commit& commit);

    AppState& state_;
    TipValuePage valuePage_;
    ValueFunction valueOverride_;
    std::optional<TipLists> original_;
    TipLists::Kind kind_ = TipLists::Persons;
    QComboBox* choice_ = nullptr;
    QListWidget* values_ = nullptr;
    bool edited_ = false;
};

} // namespace tb
