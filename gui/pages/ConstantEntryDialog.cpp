/*
 * Asks for one constant's name and value in a modal dialog and hands back a checked entry. The
 * validator filters characters as they are typed, while tryAccept judges the whole entry through
 * ConstantLibrary::checkEntry when the user finishes. A failed check leaves the dialog open; a
 * passed one stores the result before closing, and run reads it once exec has returned.
 */
#include "gui/pages/ConstantEntryDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "modes/ConstantLibrary.h"
#include "platform/QtText.h"

namespace tb {

ConstantValueValidator::ConstantValueValidator(QChar decimalSeparator, QObject* parent)
    : QValidator(parent), separator_(decimalSeparator)
{
}

// Answers Invalid or Acceptable but never Intermediate, because QLineEdit sends returnPressed only
// for acceptable input: an empty text or "1e" must still reach tryAccept to be checked. Minus
// signs are neither counted nor tied to a place, so "1-2" is left to that check. With '.' as the
// separator "-.5" passes, ".5" fails at i == 0 and "1.2.3" fails when the count reaches 2.
QValidator::State ConstantValueValidator::validate(QString& input, int&) const
{
    int separators = 0, exponents = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c.isDigit() && c.unicode() < 128)
            continue;
        if (c == QLatin1Char('-'))
            continue;
        if (c == separator_) {
            if (i == 0 || ++separators > 1)
                return Invalid;
            continue;
        }
        if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
            if (i == 0 || ++exponents > 1)
                return Invalid;
            continue;
        }
        return Invalid;
    }
    return Acceptable;
}

ConstantEntryDialog::ConstantEntryDialog(QWidget* parent, const DisplayScale& scale, const NumberSettings& settings,
                                         const QString& title, const ConstantEntry& start)
    : FullScreenDialog(parent, title, scale), settings_(settings), start_(start), result_(start),
      name_(new QLineEdit(start.name, this)), value_(new QLineEdit(this)),
      cancel_(new QPushButton(uiText(46205), this)), messages_(messageBoxesOver(this))
{
    const QFont font = createUiFont(12, 400, 0, false, scale.scaleShift);
    auto label = [&](int id, int y, QLineEdit* edit) {
        auto* l = new QLabel(uiText(id), this);
        l->setFont(font);
        l->setGeometry(px(8), px(y), px(224), px(14));
        l->setBuddy(edit); // the edit's name for screen readers
    };
    label(46207, 34, name_);
    name_->setGeometry(px(8), px(50), px(224), px(20));
    name_->setFont(font);
    name_->setMaxLength(int(ConstantLibrary::kEntryNameLimit));
    label(40063, 78, value_);
    value_->setGeometry(px(8), px(94), px(140), px(20));
    value_->setFont(font);
    value_->setMaxLength(int(ConstantLibrary::kEntryValueLimit));
    value_->setValidator(new ConstantValueValidator(QChar(settings.decimalSeparator), value_));
    value_->setText(start.valueText);
    cancel_->setGeometry(px(8), px(124), px(60), px(20));
    cancel_->setFont(font);
    // Without this QDialog could treat the button as its default and press it on Enter, cancelling
    // the entry.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in either edit is Done.
    connect(name_, &QLineEdit::returnPressed, this, &ConstantEntryDialog::tryAccept);
    connect(value_, &QLineEdit::returnPressed, this, &ConstantEntryDialog::tryAccept);
    name_->setFocus();
}

std::optional<ConstantEntry> ConstantEntryDialog::run(QWidget* parent, const DisplayScale& scale,
                                                      const NumberSettings& settings, const QString& title,
                                                      const ConstantEntry& start, MessageFunction messages)
{
    ConstantEntryDialog dialog(parent, scale, settings, title, start);
    // An empty function keeps the message boxes set by the constructor.
    if (messages)
        dialog.setMessageFunction(std::move(messages));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.entry();
}

bool ConstantEntryDialog::tryAccept()
{
    const QString name = name_->text(), valueText = value_->text();
    // The start values go along so that the check can tell an untouched entry from a changed one.
    const auto check = ConstantLibrary::checkEntry(toU16(name), toU16(valueText), toU16(start_.name),
                                                   toU16(start_.valueText), start_.value, settings_);
    if (check.message != 0) {
        messages_(uiText(check.message), MessageKind::Error);
        // Field 0 is the name; any other number leads to the value edit.
        QLineEdit* field = check.field == 0 ? name_ : value_;
        field->setFocus();
        field->selectAll();
        return false;
    }
    result_ = {name, valueText, check.value, check.changed};
    accept();
    return true;
}

} // namespace tb
