/*
 * Cuts delimited text into records and reads single fields as numbers. CsvRecords carries its
 * position and line count from one call of next to the following one, so records come out in text
 * order. The other functions keep no state: the BOM is removed and the separator found before a
 * CsvRecords is built, and csvDecimal needs that same separator to choose the character for
 * readNumberField.
 */
#include "engine/CsvFields.h"

#include <charconv>
#include <cmath>

namespace tb {

bool CsvRecords::next(std::vector<std::string>& fields, std::size_t& line)
{
    // A line break at the very end gives no extra record, while an empty line in between gives one
    // with a single empty field.
    if (pos_ >= text_.size())
        return false;
    fields.assign(1, std::string());
    line = line_;
    bool quoted = false;
    while (pos_ < text_.size()) {
        const char c = text_[pos_++];
        if (quoted) {
            if (c == '"') {
                if (pos_ < text_.size() && text_[pos_] == '"') {
                    fields.back() += '"';
                    ++pos_;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n')
                    ++line_;
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator_) {
            fields.emplace_back();
        } else if (c == '\n') {
            ++line_;
            break;
        } else if (c == '\r') {
            // Skipping the CR leaves the count to the LF, so CRLF advances the line once.
            if (pos_ < text_.size() && text_[pos_] == '\n')
                continue; // the LF ends the record
            ++line_;      // a lone CR ends one too
            break;
        } else {
            fields.back() += c;
        }
    }
    // A quote left open runs to the end of the text, and what was gathered is still returned.
    return true;
}

std::string_view withoutUtf8Bom(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

char detectCsvSeparator(std::string_view text)
{
    int tabs = 0, semicolons = 0, lines = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size() && lines < 20; ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\t')
            ++tabs;
        else if (c == ';')
            ++semicolons;
        else if (c == '\n')
            ++lines;
    }
    // The counts do not compete: a single tab outranks ten semicolons.
    return tabs ? '\t' : semicolons ? ';' : ',';
}

char csvDecimal(char16_t userDecimal, char separator)
{
    const bool usable =
        userDecimal < 0x80 && userDecimal != static_cast<char16_t>(static_cast<unsigned char>(separator));
    return usable ? static_cast<char>(userDecimal) : '.';
}

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
} // namespace

std::string_view csvTrimmed(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool csvBlank(const std::vector<std::string>& fields)
{
    for (const std::string& f : fields)
        if (!csvTrimmed(f).empty())
            return false;
    return true;
}

NumberField readNumberField(std::string field, char decimal)
{
    // With a decimal comma "1,5" and "1.5" both read as 1.5, but "1,234.5" gets two points and is
    // refused below.
    if (decimal != '.')
        for (char& c : field)
            if (c == decimal)
                c = '.';
    std::string_view s = csvTrimmed(field);
    if (s.empty())
        return {NumberFieldKind::Empty};
    // from_chars takes a minus but no plus. "+-5" keeps its plus and so is refused.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-')
        s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (end != s.data() + s.size())
        return {NumberFieldKind::NotANumber};
    if (ec == std::errc::result_out_of_range) {
        // Beyond the doubles: an infinity; below them, the zero it reads as.
        const auto e = s.find_first_of("eE");
        // from_chars reports both extremes with the same error, so the exponent's sign decides:
        // 1e-400 becomes 0, 1e400 is NotFinite.
        const bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
        return tiny ? NumberField{NumberFieldKind::Number, 0.0} : NumberField{NumberFieldKind::NotFinite};
    }
    if (ec != std::errc())
        return {NumberFieldKind::NotANumber};
    // from_chars also accepts the words inf and nan.
    if (!std::isfinite(v))
        return {NumberFieldKind::NotFinite};
    return {NumberFieldKind::Number, v};
}

} // namespace tb
