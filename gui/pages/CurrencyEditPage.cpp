/*
 * Edits the currency table on two tabs: one lists the records with their check marks, the other
 * gives two boxes for the rates of visible currencies. Between onInitPage and finish, changes go
 * into the table inside an edit that finish commits or cancels. Texts in the two rate edits are
 * the exception: they stay in the widgets until giveRateEdits writes them, so that has to happen
 * before a commit, a tab change or an import. shownIds_ remembers by id which record each box's
 * text belongs to, because positions shift when records are sorted or hidden.
 */
#include "gui/pages/CurrencyEditPage.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "app/core/AppState.h"
#include "app/gui/ModeListBoxes.h"
#include "controls/ControlsAccessible.h"
#include "controls/CurrencyRowsView.h"
#include "gui/pages/EditorCommands.h"
#include "gui/pages/PageContext.h"
#include "gui/pages/PageMenuBar.h"
#include "modes/CurrencyRatesFile.h"
#include "modes/CurrencyTable.h"
#include "platform/QtText.h"

namespace tb {

namespace {
constexpr int kTextTitle = 40072, kTextCurrencyTab = 40104, kTextValuesTab = 40103, kTextCurrency = 40102,
              kTextAdd = 40095, kTextEdit = 40096, kTextDelete = 40097, kTextBaseNote = 40098, kTextAddTitle = 40109,
              kTextEditTitle = 40110, kTextCancel = 46205, kTextImportRates = 42011;
} // namespace

CurrencyEditPage::CurrencyEditPage(AppState& state, const DisplayScale& scale)
    : Page(scale, uiText(kTextTitle)), state_(state), entryPage_(state.world().numbers(), scale),
      ratesOpen_(FileDialog::ratesOpen(scale))
{
}

// Only a committed edit needs work here: the rate is taken again and both currency lists are
// refilled before the screen is repainted.
void CurrencyEditPage::after(PageContext& context, int result)
{
    if (result != editorcmd::Changed)
        return;
    AppState& state = context.state();
    state.takeCurrencyRate();
    for (int id : {listid::From, listid::To})
        context.refillList(id);
    context.repaintScreen();
}

void CurrencyEditPage::onInitPage()
{
    table_ = state_.currencyTable();
    QWidget* w = window();
    w->setObjectName(QStringLiteral("CURRENCY_EDIT_DLG"));
    if (!table_)
        return; // run outside the currency converter: nothing to edit
    table_->beginEdit();
    table_->formatRateTexts(state_.world().numbers());
    const bool any = table_->visibleCount() > 0;
    shownIds_ = {any ? table_->fromId() : std::uint16_t(0), any ? table_->toId() : std::uint16_t(0)};

    tabs_ = new QTabWidget(w);
    tabs_->setFont(createUiFont(11, 400, 0, false, scale().scaleShift));
    addControl(tabs_, editorcmd::CurrencyTabs, {0, 27, FullScreenDialog::kScreenWidth, FullScreenDialog::kScreenHeight - 27});
    tabs_->addTab(buildCurrencyPage(), uiText(kTextCurrencyTab));
    tabs_->addTab(buildValuesPage(), uiText(kTextValuesTab));
    shownTab_ = nextTab_;
    // A tab asked for through nextTab_ counts for one run; the next run opens on the values tab
    // unless it is set anew.
    nextTab_ = ValuesTab;
    // The tab is chosen before currentChanged is connected, so tabChanged does not run for it and
    // the value boxes are filled by hand.
    tabs_->setCurrentIndex(shownTab_);
    if (shownTab_ == ValuesTab)
        fillValueBoxes();
    QObject::connect(tabs_, &QTabWidget::currentChanged, w, [this](int tab) { tabChanged(tab); });

    menuBar().addItem(uiText(kTextCancel), editorcmd::CurrencyCancel);
    menuBar().addItem(uiText(kTextImportRates), editorcmd::CurrencyImportRates);
    rowMenu_ = new QMenu(w);
    rowMenu_->addAction(uiText(kTextAdd), w, [this] { command(editorcmd::CurrencyAdd); });
    rowMenu_->addAction(uiText(kTextEdit), w, [this] { command(editorcmd::CurrencyEdit); });
    rowMenu_->addAction(uiText(kTextDelete), w, [this] { command(editorcmd::CurrencyDelete); });
}

QWidget* CurrencyEditPage::buildCurrencyPage()
{
    auto* page = new QWidget;
    header_ = new CurrencyHeader(page, scale());
    header_->move(px(4), px(4));
    rows_ = new CurrencyRowsView(page, *table_, scale());
    setAccessibleTextId(rows_, 40072);
    rows_->move(px(4), px(4 + CurrencyHeader::kHeight));
    QObject::connect(header_, &CurrencyHeader::tapped, page, [this](int column) { headerTapped(column); });
    QObject::connect(rows_, &CurrencyRowsView::checkTapped, page, [this](int row) { toggleVisible(row); });
    // rowMenu_ is created after this page is built; the lambda reads the member only when a row is
    // held.
    QObject::connect(rows_, &CurrencyRowsView::held, page, [this](int, QPoint at) { rowMenu_->popup(at); });
    const QFont font = createUiFont(11, 400, 0, false, scale().scaleShift);
    int x = 4;
    // On this tab only: the buttons are children of its page.
    for (auto [id, text] : {std::pair{editorcmd::CurrencyAdd, kTextAdd}, std::pair{editorcmd::CurrencyEdit, kTextEdit},
                            std::pair{editorcmd::CurrencyDelete, kTextDelete}}) {
        auto* b = new QPushButton(uiText(text), page);
        b->setObjectName(QString::number(id));
        b->setFont(font);
        b->setAutoDefault(false);
        ControlHelper(b, scale()).place(x, 188, 60, 20);
        // The init-capture copies id, since a C++17 lambda cannot capture a structured binding
        // directly.
        QObject::connect(b, &QPushButton::clicked, page, [this, id = id] { command(id); });
        x += 64;
    }
    return page;
}

QWidget* CurrencyEditPage::buildValuesPage()
{
    auto* page = new QWidget;
    const QFont font = createUiFont(12, 400, 0, false, scale().scaleShift);
    for (int box = 0; box < 2; ++box) {
        auto* group = new QGroupBox(QStringLiteral(" %1 %2").arg(uiText(kTextCurrency)).arg(box + 1), page);
        group->setFont(font);
        ControlHelper(group, scale()).place(4, 6 + box * 72, 228, 66);
        auto* combo = new QComboBox(group);
        combo->setFont(font);
        ControlHelper(combo, scale()).place(6, 18, 216, 20);
        auto* edit = new QLineEdit(group);
        edit->setFont(font);
        ControlHelper(edit, scale()).place(6, 42, 120, 20);
        edit->setMaxLength(int(CurrencyRecord::kRateTextCapacity - 1));
        valueBoxes_[std::size_t(box)] = combo;
        rateEdits_[std::size_t(box)] = edit;
        QObject::connect(combo, &QComboBox::currentIndexChanged, page,
                         [this, box](int position) { chooseValue(box, position); });
    }
    auto* note = new QLabel(uiText(kTextBaseNote), page);
    note->setFont(font);
    note->setWordWrap(true);
    ControlHelper(note, scale()).place(6, 156, 226, 36);
    return page;
}

// Clears what onInitPage set up, so that showTab and importRates, which test their pointers, do
// nothing while the page is not running.
void CurrencyEditPage::onEndRun()
{
    table_ = nullptr;
    tabs_ = nullptr;
    header_ = nullptr;
    rows_ = nullptr;
    rowMenu_ = nullptr;
    valueBoxes_ = {};
    rateEdits_ = {};
}

int CurrencyEditPage::onEscapeCommand() const { return editorcmd::CurrencyCancel; }

void CurrencyEditPage::onCommand(int id)
{
    switch (id) {
    case kDone: finish(true); break;
    case editorcmd::CurrencyCancel: finish(false); break;
    case editorcmd::CurrencyAdd: addCurrency(); break;
    case editorcmd::CurrencyEdit: editCurrency(); break;
    case editorcmd::CurrencyDelete: removeCurrency(); break;
    case editorcmd::CurrencyImportRates: importRates(); break;
    default: Page::onCommand(id); break;
    }
}

void CurrencyEditPage::finish(bool commit)
{
    // A run without a table began no edit, so it ends as unchanged whichever command closed it.
    if (!table_) {
        endPage(editorcmd::Unchanged);
        return;
    }
    if (commit) {
        // When the other tab is showing, tabChanged has already given the texts to the table.
        if (tabs_->currentIndex() == ValuesTab)
            giveRateEdits();
        table_->commitEdit();
    } else {
        table_->cancelEdit();
    }
    endPage(commit ? editorcmd::Changed : editorcmd::Unchanged);
}

Page* CurrencyEditPage::currencyTabView(Page& opened)
{
    auto* page = dynamic_cast<CurrencyEditPage*>(&opened);
    if (!page)
        return nullptr;
    page->showTab(CurrencyTab);
    return page;
}

// Brings up the entry page for a new currency on top of this one. Answers null when the opened
// page is of another type or the entry page does not open.
Page* CurrencyEditPage::entryView(Page& opened)
{
    auto* page = dynamic_cast<CurrencyEditPage*>(currencyTabView(opened));
    if (!page)
        return nullptr;
    page->entryPage_.prepare(uiText(kTextAddTitle), CurrencyEntry{});
    return page->entryPage_.openRun(page->window()) ? &page->entryPage_ : nullptr;
}

void CurrencyEditPage::showTab(Tab tab)
{
    if (tabs_)
        tabs_->setCurrentIndex(tab);
}

std::optional<CurrencyEntry> CurrencyEditPage::runEntry(const QString& title, const CurrencyEntry& start)
{
    if (entryOverride_)
        return entryOverride_(title, start);
    return entryPage_.runEntry(window(), title, start);
}

// Finds a box's position for a record id, settling on a neighbour when the record is hidden. The
// loop relies on visible holding record indices in ascending order: with {0, 2, 5}, record 2 gives
// position 1, hidden record 3 gives 2 (the first index not below it) and record 7 gives 2, the
// last. An unknown id or an empty list gives 0, so the caller must still compare the answer with
// the count.
int CurrencyEditPage::keptPosition(std::uint16_t id) const
{
    const std::vector<int>& visible = table_->visibleList();
    const int index = table_->indexOfId(id);
    if (visible.empty() || index < 0)
        return 0;
    for (std::size_t p = 0; p < visible.size(); ++p)
        if (visible[p] >= index)
            return int(p);
    return int(visible.size()) - 1;
}

// Unlike keptPosition this is exact: with {0, 2, 5}, record 5 gives 2 and hidden record 3 gives
// -1, so giveRateEdit does not write a text to a neighbouring record.
int CurrencyEditPage::shownPosition(int box) const
{
    const int index = table_->indexOfId(shownIds_[std::size_t(box)]);
    const std::vector<int>& visible = table_->visibleList();
    const auto at = std::find(visible.begin(), visible.end(), index);
    return index < 0 || at == visible.end() ? -1 : int(at - visible.begin());
}

void CurrencyEditPage::giveRateEdit(int box)
{
    const int position = shownPosition(box);
    if (position >= 0)
        table_->setRateFromText(position, toU16(rateEdits_[std::size_t(box)]->text()), state_.world().numbers());
}

void CurrencyEditPage::giveRateEdits()
{
    giveRateEdit(0);
    giveRateEdit(1);
}

void CurrencyEditPage::fillValueBoxes()
{
    // Comes first because check marks or the order may have changed on the other tab, and the
    // texts and positions below depend on this list.
    table_->rebuildVisibleList();
    QStringList texts;
    for (const std::u16string& t : table_->listTexts())
        texts << toQString(t);
    for (int box = 0; box < 2; ++box) {
        QComboBox* combo = valueBoxes_[std::size_t(box)];
        // Clearing and filling would otherwise fire currentIndexChanged, and chooseValue would
        // write the edit's old text into the table halfway through.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(texts);
        const int position = keptPosition(shownIds_[std::size_t(box)]);
        combo->setCurrentIndex(position);
        QString rateText;
        // False for an empty list, where position and count are both 0; the edit is then cleared
        // and the old id stays.
        if (position < table_->visibleCount()) {
            const CurrencyRecord& record = table_->records()[std::size_t(table_->visibleList()[std::size_t(position)])];
            // The box may now show a neighbour of the old record, so the id has to follow the text
            // put beside it.
            shownIds_[std::size_t(box)] = record.id;
            rateText = toQString(record.rateText);
        }
        rateEdits_[std::size_t(box)]->setText(rateText);
    }
}

void CurrencyEditPage::chooseValue(int box, int position)
{
    // A combo box without a choice reports -1.
    if (position < 0 || position >= table_->visibleCount())
        return;
    // The edit's text belongs to the record chosen before.
    giveRateEdit(box);
    const CurrencyRecord& record = table_->records()[std::size_t(table_->visibleList()[std::size_t(position)])];
    shownIds_[std::size_t(box)] = record.id;
    rateEdits_[std::size_t(box)]->setText(toQString(record.rateText));
    // Blocked so that setting the index does not run chooseValue a second time.
    const QSignalBlocker quiet(valueBoxes_[std::size_t(box)]);
    valueBoxes_[std::size_t(box)]->setCurrentIndex(position);
}

// Column 0 holds the check marks: a tap marks all records, or unmarks them when all are marked
// already. The other columns are counted from 0 for sorting, so column 2 sorts by 1. sortBy takes
// the selected row and returns the one to select afterwards.
void CurrencyEditPage::headerTapped(int column)
{
    if (column == 0) {
        table_->setAllVisible(!table_->allVisible());
        rows_->update();
        return;
    }
    const int row = table_->sortBy(column - 1, rows_->selected());
    rows_->refresh();
    rows_->select(row);
}

void CurrencyEditPage::toggleVisible(int row)
{
    if (row < 0 || std::size_t(row) >= table_->records().size())
        return;
    table_->setVisible(row, !table_->records()[std::size_t(row)].visible);
    rows_->update();
}

void CurrencyEditPage::addCurrency()
{
    const auto entry = runEntry(uiText(kTextAddTitle), CurrencyEntry{});
    if (!entry)
        return;
    const int row = table_->add(toU16(entry->symbol), toU16(entry->name), entry->rate, toU16(entry->rateText));
    rows_->refresh();
    rows_->select(row);
}

void CurrencyEditPage::editCurrency()
{
    const int row = rows_->selected();
    if (row < 0 || std::size_t(row) >= table_->records().size())
        return;
    const CurrencyRecord& record = table_->records()[std::size_t(row)];
    const auto entry =
        runEntry(uiText(kTextEditTitle), CurrencyEntry{toQString(record.symbol), toQString(record.name), toQString(record.rateText), record.rate});
    if (!entry)
        return;
    // The record can move in the list, so the row returned here is selected rather than the old
    // one.
    const int moved = table_->edit(row, toU16(entry->symbol), toU16(entry->name), entry->rate, toU16(entry->rateText));
    rows_->refresh();
    rows_->select(moved);
}

void CurrencyEditPage::removeCurrency()
{
    const int row = rows_->selected();
    if (row < 0 || std::size_t(row) >= table_->records().size())
        return;
    // The refusal comes before the question, so the user is not asked to confirm a deletion that
    // will not happen.
    if (table_->removeMessage() == CurrencyTable::kMessageListEmpty) {
        ask(uiText(CurrencyTable::kMessageListEmpty), MessageKind::Information);
        return;
    }
    if (!ask(toQString(table_->removeQuestion(row)), MessageKind::Question))
        return;
    table_->remove(row);
    rows_->refresh(); // keeps the row, or the new last row
}

// The file is read before the table is touched, so a failure leaves the table as it was. Imported
// rates join the open edit and are kept or dropped with it by finish.
void CurrencyEditPage::importRates()
{
    if (!table_ || !ratesOpen_.run(window()))
        return;
    const NumberSettings& numbers = state_.world().numbers();
    const RatesFile file = readRatesFile(ratesOpen_.filePath(), numbers.decimalSeparator);
    if (!file.ok()) {
        ask(toQString(ratesFailureText(file, toU16(QDir::toNativeSeparators(ratesOpen_.path())))), MessageKind::Error);
        return;
    }
    // What the rate edits hold is the user's before the file's rates come.
    if (shownTab_ == ValuesTab)
        giveRateEdits();
    const std::vector<std::u16string> unknown = table_->unknownSymbols(file.rates);
    // With no unknown symbols the question is skipped and add stays false.
    const bool add = !unknown.empty() && ask(toQString(ratesAddQuestion(unknown)), MessageKind::Question);
    const RatesApplied applied = table_->applyRates(file.rates, add, numbers);
    if (shownTab_ == ValuesTab)
        fillValueBoxes();
    else
        rows_->refresh();
    ask(toQString(ratesReport(file, applied)), MessageKind::Information);
}

// Texts of the values tab are saved on leaving it, then the tab coming up is read afresh from the
// table. shownTab_ is needed because the tab widget has already moved on when the signal arrives,
// so its currentIndex no longer tells which tab was left.
void CurrencyEditPage::tabChanged(int tab)
{
    if (tab == shownTab_)
        return;
    if (shownTab_ == ValuesTab)
        giveRateEdits();
    shownTab_ = tab;
    if (tab == ValuesTab)
        fillValueBoxes();
    else
        rows_->refresh();
}

} // namespace tb
