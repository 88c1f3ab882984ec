/*
 * Runs a modal form of three text edits and hands back what was typed once it passes the check.
 * The title and starting texts go in through prepare, and onInitPage builds the edits from entry_
 * when the run opens. On success tryAccept overwrites entry_, which runEntry reads after runModal
 * returns. The edit pointers are cleared at the end of a run, so results have to come from entry_,
 * not from the edits.
 */
#include "gui/pages/CurrencyEntryPage.h"

#include <QLabel>
#include <QLineEdit>

#include "controls/TextRuleValidator.h"
#include "gui/pages/EditorCommands.h"
#include "modes/CurrencyTable.h"

namespace tb {

namespace {
constexpr int kTextSymbol = 40101, kTextName = 46207, kTextRate = 40099, kTextCancel = 46205;
} // namespace

CurrencyEntryPage::CurrencyEntryPage(const NumberSettings& settings, const DisplayScale& scale)
    : Page(scale, QString()), settings_(settings)
{
}

void CurrencyEntryPage::prepare(const QString& title, const CurrencyEntry& start)
{
    setTitle(title);
    entry_ = start;
}

std::optional<CurrencyEntry> CurrencyEntryPage::runEntry(QWidget* owner, const QString& title, const CurrencyEntry& start)
{
    prepare(title, start);
    // After a cancelled run entry_ still holds the starting texts, so the answer has to be tested
    // before entry_ is handed out.
    if (runModal(owner) != editorcmd::Changed)
        return std::nullopt;
    return entry_;
}

void CurrencyEntryPage::onInitPage()
{
    QWidget* w = window();
    w->setObjectName(QStringLiteral("CURRENCY_ENTRY_DLG"));
    const QFont font = createUiFont(12, 400, 0, false, scale().scaleShift);
    symbol_ = new QLineEdit(w);
    name_ = new QLineEdit(w);
    rate_ = new QLineEdit(w);
    int y = 34;
    // Rows are 44 base pixels apart: labels at y = 34, 78 and 122, their edits 16 lower. The loop
    // leaves y at 166, which puts the cancel button at 170.
    for (auto [edit, textId, width] : {std::tuple{symbol_, kTextSymbol, 60}, std::tuple{name_, kTextName, 224},
                                       std::tuple{rate_, kTextRate, 140}}) {
        auto* label = new QLabel(uiText(textId), w);
        label->setFont(font);
        label->setBuddy(edit); // the edit's name for screen readers
        ControlHelper(label, scale()).place(8, y, 224, 14);
        edit->setFont(font);
        ControlHelper(edit, scale()).place(8, y + 16, width, 20);
        QObject::connect(edit, &QLineEdit::returnPressed, w, [this] { tryAccept(); });
        y += 44;
    }
    symbol_->setMaxLength(int(CurrencyTable::kEntrySymbolLimit));
    symbol_->setValidator(new TextRuleValidator({}, symbol_, true));
    name_->setMaxLength(int(CurrencyTable::kEntryNameLimit));
    rate_->setMaxLength(int(CurrencyTable::kEntryRateLimit));
    // Copied into the lambda by value, so the separator stays the same for the whole run.
    const char16_t separator = settings_.decimalSeparator;
    rate_->setValidator(new TextRuleValidator(
        [separator](std::u16string_view t) { return CurrencyTable::rateTextAllowed(t, separator); }, rate_));
    symbol_->setText(entry_.symbol);
    name_->setText(entry_.name);
    rate_->setText(entry_.rateText);
    addButton(editorcmd::CurrencyEntryCancel, uiText(kTextCancel), {8, y + 4, 60, 20}, font);
    symbol_->setFocus();
}

void CurrencyEntryPage::onEndRun() { symbol_ = name_ = rate_ = nullptr; }

int CurrencyEntryPage::onEscapeCommand() const { return editorcmd::CurrencyEntryCancel; }

void CurrencyEntryPage::onCommand(int id)
{
    // Done is caught here instead of going to Page::onCommand, so the page closes with Changed
    // through the check alone.
    if (id == kDone)
        tryAccept();
    else if (id == editorcmd::CurrencyEntryCancel)
        endPage(editorcmd::Unchanged);
    else
        Page::onCommand(id);
}

void CurrencyEntryPage::tryAccept()
{
    const auto check = CurrencyTable::checkEntry(symbol_->text().toStdU16String(), name_->text().toStdU16String(),
                                                 rate_->text().toStdU16String(), settings_);
    // message is 0 when the entry passed; otherwise it is the text id of the error, and field
    // tells which edit to return to: 0 symbol, 1 name, else rate.
    if (check.message != 0) {
        ask(uiText(check.message), MessageKind::Error);
        QLineEdit* field = check.field == 0 ? symbol_ : check.field == 1 ? name_ : rate_;
        field->setFocus();
        field->selectAll();
        return;
    }
    // Filled before endPage, since runEntry copies entry_ as soon as the run is over.
    entry_ = {symbol_->text(), name_->text(), rate_->text(), check.rate};
    endPage(editorcmd::Changed);
}

} // namespace tb
