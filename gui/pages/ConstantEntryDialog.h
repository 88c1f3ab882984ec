#pragma once
// The entry dialog of one constant: a name (at most 45 characters) and a value
// text (at most 20 characters of digits, '-', one decimal separator and one
// 'E' or 'e', neither of those first). Done checks the entry: an empty name,
// an empty value or a changed value text that does not parse keeps the dialog
// open with a message and the offending field focused.
//
// Entry point: ConstantEntryDialog::run(parent, scale, settings, title, start)
// answers the accepted entry, or nothing when cancelled.
#include <optional>
#include <QValidator>

#include "controls/DialogMessages.h"
#include "gui/pages/FullScreenDialog.h"
#include "engine/NumberSettings.h"

class QLineEdit;
class QPushButton;

namespace tb {

struct ConstantEntry {
    QString name;
    QString valueText;
    double value = 0;
    bool changed = false; // the name or the value text differs from the start
};

// Keeps the value edit to the characters a number can have.
class ConstantValueValidator : public QValidator {
public:
    ConstantValueValidator(QChar decimalSeparator, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    QChar separator_;
};

class ConstantEntryDialog : public FullScreenDialog {
    Q_OBJECT
public:
    ConstantEntryDialog(QWidget* parent, const DisplayScale& scale, const NumberSettings& settings,
                        const QString& title, const ConstantEntry& start);

    static std::optional<ConstantEntry> run(QWidget* parent, const DisplayScale& scale,
                                            const NumberSettings& settings, const QString& title,
                                            const ConstantEntry& start, MessageFunction messages = {});

    void setMessageFunction(MessageFunction messages) { messages_ = std::move(messages); }
    // Done: checks, and accepts when the entry is sound.
    bool tryAccept();
    const ConstantEntry& entry() const { return result_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* valueEdit() const { return value_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void onDone() override { tryAccept(); }

private:
    const NumberSettings& settings_;
    ConstantEntry start_, result_;
    QLineEdit* name_;
    QLineEdit* value_;
    QPushButton* cancel_;
    MessageFunction messages_;
};

} // namespace tb
