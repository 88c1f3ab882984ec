#pragma once
// The entry page of the currency editor ("增加汇率" / "编辑汇率"): symbol (at most
// 3 characters, upper case), name (at most 30) and rate (at most 15: digits and
// one decimal separator that is not first). Done checks the three in order; on
// the first failure it shows the error and keeps the page, the offending edit
// focused.
#include <optional>

#include "gui/pages/Page.h"

class QLineEdit;

namespace tb {

struct NumberSettings;

struct CurrencyEntry {
    QString symbol, name, rateText;
    double rate = 0;
};

class CurrencyEntryPage : public Page {
public:
    CurrencyEntryPage(const NumberSettings& settings, const DisplayScale& scale);

    // One run over `owner` with a title and the edits' starting texts: the
    // entry, or nothing when it was cancelled.
    std::optional<CurrencyEntry> runEntry(QWidget* owner, const QString& title, const CurrencyEntry& start);
    // Sets up a run (runModal or openRun follows).
    void prepare(const QString& title, const CurrencyEntry& start);

    QLineEdit* symbolEdit() const { return symbol_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* rateEdit() const { return rate_; }
    const CurrencyEntry& entry() const { return entry_; }

protected:
    void onInitPage() override;
    void onCommand(int id) override;
    void onEndRun() override;
    int onEscapeCommand() const override;

private:
    void tryAccept();

    const NumberSettings& settings_;
    CurrencyEntry entry_;
    QLineEdit* symbol_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* rate_ = nullptr;
};

} // namespace tb
