// The unit table reader on arbitrary bytes (a damaged built-in table): offsets
// and counts may point anywhere, and nothing may be read outside the bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "modes/UnitDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tb::UnitDatabase db;
    db.create(std::span<const std::uint8_t>(data, size));
    for (std::size_t c = 0; c < db.categoryCount(); ++c) {
        const tb::UnitCategory& cat = db.categories()[c];
        if (cat.factors.size() != cat.units.size())
            std::abort();
        (void)db.unitLines(int(c));
        if (!cat.units.empty())
            (void)db.factor(int(c), 0, int(cat.units.size() - 1));
    }
    (void)db.categoryLines();
    (void)db.categoryListTexts();
    // The state of what was read writes and reads back to itself.
    const auto state = db.stateBytes();
    if (!db.categories().empty() && (!db.applyStateBytes(state) || db.stateBytes() != state))
        std::abort();
    return 0;
}
