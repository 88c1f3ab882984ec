/*
 * Lets the user edit the calculator's settings, mode list and skin choice on working copies.
 * onInitPage() takes the copies, builds the tabs and fills the controls; readControls() carries
 * the controls back into the copies. onCommand() routes the buttons, and confirm() checks the
 * copies, writes the mode list to the state and ends the page, after which after() passes the
 * other values to the context. Removing a skin runs beside this: it is started here, its outcome
 * arrives as an application message, and Done and Cancel are ignored until then. The control
 * pointers hold only from onInitPage() to onEndRun().
 */
#include "gui/pages/SettingsPage.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "app/core/AppState.h"
#include "app/core/Preferences.h"
#include "controls/CheckListBox.h"
#include "controls/ControlsAccessible.h"
#include "gui/pages/Commands.h"
#include "gui/pages/LinkControl.h"
#include "gui/pages/PageContext.h"
#include "gui/pages/PageMenuBar.h"
#include "gui/pages/PageShelf.h"
#include "gui/pages/SkinRowsView.h"
#include "platform/ProgramMessages.h"
#include "platform/QtText.h"

namespace tb {

namespace {

using namespace settingscmd;

constexpr int kTextTitle = 40077, kTextTabGeneral = 40093, kTextTabDisplay = 41907, kTextTabModes = 40154,
              kTextTabSkin = 40196, kTextCancel = 46205, kTextStartup = 41600, kTextStartupMode = 41601,
              kTextDisplayMode = 41602, kTextPrecision = 41603, kTextLogic = 41604, kTextKeyClick = 41605,
              kTextRegional = 41606, kTextDecimal = 41607, kTextGroup = 41608, kTextColour = 41609,
              kTextDefaults = 41610, kTextRemoveFailed = 41611, kTextStar = 41612, kTextGrouping = 23005,
              kTextRpn = 23008, kTextLastUsed = 40092, kTextSeparatorsEqual = 40059, kTextNoMode = 40171,
              kTextIncompatible = 40197, kTextAskRemove = 40107, kTextIncompatibleNote = 40203,
              kTextMoreInfo = 40178;

// Control positions are the dialog's; a tab's page starts below the title strip.
constexpr int kTabTop = 25;

std::vector<QString> texts(std::initializer_list<int> ids)
{
    std::vector<QString> out;
    for (int id : ids)
        out.push_back(uiText(id));
    return out;
}

// The combo's index is stored unchanged as the start-up mode, so reordering these ids would change
// the meaning of settings already stored.
std::vector<QString> modeNames() { return texts({40086, 40087, 40153, 40088, 40089, 40090, 40091}); }
std::vector<QString> formatNames() { return texts({40113, 40114, 40115, 40116}); }

// Takes the list by value and puts the extra entry at the highest index: after the seven mode
// names "last used" is 7, after the four formats it is 4.
template <class V> V with(V items, const QString& last)
{
    items.push_back(last);
    return items;
}

} // namespace

SettingsPage::SettingsPage(AppState& state, SkinLibrary* skins, const DisplayScale& scale, QString infoAddress,
                           QString infoPage)
    : Page(scale, uiText(kTextTitle)), state_(state), skins_(skins),
      preview_(skins, scale),
      info_(scale, std::move(infoAddress), std::move(infoPage))
{
}

SettingsPage::~SettingsPage() = default;

std::unique_ptr<Page> SettingsPage::make(PageContext& context)
{
    QString address, page;
    // Without preferences both strings stay empty, and the info page then hides its link.
    if (const Preferences* p = context.preferences()) {
        address = QString::fromStdString(p->skinInfoAddress());
        page = QString::fromStdString(p->skinInfoPage());
    }
    return std::make_unique<SettingsPage>(context.state(), context.skinLibrary(), context.scale(), address, page);
}

void SettingsPage::after(PageContext& context, int result)
{
    if (result != Confirmed)
        return;
    // The values can still be read after the run, since onEndRun() clears only control pointers.
    // If the shelf has no such page the cast gives null and nothing is applied.
    if (auto* page = dynamic_cast<SettingsPage*>(context.pageShelf().made(command::SettingsDialog)))
        context.applySettings(page->values());
}

// ---------------------------------------------------------------------------
// Opening

void SettingsPage::onInitPage()
{
    QWidget* w = window();
    w->setObjectName(QStringLiteral("SETTINGS_DLG"));
    // Each run copies the state afresh, so edits left in the copies by a cancelled run do not come
    // back.
    values_ = SettingsValues::from(state_.settings());
    modes_ = state_.modeList();
    decimalPicked_ = false;
    // A skin installed while the program runs is listed.
    if (skins_)
        skins_->rescan();
    // selectedRow_ is an index into rows_, so both are taken after the rescan, from the same
    // listing.
    rows_ = skins_ ? skins_->rows() : std::vector<SkinRow>{};
    selectedRow_ = skins_ ? skins_->currentPosition() : 0;

    tabs_ = new QTabWidget(w);
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setFont(normalFont());
    addControl(tabs_, Tabs, {0, kTabTop, 238, 241});
    tabs_->addTab(buildGeneralTab(), uiText(kTextTabGeneral));
    tabs_->addTab(buildDisplayTab(), uiText(kTextTabDisplay));
    tabs_->addTab(buildModeListTab(), uiText(kTextTabModes));
    tabs_->addTab(buildSkinTab(), uiText(kTextTabSkin));
    // On every tab.
    addButton(Cancel, uiText(kTextCancel), {169, 212, 59, 22}, normalFont())->raise();
    menuBar().addItem(uiText(kTextDefaults), Defaults);

    // Filling reaches into the controls of all four tabs, so it has to wait until every one is
    // built.
    fillControls();
    fillSkinRows();
    tabs_->setCurrentIndex(tab_);
    // Connected last: adding the first tab makes it current and emits currentChanged(0), which
    // would overwrite the remembered tab before it is restored.
    QObject::connect(tabs_, &QTabWidget::currentChanged, w, [this](int t) { tab_ = t; });
}

QComboBox* SettingsPage::addCombo(QWidget* tab, int id, const QRect& base, const std::vector<QString>& items)
{
    auto* c = new QComboBox(tab);
    c->setObjectName(QString::number(id));
    c->setFont(normalFont());
    // As many visible entries as there are items, so the open list shows them without scrolling.
    c->setMaxVisibleItems(int(items.size()));
    for (const QString& s : items)
        c->addItem(s);
    // The height in base is ignored in favour of 20, which is why callers pass 0. A dialog y of 45
    // becomes 45 - 25 = 20 inside the tab.
    ControlHelper(c, scale()).place(base.x(), base.y() - kTabTop, base.width(), 20);
    return c;
}

QCheckBox* SettingsPage::addCheck(QWidget* tab, int id, const QString& text, const QRect& base)
{
    auto* b = new QCheckBox(text, tab);
    b->setObjectName(QString::number(id));
    b->setFont(normalFont());
    // A width of 0 asks for the text's own width. The size hint is in scaled pixels while place()
    // is given base units, so a hint of 200 at scaleShift 1 gives 200 / 2 + 4 = 104.
    const int width = base.width() ? base.width() : b->sizeHint().width() / (1 << scale().scaleShift) + 4;
    ControlHelper(b, scale()).place(base.x(), base.y() - kTabTop, width, base.height() ? base.height() : 20);
    return b;
}

QLabel* SettingsPage::addLabel(QWidget* tab, const QString& text, int x, int y, int width)
{
    auto* l = new QLabel(text, tab);
    l->setFont(normalFont());
    const int w = width ? width : l->sizeHint().width() / (1 << scale().scaleShift) + 2;
    // Labels sit 2 units above the y they are given: 48 becomes 48 - 25 - 2 = 21.
    ControlHelper(l, scale()).place(x, y - kTabTop - 2, w, 18);
    return l;
}

QPushButton* SettingsPage::addTabButton(QWidget* tab, int id, int y)
{
    auto* b = new QPushButton(uiText(id), tab);
    b->setObjectName(QString::number(id));
    b->setFont(normalFont());
    b->setAutoDefault(false);
    ControlHelper(b, scale()).place(160, y - kTabTop, 70, 23);
    // With the tab as context object the connection ends when the tab is destroyed, though the
    // lambda captures the page.
    QObject::connect(b, &QPushButton::clicked, tab, [this, id] { command(id); });
    return b;
}

QWidget* SettingsPage::buildGeneralTab()
{
    auto* tab = new QWidget;
    auto* group = new QGroupBox(uiText(kTextStartup), tab);
    group->setFont(normalFont());
    ControlHelper(group, scale()).place(7, 30 - kTabTop, 223, 71);
    addLabel(tab, uiText(kTextStartupMode), 15, 48);
    addCombo(tab, StartupMode, {125, 45, 98, 0}, with(modeNames(), uiText(kTextLastUsed)));
    addLabel(tab, uiText(kTextDisplayMode), 15, 76);
    addCombo(tab, StartupDisplayMode, {125, 73, 98, 0}, with(formatNames(), uiText(kTextLastUsed)));
    addLabel(tab, uiText(kTextPrecision), 9, 114);
    std::vector<QString> digits;
    // Thirteen entries from 0 to 12, so the index is the precision itself and readControls() can
    // store it without conversion.
    for (int i = 0; i <= 12; ++i)
        digits.push_back(QString::number(i));
    addCombo(tab, Precision, {125, 112, 105, 0}, digits);
    addLabel(tab, uiText(kTextLogic), 9, 141);
    addCombo(tab, LogicChoice, {125, 138, 105, 0}, with(texts({40121, 40122}), uiText(kTextRpn)));
    addCheck(tab, KeyClick, uiText(kTextKeyClick), {9, 172, 131, 20});
    return tab;
}

QWidget* SettingsPage::buildDisplayTab()
{
    auto* tab = new QWidget;
    QCheckBox* regional = addCheck(tab, Regional, uiText(kTextRegional), {9, 28, 0, 0});
    separatorLabels_[0] = addLabel(tab, uiText(kTextDecimal), 24, 57, 100);
    QComboBox* decimal = addCombo(tab, DecimalSeparator, {125, 55, 105, 0}, texts({40082, 40083}));
    separatorLabels_[1] = addLabel(tab, uiText(kTextGroup), 24, 84);
    QComboBox* group = addCombo(tab, GroupSeparator, {125, 82, 105, 0}, texts({40082, 40083, 40084, 40085}));
    QCheckBox* grouping = addCheck(tab, Grouping, uiText(kTextGrouping), {9, 114, 0, 0});
    addLabel(tab, uiText(kTextDisplayMode), 9, 143, 115);
    addCombo(tab, DisplayMode, {125, 141, 105, 0}, formatNames());
    addLabel(tab, uiText(kTextColour), 9, 170, 115);
    addCombo(tab, ColourScheme, {125, 168, 105, 0}, texts({40123, 40124, 40125, 40126}));

    // `clicked` is emitted for the user's clicks but not for setChecked(), so fillControls() has
    // to call updateSeparatorEnabling() itself.
    QObject::connect(regional, &QCheckBox::clicked, tab, [this] { updateSeparatorEnabling(); });
    QObject::connect(grouping, &QCheckBox::clicked, tab, [this] { updateSeparatorEnabling(); });
    // `activated`: only the user's picks, not the filling.
    QObject::connect(decimal, &QComboBox::activated, tab, [this] {
        // Set before separatorPicked(), because readControls() inside it ignores the decimal combo
        // when the stored value is above 1 and this flag is still false.
        decimalPicked_ = true;
        separatorPicked();
    });
    QObject::connect(group, &QComboBox::activated, tab, [this] { separatorPicked(); });
    return tab;
}

QWidget* SettingsPage::buildModeListTab()
{
    auto* tab = new QWidget;
    modeList_ = new CheckListBox(tab, scale(), 147, 170);
    modeList_->setObjectName(QString::number(settingscmd::ModeChecks));
    setAccessibleTextId(modeList_, 40154);
    ControlHelper(modeList_, scale()).place(7, 35 - kTabTop, 147, 170);
    int y = 35;
    for (int id : {MoveUp, MoveDown, MoveToTop, MoveToBottom}) {
        // The buttons stand 27 apart, at y 35, 62, 89 and 116.
        addTabButton(tab, id, y);
        y += 27;
    }
    return tab;
}

QWidget* SettingsPage::buildSkinTab()
{
    auto* tab = new QWidget;
    skinList_ = new SkinRowsView(tab, scale(), 147, 150);
    skinList_->setObjectName(QString::number(SkinList));
    setAccessibleTextId(skinList_, 40196);
    ControlHelper(skinList_, scale()).place(7, 35 - kTabTop, 147, 150);
    // Keeps selectedRow_ and the remove button in step with the list as the user picks rows.
    skinList_->onSelected = [this](int row) { rowChosen(row); };
    remove_ = addTabButton(tab, RemoveSkin, 35);
    addTabButton(tab, PreviewSkin, 62);
    noteStar_ = new QLabel(uiText(kTextStar), tab);
    noteStar_->setFont(normalFont());
    noteStar_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ControlHelper(noteStar_, scale()).place(7, 190 - kTabTop, 7, 25);
    note_ = new QLabel(uiText(kTextIncompatibleNote), tab);
    note_->setFont(normalFont());
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ControlHelper(note_, scale()).place(17, 190 - kTabTop, 130, 25);
    auto* link = new LinkControl(uiText(kTextMoreInfo), scale(), tab);
    link->setObjectName(QString::number(InfoLink));
    ControlHelper(link, scale()).place(7, 220 - kTabTop, 147, 15);
    QObject::connect(link, &LinkControl::clicked, tab, [this] { command(InfoLink); });
    return tab;
}

// ---------------------------------------------------------------------------
// The copy and the controls

QComboBox* SettingsPage::combo(int id) const { return control(id).as<QComboBox>(); }
QCheckBox* SettingsPage::checkBox(int id) const { return control(id).as<QCheckBox>(); }

void SettingsPage::fillControls()
{
    // An index beyond the combo's entries is pulled to the nearest one: a stored 9 in a combo of
    // five selects entry 4, and readControls() then stores 4.
    const auto set = [this](int id, int index) {
        if (QComboBox* c = combo(id))
            c->setCurrentIndex(std::clamp(index, 0, c->count() - 1));
    };
    set(StartupMode, values_.startupMode);
    set(StartupDisplayMode, values_.startupDisplayMode);
    set(Precision, values_.precision);
    set(LogicChoice, toInt(values_.logic));
    // Space or apostrophe (possible through the driver) show as point.
    set(DecimalSeparator, values_.decimalSeparator <= 1 ? values_.decimalSeparator : 0);
    set(GroupSeparator, values_.groupSeparator);
    set(DisplayMode, values_.displayMode);
    set(ColourScheme, values_.colourScheme);
    checkBox(KeyClick)->setChecked(values_.keyClick);
    checkBox(Regional)->setChecked(values_.regional);
    checkBox(Grouping)->setChecked(values_.grouping);
    updateSeparatorEnabling();
    fillModeList();
}

void SettingsPage::fillModeList()
{
    modeList_->clear();
    for (int position = 0; position < ModeList::kModeCount; ++position) {
        const int mode = modes_.modeAt(position);
        // Rows follow the display order, not the mode numbers. The mode number travels as the
        // row's data, so readControls() can still tell the modes apart after rows have been moved.
        modeList_->addItem(toQString(modes_.name(mode)), modes_.shown(mode), mode);
    }
    modeList_->select(0);
}

void SettingsPage::fillSkinRows()
{
    anyIncompatible_ = std::any_of(rows_.begin(), rows_.end(), [](const SkinRow& r) { return !r.compatible; });
    note_->setVisible(anyIncompatible_);
    noteStar_->setVisible(anyIncompatible_);
    // The flags are set in rows_ before setRows(), so the list receives them together with the
    // rows.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i].selected = int(i) == selectedRow_;
    skinList_->setRows(rows_);
    skinList_->select(selectedRow_);
    // Called directly so that the remove button is brought up to date whether or not select()
    // reports the row.
    rowChosen(selectedRow_);
}

void SettingsPage::selectRow(int row)
{
    // Between runs there is no list, and the call is then ignored, as it is for a row outside the
    // list.
    if (!skinList_ || row < 0 || row >= int(rows_.size()))
        return;
    skinList_->select(row);
    rowChosen(row);
}

void SettingsPage::rowChosen(int row)
{
    // A row outside the list leaves the earlier selection standing; the remove button is worked
    // out again either way.
    if (row >= 0 && row < int(rows_.size()))
        selectedRow_ = row;
    // The skin in use cannot be removed, even if its row is marked removable.
    const bool removable = selectedRow_ < int(rows_.size()) && rows_[std::size_t(selectedRow_)].removable &&
                           !rows_[std::size_t(selectedRow_)].current;
    remove_->setEnabled(removable);
}

void SettingsPage::readControls()
{
    // Needs an open run, as the controls are used here without a null check.
    const auto index = [this](int id) { return combo(id)->currentIndex(); };
    values_.startupMode = index(StartupMode);
    values_.startupDisplayMode = index(StartupDisplayMode);
    values_.precision = index(Precision);
    values_.logic = logicFromInt(index(LogicChoice));
    values_.keyClick = checkBox(KeyClick)->isChecked();
    values_.regional = checkBox(Regional)->isChecked();
    // A stored 2 shows as entry 0. Without this test, pressing Done on an untouched dialog would
    // replace the 2 with 0.
    if (decimalPicked_ || values_.decimalSeparator <= 1)
        values_.decimalSeparator = index(DecimalSeparator);
    values_.groupSeparator = index(GroupSeparator);
    values_.grouping = checkBox(Grouping)->isChecked();
    values_.displayMode = index(DisplayMode);
    values_.colourScheme = index(ColourScheme);
    // fillModeList() adds one row per mode, so the loop fills every element. Shown flags go by
    // mode number and do not depend on the order, which is set afterwards in one step.
    std::array<std::int32_t, ModeList::kModeCount> order{};
    for (int position = 0; position < modeList_->count(); ++position) {
        order[std::size_t(position)] = modeList_->data(position);
        modes_.setShown(modeList_->data(position), modeList_->checked(position));
    }
    modes_.setOrder(order);
    // Without a library the skin id copied at opening is kept.
    if (skins_)
        values_.skinId = std::int32_t(skins_->skinIdAt(selectedRow_));
}

void SettingsPage::updateSeparatorEnabling()
{
    // Regional settings disable both separators. Without them the decimal separator can be chosen,
    // while the group separator also needs grouping to be on.
    const bool regional = checkBox(Regional)->isChecked();
    const bool grouping = checkBox(Grouping)->isChecked();
    separatorLabels_[0]->setEnabled(!regional);
    combo(DecimalSeparator)->setEnabled(!regional);
    separatorLabels_[1]->setEnabled(!regional && grouping);
    combo(GroupSeparator)->setEnabled(!regional && grouping);
}

void SettingsPage::separatorPicked()
{
    // separatorsEqual() looks at values_, not at the controls, so the copy is refreshed first.
    // This is only a warning: the equal pick stays in the combo, and confirm() is what refuses it.
    readControls();
    if (values_.separatorsEqual())
        ask(uiText(kTextSeparatorsEqual), MessageKind::Warning);
}

void SettingsPage::setDefaults()
{
    // The skin is not reset: its id is passed through, and fillControls() leaves the skin rows
    // alone. The state itself is untouched until confirm().
    values_ = SettingsValues::defaults(values_.skinId);
    modes_.setDefaults();
    decimalPicked_ = false;
    fillControls();
}

void SettingsPage::showTab(Tab tab)
{
    // Remembered even with no run open; onInitPage() then starts on this tab.
    tab_ = tab;
    if (tabs_)
        tabs_->setCurrentIndex(tab);
}

bool SettingsPage::selectedRowIncompatible() const
{
    return selectedRow_ < int(rows_.size()) && !rows_[std::size_t(selectedRow_)].compatible;
}

void SettingsPage::confirm()
{
    readControls();
    // A failed check brings forward the tab where the choice can be changed, warns and returns
    // with the page still open, so only the first failure is reported per press.
    if (values_.separatorsEqual()) {
        showTab(DisplayTab);
        ask(uiText(kTextSeparatorsEqual), MessageKind::Warning);
        return;
    }
    if (!modes_.anyShown()) {
        showTab(ModeListTab);
        ask(uiText(kTextNoMode), MessageKind::Warning);
        return;
    }
    if (selectedRowIncompatible()) {
        showTab(SkinTab);
        ask(uiText(kTextIncompatible), MessageKind::Warning);
        return;
    }
    // Written only after all the checks, so a refused Done leaves the state as it was. The mode
    // list goes in directly here, whereas values_ waits for after(), which acts on the Confirmed
    // result.
    state_.modeList() = modes_;
    endPage(Confirmed);
}

// ---------------------------------------------------------------------------
// Commands

void SettingsPage::onCommand(int id)
{
    // The dialog stays open while an uninstaller runs: its report comes here.
    if (skins_ && skins_->removalRunning() && (id == kDone || id == Cancel))
        return;
    // Escape is sent as Cancel through onEscapeCommand(), so the test above holds it back during a
    // removal as well.
    switch (id) {
    case kDone: confirm(); break;
    case Cancel: endPage(Cancelled); break;
    case Defaults: setDefaults(); break;
    case MoveUp:
    case MoveDown:
    case MoveToTop:
    case MoveToBottom: moveMode(id); break;
    case RemoveSkin: removeSkin(); break;
    case PreviewSkin: previewSkins(); break;
    case InfoLink: info_.runModal(window()); break;
    default: Page::onCommand(id); break;
    }
}

// Moves the row in the list box only; modes_ learns the new order in readControls(). The default
// branch stands for MoveToBottom, since onCommand() passes just the four move ids.
void SettingsPage::moveMode(int id)
{
    switch (id) {
    case MoveUp: modeList_->moveUp(); break;
    case MoveDown: modeList_->moveDown(); break;
    case MoveToTop: modeList_->moveToTop(); break;
    default: modeList_->moveToBottom(); break;
    }
}

void SettingsPage::removeSkin()
{
    // The button's enabled state carries the verdict of rowChosen(), so a command that arrives
    // without a click on it obeys the same rule.
    if (!skins_ || !remove_->isEnabled() || selectedRow_ >= int(rows_.size()))
        return;
    const QString question = uiText(kTextAskRemove).replace(QStringLiteral("%s"), rows_[std::size_t(selectedRow_)].nameText);
    if (!ask(question, MessageKind::Question))
        return;
    // The outcome is not known yet; it comes later through onAppMessage(). If the call returns
    // false the button stays enabled.
    if (skins_->removeSkin(selectedRow_, window()))
        remove_->setEnabled(false);
}

void SettingsPage::onAppMessage(int message, std::intptr_t wParam, std::intptr_t)
{
    if (message == SkinRemovalMessage)
        removalReported(wParam);
}

void SettingsPage::removalReported(std::intptr_t wParam)
{
    if (!skins_)
        return;
    // The library gets the report before wParam is examined, so it hears of failures too.
    const bool changed = skins_->removalReported(wParam);
    // Success takes both a wParam of 0 and a change seen by the library: 0 with nothing changed is
    // still reported as an error.
    if (wParam != 0 || !changed) {
        ask(uiText(kTextRemoveFailed), MessageKind::Error);
        // Works out the remove button again, as removeSkin() had disabled it.
        rowChosen(selectedRow_);
        return;
    }
    // Row positions shift when a skin goes, so the listing is fetched again before the list is
    // refilled.
    rows_ = skins_->rows();
    selectedRow_ = std::min(selectedRow_, int(rows_.size()) - 1);
    fillSkinRows();
}

void SettingsPage::previewSkins()
{
    if (!skins_ || rows_.empty())
        return;
    // The colour scheme is read from the combo because values_ lags behind the controls until
    // readControls() runs.
    preview_.prepare(selectedRow_, combo(ColourScheme)->currentIndex());
    // Only a preview ended with Selected moves the selection, to the row shown last. The skin id
    // follows when readControls() next runs.
    if (preview_.runModal(window()) == SkinPreviewPage::Selected)
        selectRow(preview_.shown());
}

void SettingsPage::onEndRun()
{
    // selectRow() and showTab() test their pointers for null, so clearing them lets both be called
    // between runs. The tab, the values and the mode list are left alone and outlive the run.
    tabs_ = nullptr;
    modeList_ = nullptr;
    skinList_ = nullptr;
    note_ = noteStar_ = nullptr;
    remove_ = nullptr;
    separatorLabels_ = {};
}

// ---------------------------------------------------------------------------
// Pictures

Page* SettingsPage::showTabOf(Page& opened, Tab tab)
{
    // A page of another type gives null, which the callers pass on as their own result.
    auto* page = dynamic_cast<SettingsPage*>(&opened);
    if (!page)
        return nullptr;
    page->showTab(tab);
    return page;
}

Page* SettingsPage::previewView(Page& opened)
{
    auto* page = dynamic_cast<SettingsPage*>(showTabOf(opened, SkinTab));
    if (!page || !page->skins_)
        return nullptr;
    // Uses the colour scheme from the copy, whereas previewSkins() asks the combo.
    page->preview_.prepare(page->selectedRow_, page->values_.colourScheme);
    return page->preview_.openRun(page->window()) ? &page->preview_ : nullptr;
}

Page* SettingsPage::infoView(Page& opened)
{
    auto* page = dynamic_cast<SettingsPage*>(showTabOf(opened, SkinTab));
    if (!page)
        return nullptr;
    // Unlike the preview, this page needs no skin library.
    return page->info_.openRun(page->window()) ? &page->info_ : nullptr;
}

} // namespace tb
