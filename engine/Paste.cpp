/*
 * Trims pasted text, parses it and hands the value to the engines; when any check fails, the
 * functions return false before a value is set.
 */
#include "engine/Paste.h"

#include "engine/EngineSet.h"
#include "engine/NumberParser.h"
#include "engine/NumberSettings.h"

namespace tb {

namespace {

// Terminals and spreadsheets copy a number with a line break or padding around it.
std::u16string_view trimmed(std::u16string_view text)
{
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; };
    // The empty test comes first because front() needs a character; an all-blank text ends up
    // empty.
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool pasteText(EngineSet& engines, const NumberSettings& settings, std::u16string_view text)
{
    text = trimmed(text);
    NumberParser parser(settings);
    // The current base decides what is accepted: "-12" is read in decimal but refused in
    // hexadecimal, which takes no sign.
    if (text.empty() || !parser.parse(text, settings.base))
        return false;
    engines.setCurrentValue(parser.parsedValue());
    return true;
}

bool pasteIntoField(EngineSet& engines, const NumberSettings& settings, int index,
                    std::u16string_view text)
{
    text = trimmed(text);
    NumberParser parser(settings);
    // Fields take decimal text whatever the current base.
    if (text.empty() || !parser.parseDecimal(text) || !engines.field(index))
        return false;
    engines.setFieldValue(index, parser.parsedValue());
    return true;
}

} // namespace tb
