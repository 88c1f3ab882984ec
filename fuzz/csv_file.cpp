// The CSV reader on arbitrary bytes, with "." and with "," as the user's
// decimal separator. What it reads, written out and read again, must come
// back bit for bit.
#include "statistics/CsvFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void readBack(const tb::CsvImport& r)
{
    const std::string text = tb::csvText(r.x, r.y);
    const tb::CsvImport again = tb::parseCsv({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    if (again.skippedCount != 0 || again.x.size() != r.x.size() || again.y.size() != r.y.size() ||
        std::memcmp(again.x.data(), r.x.data(), 8 * r.x.size()) != 0 ||
        std::memcmp(again.y.data(), r.y.data(), 8 * r.y.size()) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (char16_t decimal : {u'.', u','}) {
        const tb::CsvImport r = tb::parseCsv({data, size}, decimal);
        if (r.firstSkipped.size() > tb::kReportedSkips || r.firstSkipped.size() > r.skippedCount)
            std::abort();
        readBack(r);
    }
    return 0;
}
