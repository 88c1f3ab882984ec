// The ".tbf" reader on arbitrary bytes: whole loads and a record inside a
// stream. Nothing may read past the bytes, and the record written back must
// load to the same lists.
#include "statistics/StatDataSet.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tb::NumberSettings settings;
    tb::SharedTexts texts;
    tb::NullWarningSink sink;
    tb::StatDataSet set(settings, texts, sink);
    set.loadBytes({data, size});
    (void)set.summaryText();
    for (tb::KeyCode k = 97; k <= 129; ++k)
        set.filterKey(k, 1.5);

    // Saved and loaded again, the lists come back bit for bit.
    tb::StatDataSet again(settings, texts, sink);
    again.loadBytes(set.recordBytes());
    if (again.nX() != set.nX() || again.nY() != set.nY() ||
        std::memcmp(again.xValues().data(), set.xValues().data(), 8 * set.nX()) != 0 ||
        std::memcmp(again.yValues().data(), set.yValues().data(), 8 * set.nY()) != 0)
        std::abort();

    // The record inside a stream, at every offset of the first few bytes.
    for (std::size_t at = 0; at < size && at < 4; ++at) {
        tb::ByteReader r({data, size}, at);
        set.loadState(r);
        if (r.position() > size)
            std::abort();
    }
    return 0;
}
