/*
 * Edits the persons, tax and tip lists directly in the application state. Add and edit open the
 * value page with a commit callback; the callback changes the list, and this page then refills its
 * list box and marks the run as edited. Ending the run with Done turns that mark into the result,
 * and after() carries a Changed result on to the main window. Cancel relies on a copy taken when
 * the run starts.
 */
#include "gui/pages/TipListsPage.h"

#include <algorithm>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "app/core/AppState.h"
#include "app/gui/ModeListBoxes.h"
#include "gui/pages/EditorCommands.h"
#include "gui/pages/PageContext.h"
#include "platform/QtText.h"

namespace tb {

namespace {
constexpr int kTextTitle = 40073, kTextPersons = 40118, kTextTax = 40119, kTextTip = 40120, kTextAdd = 40095,
              kTextEdit = 40096, kTextDelete = 40097, kTextAddTitle = 40111, kTextEditTitle = 40112,
              kTextCancel = 46205;

// The row of the value that a change brought in (-1 when none is new).
int rowOfNewValue(const std::vector<double>& before, const ChoiceList& list)
{
    // Compares exactly, since untouched values are still the same doubles. With {5, 10, 15} before
    // and {5, 10, 12, 15} now the answer is 2, so the caller need not know where the new value
    // landed.
    for (int i = 0; i < list.count(); ++i)
        if (std::find(before.begin(), before.end(), list.value(i)) == before.end())
            return i;
    return -1;
}
} // namespace

TipListsPage::TipListsPage(AppState& state, const DisplayScale& scale)
    : Page(scale, uiText(kTextTitle)), state_(state), valuePage_(state.world().numbers(), scale)
{
}

void TipListsPage::after(PageContext& context, int result)
{
    if (result != editorcmd::Changed)
        return;
    AppState& state = context.state();
    state.applyTipLists();
    for (int id : {listid::Persons, listid::Tax, listid::Tip, listid::Basis})
        context.refillList(id);
    context.repaintScreen();
}

// Looked up afresh on each call, so the result follows kind_ and is the state's own list, not a
// copy.
ChoiceList& TipListsPage::list() { return state_.tipLists().list(kind_); }

void TipListsPage::onInitPage()
{
    original_ = state_.tipLists();
    edited_ = false;
    kind_ = TipLists::Persons;
    QWidget* w = window();
    w->setObjectName(QStringLiteral("TIP_LISTS_DLG"));
    const QFont font = createUiFont(12, 400, 0, false, scale().scaleShift);
    choice_ = new QComboBox(w);
    choice_->setFont(font);
    choice_->addItems({uiText(kTextPersons), uiText(kTextTax), uiText(kTextTip)});
    addControl(choice_, editorcmd::TipListChoice, {8, 32, 150, 20});
    values_ = new QListWidget(w);
    values_->setAccessibleName(uiText(kTextTitle));
    values_->setFont(font);
    ControlHelper(values_, scale()).place(8, 58, 150, 176);
    const QFont buttonFont = createUiFont(11, 400, 0, false, scale().scaleShift);
    // The four buttons stand 26 units apart, at y = 58, 84, 110 and 136.
    int y = 58;
    for (auto [id, text] : {std::pair{editorcmd::TipAdd, kTextAdd}, std::pair{editorcmd::TipEdit, kTextEdit},
                            std::pair{editorcmd::TipDelete, kTextDelete}, std::pair{editorcmd::TipCancel, kTextCancel}}) {
        addButton(id, uiText(text), {166, y, 66, 20}, buttonFont);
        y += 26;
    }
    // Connected after the items are in: filling an empty combo sets its index to 0, and the signal
    // would reach fillValues before values_ exists.
    QObject::connect(choice_, &QComboBox::currentIndexChanged, w, [this](int kind) { chooseList(kind); });
    QObject::connect(values_, &QListWidget::itemDoubleClicked, w, [this] { command(editorcmd::TipEdit); });
    fillValues(0);
    values_->setFocus();
}

void TipListsPage::onEndRun()
{
    choice_ = nullptr;
    values_ = nullptr;
    original_.reset();
}

int TipListsPage::onEscapeCommand() const { return editorcmd::TipCancel; }

void TipListsPage::onCommand(int id)
{
    switch (id) {
    // A later opposite edit doesn't clear edited_, so adding a value and deleting it again still
    // ends as Changed.
    case kDone: endPage(edited_ ? editorcmd::Changed : editorcmd::Unchanged); break;
    case editorcmd::TipCancel:
        // The lists as they were when the run started.
        if (original_)
            state_.tipLists() = *original_;
        endPage(editorcmd::Unchanged);
        break;
    case editorcmd::TipAdd: addValue(); break;
    case editorcmd::TipEdit: editValue(); break;
    case editorcmd::TipDelete: removeValue(); break;
    default: Page::onCommand(id); break;
    }
}

Page* TipListsPage::valueView(Page& opened)
{
    auto* page = dynamic_cast<TipListsPage*>(&opened);
    if (!page)
        return nullptr;
    page->chooseList(TipLists::Tip);
    page->valuePage_.prepare(uiText(kTextAddTitle), TipLists::Tip, QString(), {});
    return page->valuePage_.openRun(page->window()) ? &page->valuePage_ : nullptr;
}

void TipListsPage::chooseList(int kind)
{
    // The combo's index serves as the list kind, so the order of the items in onInitPage must
    // match TipLists::Kind. The test of choice_ refuses calls between runs.
    if (kind < TipLists::Persons || kind > TipLists::Tip || !choice_)
        return;
    kind_ = TipLists::Kind(kind);
    {
        // Without the blocker, setCurrentIndex would emit currentIndexChanged and enter this
        // method again.
        const QSignalBlocker quiet(choice_);
        choice_->setCurrentIndex(kind);
    }
    fillValues(0);
}

void TipListsPage::fillValues(int selectRow)
{
    values_->clear();
    for (int i = 0; i < list().count(); ++i)
        values_->addItem(toQString(list().text(i)));
    // The clamp takes rows outside the list: with three values, 5 becomes 2, and -1 (no new value)
    // becomes 0.
    if (values_->count() > 0)
        values_->setCurrentRow(std::clamp(selectRow, 0, values_->count() - 1));
    // Delete goes off at one value, so that the button can't empty the list.
    control(editorcmd::TipDelete).setEnabled(list().count() > 1);
    control(editorcmd::TipEdit).setEnabled(list().count() > 0);
}

bool TipListsPage::runValue(const QString& title, const QString& start, const TipValuePage::Commit& commit)
{
    if (valueOverride_)
        return valueOverride_(title, start, commit);
    return valuePage_.runValue(window(), title, kind_, start, commit);
}

void TipListsPage::addValue()
{
    // A copy, not a reference: the commit changes the list while the value page is open, and the
    // comparison needs the old values.
    const std::vector<double> before = list().values();
    const auto commit = [this](std::u16string_view text) {
        return tipdialog::addValue(kind_, list(), text, state_.world().numbers());
    };
    if (!runValue(uiText(kTextAddTitle), QString(), commit))
        return;
    edited_ = true;
    fillValues(rowOfNewValue(before, list()));
}

void TipListsPage::editValue()
{
    const int row = values_->currentRow();
    // Edit also arrives by double-click, so the row is checked here and not just through the
    // button's state.
    if (row < 0 || row >= list().count())
        return;
    const std::vector<double> before = list().values();
    const auto commit = [this, row](std::u16string_view text) {
        return tipdialog::editValue(kind_, list(), row, text, state_.world().numbers());
    };
    if (!runValue(uiText(kTextEditTitle), toQString(list().text(row)), commit))
        return;
    edited_ = true;
    fillValues(rowOfNewValue(before, list()));
}

void TipListsPage::removeValue()
{
    const int row = values_->currentRow();
    if (row < 0 || row >= list().count())
        return;
    // The answer is either the question to ask or a message of another kind; the latter is shown
    // and nothing is removed.
    const TipListMessage question = tipdialog::deleteQuestion(list());
    if (question.kind != MessageKind::Question) {
        ask(uiText(question.messageId), question.kind);
        return;
    }
    if (!ask(uiText(question.messageId), MessageKind::Question))
        return;
    const int next = tipdialog::removeValue(list(), row);
    edited_ = true;
    fillValues(next);
}

} // namespace tb
