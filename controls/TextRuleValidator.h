#pragma once
// An edit's validator from a rule of the core: a text the rule refuses cannot
// be typed. With `upperCase` every letter is turned to upper case first.
#include <functional>
#include <QValidator>

namespace tb {

class TextRuleValidator : public QValidator {
    Q_OBJECT
public:
    using Rule = std::function<bool(std::u16string_view)>;

    explicit TextRuleValidator(Rule rule, QObject* parent = nullptr, bool upperCase = false);
    State validate(QString& input, int& position) const override;

private:
    Rule rule_;
    bool upperCase_;
};

} // namespace tb
