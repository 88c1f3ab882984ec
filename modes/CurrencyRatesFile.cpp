/*
 * Turns the bytes of an exchange-rate file into a list of rates per dollar and builds the message
 * texts that go with it. The first visible character decides between an XML reader, whose euro
 * rates are converted afterwards, and a CSV reader, whose rates are taken as dollar rates already.
 * Both pass their entries through one collector that filters them and counts the rejected ones.
 * Failures travel inside the returned result instead of being thrown, and the caller turns them
 * into text in a separate step.
 */
#include "modes/CurrencyRatesFile.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/CsvFields.h"
#include "engine/TextPattern.h"
#include "resources/Utf8.h"

namespace tb {

namespace {

constexpr int kTextUnreadable = 42015, kTextTooLarge = 42016, kTextNotRates = 42017, kTextNoDollarRate = 42018,
              kTextAskAdd = 42019, kTextReport = 42020, kTextDate = 42021;

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One to three letters, upper-cased; empty when the text is not a symbol.
std::u16string symbolOf(std::string_view text)
{
    text = csvTrimmed(text);
    if (text.empty() || text.size() > CurrencyRecord::kSymbolLength)
        return {};
    std::u16string symbol;
    for (char c : text) {
        if (!isAsciiLetter(c))
            return {};
        symbol += static_cast<char16_t>(c >= 'a' ? c - 'a' + 'A' : c);
    }
    return symbol;
}

// The entries of a file as they are read: the first of each symbol with a
// positive finite rate is kept, every other one is counted.
class RateCollector {
public:
    // The collector writes straight into the caller's result, which must outlive it.
    explicit RateCollector(RatesFile& out) : out_(out) {}

    // A symbol that later entries may not give again (the base of the file).
    void reserve(const std::u16string& symbol) { seen_.insert(symbol); }
    // An empty symbol text is a valid way for a caller to have an entry counted as ignored.
    void take(std::string_view symbolText, const NumberField& rate)
    {
        // Rejected entries count as well, so a caller can tell a file without entries from one
        // whose entries were all refused.
        ++entries_;
        const std::u16string symbol = symbolOf(symbolText);
        const bool usable = rate.kind == NumberFieldKind::Number && rate.value > 0;
        // The insertion stands last because it has a side effect: a symbol is marked as seen only
        // when its entry passes the other tests. After an unusable GBP rate of 0, a later GBP rate
        // of 0.8 is still accepted.
        if (symbol.empty() || !usable || out_.rates.size() >= kMaxRateEntries || !seen_.insert(symbol).second) {
            ++out_.ignored;
            return;
        }
        out_.rates.push_back({symbol, rate.value});
    }
    std::size_t entries() const { return entries_; }

private:
    RatesFile& out_;
    std::set<std::u16string> seen_;
    std::size_t entries_ = 0;
};

// The tags of an XML text of the flat kind the reference-rate files have:
// start, end and empty-element tags with their attributes. Declarations,
// comments, processing instructions and CDATA are passed over; the text
// between tags is not looked at.
class XmlTags {
public:
    enum class Kind { Start, End, Empty };
    struct Attribute {
        std::string_view name, value;
    };
    // Names and values are views into the parsed text, which must outlive the tag. Values are raw,
    // with character references left undecoded.
    struct Tag {
        Kind kind = Kind::Start;
        std::string_view name;
        std::vector<Attribute> attributes;
        std::string_view attribute(std::string_view name) const
        {
            for (const Attribute& a : attributes)
                if (a.name == name)
                    return a.value;
            return {};
        }
        // Tells a missing attribute from an empty one, which attribute() returns alike.
        bool has(std::string_view name) const
        {
            for (const Attribute& a : attributes)
                if (a.name == name)
                    return true;
            return false;
        }
    };

    explicit XmlTags(std::string_view text) : text_(text) {}

    // The next tag; false at the end of the text, or at a malformed tag (failed()).
    bool next(Tag& tag)
    {
        while (!failed_) {
            const std::size_t open = text_.find('<', pos_);
            if (open == std::string_view::npos)
                return false;
            // The position now lies just behind the '<', which is where both skipPast() and
            // readTag() expect it.
            pos_ = open + 1;
            const std::string_view rest = text_.substr(pos_);
            // The plain '!' case must come after the comment and CDATA cases, as they start with
            // '!' too and may contain a '>' before their real end.
            const char* end = rest.starts_with('?')          ? "?>"
                              : rest.starts_with("!--")       ? "-->"
                              : rest.starts_with("![CDATA[") ? "]]>"
                              : rest.starts_with('!')         ? ">"
                                                              : nullptr;
            if (end) {
                skipPast(end);
                continue;
            }
            // A failure is permanent: the loop condition makes each later call return false, so
            // the caller checks failed() once, after its loop.
            failed_ = !readTag(tag);
            return !failed_;
        }
        return false;
    }
    bool failed() const { return failed_; }

private:
    void skipPast(std::string_view end)
    {
        const std::size_t at = text_.find(end, pos_);
        // A construct that is never closed makes the whole text malformed, which ends the loop in
        // next().
        failed_ = at == std::string_view::npos;
        pos_ = failed_ ? text_.size() : at + end.size();
    }
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isNameChar(char c)
    {
        // A name is whatever runs up to a delimiter. Colons belong to it, so a prefix stays in
        // place until localName() removes it.
        return !isSpace(c) && c != '/' && c != '>' && c != '<' && c != '=' && c != '"' && c != '\'';
    }
    bool skipSpace()
    {
        const std::size_t from = pos_;
        while (pos_ < text_.size() && isSpace(text_[pos_]))
            ++pos_;
        return pos_ > from;
    }
    bool consume(char c)
    {
        // Nothing is consumed on a mismatch, so callers can try one character after another.
        if (pos_ >= text_.size() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    bool readName(std::string_view& name)
    {
        const std::size_t from = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_]))
            ++pos_;
        name = text_.substr(from, pos_ - from);
        return !name.empty();
    }
    bool readValue(std::string_view& value)
    {
        if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\''))
            return false;
        // The closing quote must be the same character as the opening one, so the other kind may
        // appear inside the value.
        const std::size_t end = text_.find(text_[pos_], pos_ + 1);
        if (end == std::string_view::npos)
            return false;
        value = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        // A '<' within a value is malformed XML, and often the sign of a missing closing quote.
        return value.find('<') == std::string_view::npos;
    }
    bool readTag(Tag& tag)
    {
        // The caller reuses one Tag for the whole text, so the attributes of the previous tag have
        // to go.
        tag.attributes.clear();
        tag.kind = consume('/') ? Kind::End : Kind::Start;
        if (!readName(tag.name))
            return false;
        if (tag.kind == Kind::End) {
            skipSpace();
            return consume('>');
        }
        for (;;) {
            const bool spaced = skipSpace();
            if (consume('>'))
                return true;
            if (consume('/')) {
                tag.kind = Kind::Empty;
                return consume('>');
            }
            Attribute a;
            // Space is required before an attribute but not before the end of the tag: <a b="1"/>
            // is accepted, <a b="1"c="2"> is not.
            if (!spaced || !readName(a.name))
                return false;
            skipSpace();
            if (!consume('='))
                return false;
            skipSpace();
            if (!readValue(a.value))
                return false;
            tag.attributes.push_back(a);
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Drops a namespace prefix, so "x:Cube" and "Cube" are treated alike.
std::string_view localName(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// A day as the file names it, kept only when it is short printable text.
std::string dayText(std::string_view text)
{
    if (text.empty() || text.size() > 32)
        return {};
    for (char c : text)
        if (c < ' ' || c > '~')
            return {};
    return std::string(text);
}

// The rates of the first day of the file (the newest, in the files that hold
// several): the euro rates as the file gives them, collected as they are.
// False when the text is not a well-formed XML document.
bool collectXmlRates(std::string_view text, RatesFile& out, RateCollector& collector)
{
    XmlTags tags(text);
    XmlTags::Tag tag;
    // The names of the elements still open, innermost last. An end tag must match the last one,
    // and the list must be empty at the end of the text.
    std::vector<std::string_view> open;
    bool rootSeen = false, dayDone = false;
    while (tags.next(tag)) {
        if (tag.kind == XmlTags::Kind::End) {
            if (open.empty() || open.back() != tag.name)
                return false;
            open.pop_back();
            continue;
        }
        if (open.empty() && rootSeen)
            return false; // a second root
        rootSeen = true;
        // An empty-element tag has no end tag to remove it again, so it is not put on the list.
        if (tag.kind == XmlTags::Kind::Start)
            open.push_back(tag.name);
        if (localName(tag.name) != "Cube")
            continue;
        if (tag.has("time")) {
            // A new day ends the collecting only when entries have been seen. A dated element
            // without entries is passed over and the next one's date replaces its date; once the
            // first day has entries, its date stays.
            dayDone = dayDone || collector.entries() > 0;
            if (!dayDone)
                out.date = dayText(tag.attribute("time"));
        }
        if (tag.has("currency") && !dayDone)
            collector.take(tag.attribute("currency"), readNumberField(std::string(tag.attribute("rate"))));
    }
    // The loop ends in the same way for the end of the text and for a malformed tag, so both are
    // told apart here. A text cut off in the middle leaves elements open and is refused.
    return !tags.failed() && rootSeen && open.empty();
}

// Euro rates to dollar rates: the euro itself first, the dollar 1.
void toDollarBase(RatesFile& out)
{
    const auto usd = std::find_if(out.rates.begin(), out.rates.end(),
                                  [](const CurrencyRate& r) { return r.symbol == u"USD"; });
    // The dollar is also missing when its entry was refused by the collector. Without it there is
    // no way to convert, so the euro rates are dropped rather than returned on the wrong base.
    if (usd == out.rates.end()) {
        out.failure = RatesFailure::NoDollarRate;
        out.rates.clear();
        return;
    }
    const double dollarsPerEuro = usd->rate;
    // With 1.25 dollars and 0.8 pounds to the euro, the list becomes EUR 0.8, USD 1 and GBP 0.64.
    std::vector<CurrencyRate> rates{{u"EUR", 1 / dollarsPerEuro}};
    for (const CurrencyRate& r : out.rates) {
        const double rate = r.symbol == u"USD" ? 1.0 : r.rate / dollarsPerEuro;
        // The division can overflow to infinity or underflow to zero even for usable inputs, so
        // the result is tested again.
        if (std::isfinite(rate) && rate > 0)
            rates.push_back({r.symbol, rate});
        else
            ++out.ignored;
    }
    out.rates = std::move(rates);
}

RatesFile parseXml(std::string_view text)
{
    RatesFile out;
    out.format = RatesFormat::ReferenceXml;
    RateCollector collector(out);
    collector.reserve(u"EUR");
    // Well-formed XML without a single currency entry is no rates file. The result is replaced as
    // a whole, so that no date or partial list remains beside the failure.
    if (!collectXmlRates(text, out, collector) || collector.entries() == 0) {
        out = RatesFile{};
        out.failure = RatesFailure::NotRates;
        return out;
    }
    toDollarBase(out);
    return out;
}

RatesFile parseCsvRates(std::string_view text, char16_t decimal)
{
    RatesFile out;
    out.format = RatesFormat::Csv;
    RateCollector collector(out);
    const char separator = detectCsvSeparator(text);
    // The separator has to be known first, because the choice of decimal character depends on it.
    const char userDecimal = csvDecimal(decimal, separator);
    CsvRecords records(text, separator);
    std::vector<std::string> fields;
    std::size_t line = 0;
    bool first = true, shaped = false;
    while (records.next(fields, line)) {
        if (csvBlank(fields))
            continue;
        const NumberField rate =
            fields.size() > 1 ? readNumberField(fields[1], userDecimal) : NumberField{NumberFieldKind::Empty};
        // A header names the columns: its rate field is no number.
        if (std::exchange(first, false) && rate.kind == NumberFieldKind::NotANumber)
            continue;
        // Trailing separators are harmless: "GBP;0.8;;" passes, while text in a third field marks
        // the line as something else.
        bool extra = false;
        for (std::size_t i = 2; i < fields.size(); ++i)
            extra = extra || !csvTrimmed(fields[i]).empty();
        const std::u16string symbol = symbolOf(fields[0]);
        // One line with a symbol and a number is enough to recognise the file. A number that is
        // not finite counts for this purpose, although the collector refuses it, so a recognised
        // file can still give an empty list.
        shaped = shaped || (!symbol.empty() && !extra &&
                            (rate.kind == NumberFieldKind::Number || rate.kind == NumberFieldKind::NotFinite));
        // The table's base is the dollar: a file that gives it another rate is wrong there.
        const bool dollarOff = symbol == u"USD" && !(rate.kind == NumberFieldKind::Number && rate.value == 1);
        // Passing an empty symbol makes the collector refuse the line, which keeps the counting of
        // ignored entries in one place.
        collector.take(extra || dollarOff ? std::string_view() : std::string_view(fields[0]), rate);
    }
    if (!shaped) {
        out = RatesFile{};
        out.failure = RatesFailure::NotRates;
    }
    return out;
}

} // namespace

RatesFile parseRates(std::span<const std::uint8_t> bytes, char16_t decimal)
{
    // The byte order mark has to go before the look at the first character, or an XML file
    // starting with one would be taken for CSV. Blank text also goes to the CSV reader.
    const std::string_view text = withoutUtf8Bom({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string_view::npos && text[start] == '<')
        return parseXml(text);
    return parseCsvRates(text, decimal);
}

RatesFile readRatesFile(const std::string& path, char16_t decimal)
{
    const FileRead file = readWholeFile(path, kRatesReadLimit);
    if (file.ok())
        return parseRates(file.bytes, decimal);
    RatesFile out;
    out.status = file.status;
    // Excess size has a message of its own; the other read failures share one.
    out.failure = file.status == ReadStatus::TooLarge ? RatesFailure::TooLarge : RatesFailure::Unreadable;
    return out;
}

std::u16string ratesFailureText(const RatesFile& file, std::u16string_view shownPath)
{
    const std::u16string path(shownPath);
    switch (file.failure) {
    case RatesFailure::None: return {};
    case RatesFailure::Unreadable: return filledIn(kTextUnreadable, {path});
    case RatesFailure::TooLarge: return filledIn(kTextTooLarge, {path});
    case RatesFailure::NotRates: return filledIn(kTextNotRates, {path});
    case RatesFailure::NoDollarRate: return filledIn(kTextNoDollarRate, {path});
    }
    return {};
}

std::u16string ratesAddQuestion(std::span<const std::u16string> symbols)
{
    std::u16string list;
    for (const std::u16string& s : symbols) {
        if (!list.empty())
            list += u", ";
        list += s;
    }
    // For CHF and NOK the question is filled with the count 2 and the list "CHF, NOK".
    return filledIn(kTextAskAdd, {countText(symbols.size()), list});
}

std::u16string ratesReport(const RatesFile& file, const RatesApplied& applied)
{
    // The third count joins the entries refused while reading and those not added when the rates
    // were applied.
    std::u16string text = filledIn(kTextReport, {countText(applied.updated), countText(applied.added),
                                                 countText(file.ignored + applied.notAdded)});
    // The date comes from XML files alone, and stays empty when dayText() refused it; the report
    // then has no date line.
    if (!file.date.empty())
        text += u"\n" + filledIn(kTextDate, {res::fromUtf8(file.date)});
    return text;
}

} // namespace tb
