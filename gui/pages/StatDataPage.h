#pragma once
// The statistics list ("统计列表", key 106): the X and Y values in a grid (at
// most 100 of each), Delete for the selected cells, Delete all, Cancel. The data
// set is copied when the page opens; Cancel (or Escape) puts the copy back, Done
// keeps the deletions. Deleting works on the columns the selection covers: each
// list loses its own rows, and the rows below move up.
#include <QPointer>

#include "controls/GridControl.h"
#include "gui/pages/Page.h"

namespace tb {

class AppState;
class PageContext;
class StatDataSet;
struct NumberSettings;

class StatDataPage : public Page {
public:
    StatDataPage(AppState& state, const DisplayScale& scale);

    // The window's work after a run: the display shows the counts again.
    static void after(PageContext& context, int result);

    GridControl* grid() const { return grid_; }

protected:
    void onInitPage() override;
    void onCommand(int id) override;
    void onAppMessage(int message, std::intptr_t wParam, std::intptr_t lParam) override;
    void onEndRun() override;
    int onEscapeCommand() const override;

private:
    void fillGrid();
    void deleteSelected();
    void deleteAll();

    StatDataSet& data_;
    const NumberSettings& numbers_;
    QPointer<GridControl> grid_;
};

} // namespace tb
