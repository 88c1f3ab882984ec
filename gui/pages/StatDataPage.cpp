/*
 * Shows the X and Y statistics lists as two grid columns and deletes entries straight from the
 * data set. A snapshot taken in onInitPage() makes this reversible: Done drops it, and Cancel puts
 * it back. The grid holds only formatted text, so each deletion is followed by fillGrid(), which
 * builds the cells again from the data.
 */
#include "gui/pages/StatDataPage.h"

#include <algorithm>

#include <QPushButton>

#include "app/core/AppState.h"
#include "controls/ControlsAccessible.h"
#include "engine/DisplayNumber.h"
#include "gui/pages/PageContext.h"
#include "gui/pages/StatisticsCommands.h"
#include "platform/ProgramMessages.h"
#include "platform/QtText.h"

namespace tb {

namespace {
constexpr int kTextTitle = 40159, kTextXData = 41303, kTextYData = 41304, kTextDelete = 41305,
              kTextDeleteAll = 41306, kTextCancel = 46205, kTextAskDelete = 40172, kTextAskDeleteAll = 40173;
} // namespace

StatDataPage::StatDataPage(AppState& state, const DisplayScale& scale)
    : Page(scale, uiText(kTextTitle)), data_(state.statistics()), numbers_(state.world().numbers())
{
}

// The result is not looked at, so the display is refreshed after Cancel as well.
void StatDataPage::after(PageContext& context, int) { context.refreshDisplay(); }

void StatDataPage::onInitPage()
{
    QWidget* w = window();
    grid_ = new GridControl(w, scale());
    setAccessibleTextId(grid_, 40159);
    addControl(grid_, statcmd::DataGrid, {7, 35, 224, 182});
    grid_->addColumn(uiText(kTextXData), 100);
    grid_->addColumn(uiText(kTextYData), 100);
    // The key takes the same way as the button and does nothing while the button is disabled.
    grid_->onDeleteKey = [this] {
        if (control(statcmd::DataDelete).widget()->isEnabled())
            command(statcmd::DataDelete);
    };
    data_.takeSnapshot();
    fillGrid();
    // Stays disabled until the grid reports a selection through onAppMessage().
    addButton(statcmd::DataDelete, uiText(kTextDelete), {7, 232, 70, 23}, boldFont())->setEnabled(false);
    addButton(statcmd::DataDeleteAll, uiText(kTextDeleteAll), {83, 232, 70, 23}, boldFont());
    addButton(statcmd::DataCancel, uiText(kTextCancel), {161, 232, 70, 23}, boldFont());
    grid_->setFocus();
}

void StatDataPage::onEndRun()
{
    grid_ = nullptr;
    // A run that ended without Done or Cancel (the window went) changes nothing.
    if (data_.hasSnapshot())
        data_.restoreSnapshot();
}

int StatDataPage::onEscapeCommand() const { return statcmd::DataCancel; }

void StatDataPage::fillGrid()
{
    grid_->clear();
    DisplayNumber number(numbers_);
    auto fill = [&](int column, std::span<const double> values) {
        for (std::size_t i = 0; i < std::min<std::size_t>(values.size(), GridControl::kMaxCells); ++i) {
            number.setDouble(values[i]);
            grid_->addCell(column, toQString(number.formatResult()));
        }
    };
    fill(0, data_.xValues());
    fill(1, data_.yValues());
    grid_->finishFill();
}

void StatDataPage::onCommand(int id)
{
    switch (id) {
    case kDone:
        // Must be dropped before the run ends, because onEndRun() restores a snapshot that is
        // still held and would undo the deletions.
        data_.dropSnapshot();
        endPage(1);
        break;
    case statcmd::DataCancel:
        data_.restoreSnapshot();
        endPage(0);
        break;
    case statcmd::DataDelete: deleteSelected(); break;
    case statcmd::DataDeleteAll: deleteAll(); break;
    default: Page::onCommand(id); break;
    }
}

void StatDataPage::onAppMessage(int message, std::intptr_t wParam, std::intptr_t)
{
    if (message == GridSelectionMessage)
        control(statcmd::DataDelete).setEnabled(wParam != 0);
}

void StatDataPage::deleteSelected()
{
    if (!ask(uiText(kTextAskDelete), MessageKind::Question))
        return;
    const GridSelection s = grid_->selection();
    // Each column is tested for overlap with the selection: columns 0 to 1 delete from both lists,
    // while column 1 alone leaves X untouched.
    if (s.firstColumn <= 0 && 0 <= s.lastColumn)
        data_.deleteXRange(s.firstRow, s.lastRow);
    if (s.firstColumn <= 1 && s.lastColumn >= 1)
        data_.deleteYRange(s.firstRow, s.lastRow);
    // fillGrid() clears the grid, so the top position is kept across the refill.
    grid_->rememberTop();
    fillGrid();
    grid_->restoreTop();
    grid_->repaintGrid();
    control(statcmd::DataDelete).disable();
}

void StatDataPage::deleteAll()
{
    if (!ask(uiText(kTextAskDeleteAll), MessageKind::Question))
        return;
    data_.clearAll();
    fillGrid();
    control(statcmd::DataDelete).disable();
    // Nothing turns this button on again during the run, but Cancel can still bring the data back
    // from the snapshot.
    control(statcmd::DataDeleteAll).disable();
    grid_->repaintGrid();
}

} // namespace tb
