#pragma once
// The one CSV tokenizer of the program (RFC 4180 quoting, CRLF, LF or a lone
// CR, a UTF-8 BOM) with the separator found by looking, and the number fields
// that spreadsheets write. The data-set import and the currency-rate import
// read their rows through it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// One record at a time: its fields, unquoted, and the line it starts on.
class CsvRecords {
public:
    CsvRecords(std::string_view text, char separator) : text_(text), separator_(separator) {}

    // False at the end of the text.
    bool next(std::vector<std::string>& fields, std::size_t& line);

private:
    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

// The text without a leading UTF-8 BOM.
std::string_view withoutUtf8Bom(std::string_view text);
// Tab, then semicolon, then comma: whichever the first lines use outside quotes.
char detectCsvSeparator(std::string_view text);
// The decimal character besides ".": the user's when it is an ASCII character
// other than the field separator, else ".".
char csvDecimal(char16_t userDecimal, char separator);

std::string_view csvTrimmed(std::string_view field);
bool csvBlank(const std::vector<std::string>& fields);

enum class NumberFieldKind { Empty, Number, NotANumber, NotFinite };
struct NumberField {
    NumberFieldKind kind;
    double value = 0;
};
// A field (of a CSV row or an attribute) as a number: "." or `decimal`, a
// leading "+", blanks around it; a value beyond the doubles is NotFinite, one
// below them reads as 0.
NumberField readNumberField(std::string field, char decimal = '.');

} // namespace tb
