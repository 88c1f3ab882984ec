// The currency-rate reader on arbitrary bytes, with "." and "," as the user's
// decimal separator: what it takes are one to three upper-case letters, each
// once, with positive finite dollar rates (the dollar at 1, the euro first in
// an XML file); a refused file gives nothing; the table takes every rate.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "engine/NumberSettings.h"
#include "modes/CurrencyRatesFile.h"

namespace {

void check(const tb::RatesFile& f)
{
    if (!f.ok()) {
        if (!f.rates.empty())
            std::abort();
        return;
    }
    std::set<std::u16string> seen;
    for (const tb::CurrencyRate& r : f.rates) {
        if (r.symbol.empty() || r.symbol.size() > 3 || !seen.insert(r.symbol).second)
            std::abort();
        for (char16_t c : r.symbol)
            if (c < u'A' || c > u'Z')
                std::abort();
        if (!std::isfinite(r.rate) || !(r.rate > 0) || (r.symbol == u"USD" && r.rate != 1))
            std::abort();
    }
    if (f.format == tb::RatesFormat::ReferenceXml && (f.rates.empty() || f.rates[0].symbol != u"EUR"))
        std::abort();
    if (f.rates.size() > tb::kMaxRateEntries + 1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (char16_t decimal : {u'.', u','}) {
        const tb::RatesFile f = tb::parseRates({data, size}, decimal);
        check(f);
        if (!f.ok())
            continue;
        tb::NumberSettings settings;
        tb::CurrencyTable table;
        table.create();
        const std::size_t unknown = table.unknownSymbols(f.rates).size();
        const tb::RatesApplied applied = table.applyRates(f.rates, true, settings);
        if (applied.added != unknown || applied.notAdded != 0 || applied.updated + applied.added < f.rates.size() ||
            table.unknownSymbols(f.rates).size() != 0 || tb::ratesReport(f, applied).empty())
            std::abort();
    }
    return 0;
}
