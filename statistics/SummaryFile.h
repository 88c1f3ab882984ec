#pragma once
// The summary text file: a UTF-16LE byte-order mark, then the text as UTF-16LE
// (CR LF lines as the summary builds them), no terminator.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

std::vector<std::uint8_t> summaryFileBytes(std::u16string_view text);
// False when the file could not be written (the caller stays silent).
bool saveSummaryFile(const std::string& path, std::u16string_view text);

} // namespace tb
