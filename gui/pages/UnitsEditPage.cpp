/*
 * Shows one category's units as check marks and passes each change to the unit database as pending
 * flags. A tap, or setting the whole list, marks the run as edited and stores the flags of the
 * category on view, so switching category needs no separate save. Apply and Done make pending
 * flags effective; Cancel discards those still pending. finish() works out the result from edited_
 * and applied_, and after() rebuilds the database when it is Changed.
 */
#include "gui/pages/UnitsEditPage.h"

#include <QComboBox>

#include "app/core/AppState.h"
#include "app/gui/ModeListBoxes.h"
#include "controls/CheckListBox.h"
#include "controls/ControlsAccessible.h"
#include "gui/pages/EditorCommands.h"
#include "gui/pages/PageContext.h"
#include "platform/QtText.h"

namespace tb {

namespace {
constexpr int kTextTitle = 40078, kTextSelectAll = 41906, kTextClearAll = 41500, kTextApply = 41501,
              kTextCancel = 46205;
} // namespace

UnitsEditPage::UnitsEditPage(AppState& state, const DisplayScale& scale) : Page(scale, uiText(kTextTitle)), state_(state)
{
}

void UnitsEditPage::after(PageContext& context, int result)
{
    if (result != editorcmd::Changed)
        return;
    AppState& state = context.state();
    // The rebuild must precede the refills, so that the boxes list the new categories and units.
    state.rebuildUnitDatabase();
    for (int id : {listid::Category, listid::From, listid::To})
        context.refillList(id);
    context.repaintScreen();
}

void UnitsEditPage::onInitPage()
{
    edited_ = applied_ = false;
    database_ = state_.unitDatabase();
    QWidget* w = window();
    const QFont font = createUiFont(11, 400, 0, false, scale().scaleShift);
    categories_ = new QComboBox(w);
    categories_->setFont(font);
    categories_->setMaxVisibleItems(14);
    addControl(categories_, editorcmd::UnitsCategory, {4, 30, kListWidth, 20});
    units_ = new CheckListBox(w, scale(), kListWidth, kListRows * CheckListBox::kRowHeight, CheckListBox::kUnlimited);
    setAccessibleTextId(units_, 40078);
    units_->setFixedOrder(true); // the units keep their table order; a tap toggles
    addControl(units_, editorcmd::UnitsList, {4, 54, kListWidth, kListRows * CheckListBox::kRowHeight});
    // Buttons 56 wide at a step of 58 start at x = 4, 62, 120 and 178.
    int x = 4;
    for (auto [id, text] : {std::pair{editorcmd::UnitsSelectAll, kTextSelectAll},
                            std::pair{editorcmd::UnitsClearAll, kTextClearAll},
                            std::pair{editorcmd::UnitsApply, kTextApply},
                            std::pair{editorcmd::UnitsCancel, kTextCancel}}) {
        addButton(id, uiText(text), {x, 238, 56, 20}, font);
        x += 58;
    }
    if (database_) {
        for (const UnitCategory& c : database_->categories())
            categories_->addItem(toQString(c.name));
        // Opens on the category the converter shows.
        category_ = std::max(0, database_->currentCategory());
        // The signal is connected further down, so this doesn't call chooseCategory; the units are
        // filled by hand.
        categories_->setCurrentIndex(category_);
        fillUnits();
    }
    QObject::connect(categories_, &QComboBox::currentIndexChanged, w, [this](int c) { chooseCategory(c); });
    QObject::connect(units_, &CheckListBox::toggled, w, [this] {
        edited_ = true;
        storePending();
    });
    units_->setFocus();
}

void UnitsEditPage::onEndRun()
{
    // The database is borrowed from the state for one run, so it is let go of, not deleted.
    database_ = nullptr;
    categories_ = nullptr;
    units_ = nullptr;
}

int UnitsEditPage::onEscapeCommand() const { return editorcmd::UnitsCancel; }

void UnitsEditPage::onCommand(int id)
{
    switch (id) {
    case editorcmd::UnitsSelectAll: setAll(true); break;
    case editorcmd::UnitsClearAll: setAll(false); break;
    case editorcmd::UnitsApply:
        if (database_) {
            database_->applyPending();
            applied_ = true;
        }
        break;
    case editorcmd::UnitsCancel: finish(false); break;
    case kDone: finish(true); break;
    default: Page::onCommand(id); break;
    }
}

// Toggle a unit, Apply, toggle another, then Cancel: the second toggle is discarded, but the
// result is Changed because of the first. Without the Apply the same run ends as Unchanged.
void UnitsEditPage::finish(bool apply)
{
    bool changed = false;
    if (database_ && apply) {
        database_->applyPending();
        changed = edited_;
    } else if (database_) {
        database_->discardPending();
        changed = applied_ && edited_; // what Apply wrote stays
    }
    endPage(changed ? editorcmd::Changed : editorcmd::Unchanged);
}

void UnitsEditPage::fillUnits()
{
    units_->clear();
    if (!database_ || category_ < 0 || std::size_t(category_) >= database_->categoryCount())
        return;
    // The last argument is the row about to be added: 0 for the first unit, 1 for the second.
    for (const UnitEntry& unit : database_->copyUnits(category_))
        units_->addItem(toQString(unit.name), unit.visible, units_->count());
}

void UnitsEditPage::storePending()
{
    if (!database_)
        return;
    // Flags go by row number, so row i must be unit i of the category; the fixed order set in
    // onInitPage keeps this true.
    std::vector<bool> flags;
    flags.reserve(std::size_t(units_->count()));
    for (const CheckListItem& item : units_->items())
        flags.push_back(item.checked);
    database_->setPending(category_, std::move(flags));
}

void UnitsEditPage::chooseCategory(int category)
{
    // A combo without a choice reports -1, which is ignored here.
    if (category == category_ || category < 0)
        return;
    category_ = category; // the pending flags of the one left stay in the database
    fillUnits();
}

void UnitsEditPage::setAll(bool visible)
{
    if (!database_)
        return;
    for (int i = 0; i < units_->count(); ++i)
        units_->setChecked(i, visible);
    edited_ = true;
    // One store covers the whole category, after the loop has set its rows.
    storePending();
}

} // namespace tb
