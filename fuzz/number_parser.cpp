// The number parser and the paste command on arbitrary texts (UTF-16LE from
// the bytes) in every base: nothing may crash, and a parsed decimal is a number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/core/AppState.h"
#include "engine/Mode.h"
#include "engine/NumberParser.h"

namespace {

struct FixedRandom final : tb::RandomSource {
    std::uint32_t next32() override { return 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.push_back(char16_t(data[i] | (data[i + 1] << 8)));

    for (auto [decimal, group] : {std::pair{u'.', u','}, std::pair{u',', u' '}, std::pair{u'\'', u'.'}}) {
        tb::NumberParser parser(decimal, group);
        for (int base = 0; base < 4; ++base)
            if (parser.parse(text, base) && base == 0 && std::isnan(parser.parsedValue()))
                std::abort();
    }

    static tb::NullWarningSink sink;
    static FixedRandom random;
    static tb::AppState state(std::string(), sink, random);
    static bool entered = [] {
        state.enterMode(tb::Mode::Engineering);
        return true;
    }();
    (void)entered;
    // Across the bases and word sizes of the Engineering mode.
    state.settings().engineeringRadix = size % 4;
    state.settings().wordSize = (size / 4) % 3;
    state.world().reloadSettings();
    state.world().paste(text);
    return 0;
}
