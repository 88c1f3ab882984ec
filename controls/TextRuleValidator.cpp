/*
 * Judges a text Acceptable or Invalid, never Intermediate, so a rule must also accept the partial
 * texts met while typing; a missing rule accepts everything.
 */
#include "controls/TextRuleValidator.h"

namespace tb {

TextRuleValidator::TextRuleValidator(Rule rule, QObject* parent, bool upperCase)
    : QValidator(parent), rule_(std::move(rule)), upperCase_(upperCase)
{
}

QValidator::State TextRuleValidator::validate(QString& input, int&) const
{
    if (upperCase_)
        input = input.toUpper();
    if (!rule_)
        return Acceptable;
    const std::u16string text = input.toStdU16String();
    return rule_(text) ? Acceptable : Invalid;
}

} // namespace tb
