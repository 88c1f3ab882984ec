#pragma once
// Data sets as CSV: the reader of the files spreadsheets write (RFC 4180
// quoting, CRLF or LF, a UTF-8 BOM, a header row, comma, semicolon or tab
// found by looking) and the writer whose numbers read back bit for bit.
#include "engine/FileIo.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tb {

enum class CsvSkip { NotANumber, NotFinite, TooManyFields };

struct CsvSkippedLine {
    std::size_t line; // 1-based, the line the row starts on
    CsvSkip reason;
};

struct CsvImport {
    ReadStatus status = ReadStatus::Ok; // of the file; the lists are empty unless Ok
    std::vector<double> x, y;
    bool header = false;
    std::size_t skippedCount = 0;
    std::vector<CsvSkippedLine> firstSkipped; // at most kReportedSkips of them
    bool ok() const { return status == ReadStatus::Ok; }
};

inline constexpr std::size_t kCsvReadLimit = 64u << 20;
inline constexpr std::size_t kReportedSkips = 5;

// `decimal` is the user's decimal separator: taken beside "." when it is an
// ASCII character other than the field separator.
CsvImport parseCsv(std::span<const std::uint8_t> bytes, char16_t decimal = u'.');
CsvImport readCsvFile(const std::string& path, char16_t decimal = u'.');

// What an import that was read did, for its message: the counts, then the
// skipped lines with the first few line numbers and their reasons.
std::u16string csvImportReport(const CsvImport& import);

// Header "X,Y", CRLF rows, an empty field where the shorter list has ended.
std::string csvText(std::span<const double> xs, std::span<const double> ys);
bool writeCsvFile(const std::string& path, std::span<const double> xs, std::span<const double> ys);

} // namespace tb
