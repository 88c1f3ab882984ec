#pragma once
// Currency rates from a file a user downloaded: the daily reference-rate XML
// in the "gesmes" envelope (rates against the euro, each
// <Cube currency="USD" rate="1.0823"/>) or a CSV of SYMBOL,RATE rows (units of
// SYMBOL per US dollar, the table's own convention). Either way the rates come
// out against the US dollar, ready for CurrencyTable::applyRates.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileIo.h"
#include "modes/CurrencyTable.h"

namespace tb {

enum class RatesFailure {
    None,
    Unreadable,   // missing, not a regular file, or reading failed (`status` says which)
    TooLarge,     // over kRatesReadLimit
    NotRates,     // neither a well-formed reference-rate XML nor a SYMBOL,RATE CSV
    NoDollarRate, // a euro-based file without a usable USD rate
};

enum class RatesFormat { ReferenceXml, Csv };

struct RatesFile {
    RatesFailure failure = RatesFailure::None;
    ReadStatus status = ReadStatus::Ok;
    RatesFormat format = RatesFormat::Csv;
    std::string date; // the XML's day ("2026-12-17"), when it names one
    // Against the US dollar, each symbol once (the first entry of a symbol
    // stands), in file order; the euro first for the XML.
    std::vector<CurrencyRate> rates;
    // Entries left out: a rate that is not a positive finite number, a symbol
    // that is not one to three letters or digits, a symbol given again, a
    // dollar rate other than 1, or more than kMaxRateEntries symbols.
    std::size_t ignored = 0;
    bool ok() const { return failure == RatesFailure::None; }
};

inline constexpr std::size_t kRatesReadLimit = 4u << 20;
inline constexpr std::size_t kMaxRateEntries = 1000;

// `decimal` is the user's decimal separator, taken in the CSV beside "." as
// the data-set import takes it; the XML always uses ".".
RatesFile parseRates(std::span<const std::uint8_t> bytes, char16_t decimal = u'.');
RatesFile readRatesFile(const std::string& path, char16_t decimal = u'.');

// The messages of an import: why a file was refused ("%1" the file as shown),
// the question before unknown symbols are added, and what was done.
std::u16string ratesFailureText(const RatesFile& file, std::u16string_view shownPath);
std::u16string ratesAddQuestion(std::span<const std::u16string> symbols);
std::u16string ratesReport(const RatesFile& file, const RatesApplied& applied);

} // namespace tb
