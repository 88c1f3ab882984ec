// "units_set.dat" on arbitrary bytes over the built-in unit table: indices out
// of range fall back, and whatever was taken saves to bytes that read back alike.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "modes/UnitDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const tb::UnitDatabase builtIn = [] {
        tb::UnitDatabase db;
        db.create();
        return db;
    }();
    tb::UnitDatabase db = builtIn;
    if (!db.applyStateBytes(std::span<const std::uint8_t>(data, size)))
        return 0;
    const auto saved = db.stateBytes();
    tb::UnitDatabase again = builtIn;
    if (!again.applyStateBytes(saved) || again.stateBytes() != saved)
        std::abort();
    (void)db.fromAndTo();
    return 0;
}
