/*
 * Takes one value as text and lets a callback decide whether it is accepted. prepare() stores the
 * title, kind, starting text and commit; opening the run builds the edit from them, and Done or
 * Enter sends the text to the commit. The run ends as Changed on acceptance, while a refusal
 * leaves it open for another try.
 */
#include "gui/pages/TipValuePage.h"

#include <QLabel>
#include <QLineEdit>

#include "controls/TextRuleValidator.h"
#include "engine/NumberSettings.h"
#include "gui/pages/EditorCommands.h"

namespace tb {

namespace {
constexpr int kTextValue = 40063, kTextCancel = 46205;
} // namespace

TipValuePage::TipValuePage(const NumberSettings& settings, const DisplayScale& scale)
    : Page(scale, QString()), settings_(settings)
{
}

void TipValuePage::prepare(const QString& title, TipLists::Kind kind, const QString& start, Commit commit)
{
    setTitle(title);
    kind_ = kind;
    start_ = start;
    commit_ = std::move(commit);
}

bool TipValuePage::runValue(QWidget* owner, const QString& title, TipLists::Kind kind, const QString& start,
                            Commit commit)
{
    // Must come before runModal, because onInitPage reads kind_ and start_ when the run opens.
    prepare(title, kind, start, std::move(commit));
    return runModal(owner) == editorcmd::Changed;
}

void TipValuePage::onInitPage()
{
    QWidget* w = window();
    w->setObjectName(QStringLiteral("TIP_VALUE_DLG"));
    const QFont font = createUiFont(12, 400, 0, false, scale().scaleShift);
    auto* label = new QLabel(uiText(kTextValue), w);
    label->setFont(font);
    ControlHelper(label, scale()).place(8, 34, 224, 14);
    value_ = new QLineEdit(w);
    label->setBuddy(value_); // the edit's name for screen readers
    value_->setFont(font);
    ControlHelper(value_, scale()).place(8, 50, 80, 20);
    value_->setMaxLength(tipdialog::kMaxEditLength);
    const TipLists::Kind kind = kind_;
    const char16_t separator = settings_.decimalSeparator;
    // The rule captures copies of the kind and separator, so a later prepare() doesn't alter a
    // validator in use. value_ is the validator's parent and deletes it.
    value_->setValidator(new TextRuleValidator(
        [kind, separator](std::u16string_view t) { return tipdialog::editTextAllowed(kind, t, separator); }, value_));
    value_->setText(start_);
    QObject::connect(value_, &QLineEdit::returnPressed, w, [this] { tryAccept(); });
    addButton(editorcmd::TipValueCancel, uiText(kTextCancel), {8, 80, 60, 20}, font);
    value_->setFocus();
}

int TipValuePage::onEscapeCommand() const { return editorcmd::TipValueCancel; }

void TipValuePage::onCommand(int id)
{
    if (id == kDone)
        tryAccept();
    else if (id == editorcmd::TipValueCancel)
        endPage(editorcmd::Unchanged);
    else
        Page::onCommand(id);
}

void TipValuePage::tryAccept()
{
    const TipListMessage result = commit_ ? commit_(value_->text().toStdU16String()) : TipListMessage{};
    if (!result.accepted()) {
        ask(uiText(result.messageId), result.kind);
        // Focus and a full selection let the next keystroke replace the refused text.
        value_->setFocus();
        value_->selectAll();
        return;
    }
    endPage(editorcmd::Changed);
}

} // namespace tb
