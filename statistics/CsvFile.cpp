/*
 * Turns CSV bytes into two number lists and back. Reading goes from readCsvFile to parseCsv, which
 * settles the separator and the decimal sign before passing each row that isn't blank to takeRow;
 * rows that can't be used are tallied by skip, and csvImportReport words that tally for the user.
 * Writing goes from writeCsvFile through csvText.
 */
#include "statistics/CsvFile.h"

#include "engine/CsvFields.h"
#include "engine/ShortestText.h"
#include "engine/TextPattern.h"
#include "resources/Resources.h"
#include "resources/Utf8.h"

#include <algorithm>
#include <string_view>

namespace tb {

namespace {

void skip(CsvImport& out, std::size_t line, CsvSkip reason)
{
    // Only the first few lines are kept for the message, while the count covers all of them, so a
    // large bad file doesn't grow the list.
    if (out.firstSkipped.size() < kReportedSkips)
        out.firstSkipped.push_back({line, reason});
    ++out.skippedCount;
}

// What a row adds; a row with any bad field adds nothing.
void takeRow(CsvImport& out, const std::vector<std::string>& fields, std::size_t line, char decimal,
             bool mayBeHeader)
{
    // Empty extra columns are tolerated, as in "1,2,,". This check comes before the header test,
    // so a first row with text in a third column is reported as skipped and not taken as a header.
    // The row must have at least one field.
    for (std::size_t i = 2; i < fields.size(); ++i)
        if (!csvTrimmed(fields[i]).empty())
            return skip(out, line, CsvSkip::TooManyFields);
    const NumberField f[2] = {readNumberField(fields[0], decimal),
                            fields.size() > 1 ? readNumberField(fields[1], decimal) : NumberField{NumberFieldKind::Empty}};
    for (const NumberField& one : f) {
        // One field that is not a number is enough to make the first row a header, even if the
        // other is numeric.
        if (one.kind == NumberFieldKind::NotANumber && mayBeHeader) {
            out.header = true;
            return;
        }
    }
    for (const NumberField& one : f) {
        if (one.kind == NumberFieldKind::NotANumber)
            return skip(out, line, CsvSkip::NotANumber);
        if (one.kind == NumberFieldKind::NotFinite)
            return skip(out, line, CsvSkip::NotFinite);
    }
    // Nothing is added until both fields have passed. An empty field adds nothing to its own list,
    // so x and y can end with different lengths: the rows "1," and "2,5" give two x values and one
    // y.
    if (f[0].kind == NumberFieldKind::Number)
        out.x.push_back(f[0].value);
    if (f[1].kind == NumberFieldKind::Number)
        out.y.push_back(f[1].value);
}

} // namespace

CsvImport parseCsv(std::span<const std::uint8_t> bytes, char16_t decimal)
{
    const std::string_view text =
        withoutUtf8Bom({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    // The separator has to be known first, because the choice of decimal sign depends on it.
    const char separator = detectCsvSeparator(text);
    const char userDecimal = csvDecimal(decimal, separator);

    CsvImport out;
    CsvRecords records(text, separator);
    std::vector<std::string> fields;
    std::size_t line = 0;
    bool first = true;
    while (records.next(fields, line)) {
        if (csvBlank(fields))
            continue;
        takeRow(out, fields, line, userDecimal, first);
        // Cleared only after a row that isn't blank, so blank lines above a header don't use up
        // its chance.
        first = false;
    }
    return out;
}

CsvImport readCsvFile(const std::string& path, char16_t decimal)
{
    FileRead file = readWholeFile(path, kCsvReadLimit);
    if (!file.ok()) {
        // A failed read returns empty lists with the status set, which makes ok() false.
        CsvImport out;
        out.status = file.status;
        return out;
    }
    return parseCsv(file.bytes, decimal);
}

namespace {

constexpr int kTextImported = 42003, kTextSkipped = 42004, kTextNotANumber = 42005, kTextNotFinite = 42006,
              kTextTooManyFields = 42007, kTextLine = 42008;

int reasonText(CsvSkip reason)
{
    switch (reason) {
    case CsvSkip::NotANumber: return kTextNotANumber;
    case CsvSkip::NotFinite: return kTextNotFinite;
    case CsvSkip::TooManyFields: return kTextTooManyFields;
    }
    // Reached only by a value outside the enum.
    return kTextNotANumber;
}

} // namespace

std::u16string csvImportReport(const CsvImport& import)
{
    std::u16string text = filledIn(kTextImported, {countText(import.x.size()), countText(import.y.size())});
    if (import.skippedCount == 0)
        return text;
    std::u16string lines;
    for (const CsvSkippedLine& s : import.firstSkipped) {
        if (!lines.empty())
            lines += u", ";
        lines += filledIn(kTextLine, {countText(s.line), std::u16string(res::text(reasonText(s.reason)))});
    }
    // With 7 skipped rows, five are listed and the dots stand for the other two.
    if (import.skippedCount > import.firstSkipped.size())
        lines += u", ...";
    return text + u"\n" + filledIn(kTextSkipped, {countText(import.skippedCount), lines});
}

std::string csvText(std::span<const double> xs, std::span<const double> ys)
{
    std::string out = "X,Y\r\n";
    // 48 bytes a row is an estimate that saves reallocations, not a limit.
    out.reserve(out.size() + 48 * std::max(xs.size(), ys.size()));
    // Runs to the end of the longer list. The comma is written even when a side has run out, so
    // every row keeps two fields.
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
