#include "statistics/CsvFile.h"

#include "engine/ShortestText.h"
#include "resources/Resources.h"
#include "resources/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace tb {

namespace {

// One record of the file: its fields, unquoted, and the line it starts on.
class CsvRecords {
public:
    CsvRecords(std::string_view text, char separator) : text_(text), separator_(separator) {}

    // False at the end of the text.
    bool next(std::vector<std::string>& fields, std::size_t& line)
    {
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
                if (pos_ < text_.size() && text_[pos_] == '\n')
                    continue; // the LF ends the record
                ++line_;      // a lone CR ends one too
                break;
            } else {
                fields.back() += c;
            }
        }
        return true;
    }

private:
    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

// Tab, then semicolon, then comma: whichever the first lines use outside quotes.
char detectSeparator(std::string_view text)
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
    return tabs ? '\t' : semicolons ? ';' : ',';
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

enum class FieldKind { Empty, Number, NotANumber, NotFinite };

struct Field {
    FieldKind kind;
    double value = 0;
};

Field readField(std::string field, char decimal)
{
    if (decimal != '.')
        for (char& c : field)
            if (c == decimal)
                c = '.';
    std::string_view s = trimmed(field);
    if (s.empty())
        return {FieldKind::Empty};
    if (s.size() > 1 && s.front() == '+' && s[1] != '-')
        s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (end != s.data() + s.size())
        return {FieldKind::NotANumber};
    if (ec == std::errc::result_out_of_range) {
        // Beyond the doubles: an infinity; below them, the zero it reads as.
        const auto e = s.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
        return tiny ? Field{FieldKind::Number, 0.0} : Field{FieldKind::NotFinite};
    }
    if (ec != std::errc())
        return {FieldKind::NotANumber};
    if (!std::isfinite(v))
        return {FieldKind::NotFinite};
    return {FieldKind::Number, v};
}

bool isBlank(const std::vector<std::string>& fields)
{
    for (const std::string& f : fields)
        if (!trimmed(f).empty())
            return false;
    return true;
}

void skip(CsvImport& out, std::size_t line, CsvSkip reason)
{
    if (out.firstSkipped.size() < kReportedSkips)
        out.firstSkipped.push_back({line, reason});
    ++out.skippedCount;
}

// What a row adds; a row with any bad field adds nothing.
void takeRow(CsvImport& out, const std::vector<std::string>& fields, std::size_t line, char decimal,
             bool mayBeHeader)
{
    for (std::size_t i = 2; i < fields.size(); ++i)
        if (!trimmed(fields[i]).empty())
            return skip(out, line, CsvSkip::TooManyFields);
    Field f[2] = {readField(fields[0], decimal),
                  fields.size() > 1 ? readField(fields[1], decimal) : Field{FieldKind::Empty}};
    for (const Field& one : f) {
        if (one.kind == FieldKind::NotANumber && mayBeHeader) {
            out.header = true;
            return;
        }
    }
    for (const Field& one : f) {
        if (one.kind == FieldKind::NotANumber)
            return skip(out, line, CsvSkip::NotANumber);
        if (one.kind == FieldKind::NotFinite)
            return skip(out, line, CsvSkip::NotFinite);
    }
    if (f[0].kind == FieldKind::Number)
        out.x.push_back(f[0].value);
    if (f[1].kind == FieldKind::Number)
        out.y.push_back(f[1].value);
}

} // namespace

CsvImport parseCsv(std::span<const std::uint8_t> bytes, char16_t decimal)
{
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const char separator = detectSeparator(text);
    const bool asciiDecimal = decimal < 0x80 && decimal != static_cast<char16_t>(static_cast<unsigned char>(separator));
    const char userDecimal = asciiDecimal ? static_cast<char>(decimal) : '.';

    CsvImport out;
    CsvRecords records(text, separator);
    std::vector<std::string> fields;
    std::size_t line = 0;
    bool first = true;
    while (records.next(fields, line)) {
        if (isBlank(fields))
            continue;
        takeRow(out, fields, line, userDecimal, first);
        first = false;
    }
    return out;
}

CsvImport readCsvFile(const std::string& path, char16_t decimal)
{
    FileRead file = readWholeFile(path, kCsvReadLimit);
    if (!file.ok()) {
        CsvImport out;
        out.status = file.status;
        return out;
    }
    return parseCsv(file.bytes, decimal);
}

namespace {

constexpr int kTextImported = 42003, kTextSkipped = 42004, kTextNotANumber = 42005, kTextNotFinite = 42006,
              kTextTooManyFields = 42007, kTextLine = 42008;

// The pattern with %1, %2, ... replaced by the arguments.
std::u16string filledIn(int id, std::initializer_list<std::u16string> args)
{
    const std::u16string_view pattern = res::text(id);
    std::u16string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t n = i + 1 < pattern.size() ? static_cast<std::size_t>(pattern[i + 1] - u'1') : args.size();
        if (pattern[i] == u'%' && n < args.size()) {
            out += args.begin()[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::u16string number(std::size_t n) { return res::fromUtf8(std::to_string(n)); }

int reasonText(CsvSkip reason)
{
    switch (reason) {
    case CsvSkip::NotANumber: return kTextNotANumber;
    case CsvSkip::NotFinite: return kTextNotFinite;
    case CsvSkip::TooManyFields: return kTextTooManyFields;
    }
    return kTextNotANumber;
}

} // namespace

std::u16string csvImportReport(const CsvImport& import)
{
    std::u16string text = filledIn(kTextImported, {number(import.x.size()), number(import.y.size())});
    if (import.skippedCount == 0)
        return text;
    std::u16string lines;
    for (const CsvSkippedLine& s : import.firstSkipped) {
        if (!lines.empty())
            lines += u", ";
        lines += filledIn(kTextLine, {number(s.line), std::u16string(res::text(reasonText(s.reason)))});
    }
    if (import.skippedCount > import.firstSkipped.size())
        lines += u", ...";
    return text + u"\n" + filledIn(kTextSkipped, {number(import.skippedCount), lines});
}

std::string csvText(std::span<const double> xs, std::span<const double> ys)
{
    std::string out = "X,Y\r\n";
    out.reserve(out.size() + 48 * std::max(xs.size(), ys.size()));
    for (std::size_t i = 0; i < xs.size() || i < ys.size(); ++i) {
        if (i < xs.size())
            out += shortestText(xs[i]);
        out += ',';
        if (i < ys.size())
            out += shortestText(ys[i]);
        out += "\r\n";
    }
    return out;
}

bool writeCsvFile(const std::string& path, std::span<const double> xs, std::span<const double> ys)
{
    const std::string text = csvText(xs, ys);
    return writeFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace tb
