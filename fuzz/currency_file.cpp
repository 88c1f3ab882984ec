// "currency.dat" on arbitrary bytes: a file cut short keeps its whole records,
// and a table that was taken saves to a file that reads back to the same table.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "modes/CurrencyTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tb::CurrencyTable table;
    if (!table.applyFileBytes(std::span<const std::uint8_t>(data, size)))
        return 0;
    (void)table.listLines();
    const auto saved = table.fileBytes();
    tb::CurrencyTable again;
    if (!again.applyFileBytes(saved) || again.fileBytes() != saved)
        std::abort();
    return 0;
}
