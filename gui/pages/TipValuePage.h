#pragma once
// The value page of the tip-list editor ("增加项目" / "编辑项目"): one edit of at
// most five characters (whole numbers for persons, one decimal separator for
// tax and tip). Done hands the text to the caller's commit, which checks it and
// changes the list; a refusal shows its message and keeps the page.
#include <functional>

#include "gui/pages/Page.h"
#include "modes/TipMode.h"

class QLineEdit;

namespace tb {

class TipValuePage : public Page {
public:
    using Commit = std::function<TipListMessage(std::u16string_view text)>;

    TipValuePage(const NumberSettings& settings, const DisplayScale& scale);

    // Sets up a run: title, which list (for the edit's rule), the starting
    // text and the commit of Done.
    void prepare(const QString& title, TipLists::Kind kind, const QString& start, Commit commit);
    // One run over `owner`: true when the commit took the value.
    bool runValue(QWidget* owner, const QString& title, TipLists::Kind kind, const QString& start, Commit commit);

    QLineEdit* valueEdit() const { return value_; }

protected:
    void onInitPage() override;
    void onCommand(int id) override;
    void onEndRun() override { value_ = nullptr; }
    int onEscapeCommand() const override;

private:
    void tryAccept();

    const NumberSettings& settings_;
    TipLists::Kind kind_ = TipLists::Persons;
    QString start_;
    Commit commit_;
    QLineEdit* value_ = nullptr;
};

} // namespace tb
