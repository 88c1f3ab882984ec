#pragma once
// The Add/remove units page ("增加/删除单元"): a combo of every category, hidden
// ones too, and the chosen category's units in a scrolling check list whose
// flags are the unit database's pending flags. 选择所有 / 取消选择 set or clear
// the whole category, 应用 applies (and writes "units_set.dat"), Done applies
// and ends, 取消 (or Escape) drops what was not applied.
//
// runModal answers editorcmd::Changed when the visible units changed, so that
// the window rebuilds the database; it is run while the unit converter is the
// current mode (without a database the page shows nothing to edit).
#include "gui/pages/Page.h"

class QComboBox;

namespace tb {

class AppState;
class PageContext;
class CheckListBox;
class UnitDatabase;

class UnitsEditPage : public Page {
public:
    static constexpr int kListWidth = 232, kListRows = 11;

    UnitsEditPage(AppState& state, const DisplayScale& scale);

    // The window's work after a run (the page table's entry).
    static void after(PageContext& context, int result);

    // The controls of the running page (null between runs).
    QComboBox* categoryBox() const { return categories_; }
    CheckListBox* units() const { return units_; }
    bool edited() const { return edited_; }

protected:
    void onInitPage() override;
    void onCommand(int id) override;
    void onEndRun() override;
    int onEscapeCommand() const override;

private:
    void chooseCategory(int category);
    void fillUnits();
    void storePending();
    void setAll(bool visible);
    void finish(bool apply);

    AppState& state_;
    UnitDatabase* database_ = nullptr;
    QComboBox* categories_ = nullptr;
    CheckListBox* units_ = nullptr;
    int category_ = 0;
    bool edited_ = false, applied_ = false;
};

} // namespace tb
