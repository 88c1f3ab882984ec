#include "engine/Paste.h"

#include "engine/EngineSet.h"
#include "engine/NumberParser.h"
#include "engine/NumberSettings.h"

namespace tb {

bool pasteText(EngineSet& engines, const NumberSettings& settings, std::u16string_view text)
{
    NumberParser parser(settings);
    if (text.empty() || !parser.parse(text, settings.base))
        return false;
    engines.setCurrentValue(parser.parsedValue());
    return true;
}

bool pasteIntoField(EngineSet& engines, const NumberSettings& settings, int index,
                    std::u16string_view text)
{
    NumberParser parser(settings);
    if (text.empty() || !parser.parseDecimal(text) || !engines.field(index))
        return false;
    engines.setFieldValue(index, parser.parsedValue());
    return true;
}

} // namespace tb
