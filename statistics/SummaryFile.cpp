/*
 * Puts the file's bytes together in memory and hands them to one atomic write: three characters
 * give 2 + 6 = 8 bytes.
 */
#include "statistics/SummaryFile.h"

#include "engine/FileIo.h"
#include "engine/ByteStream.h"

namespace tb {

std::vector<std::uint8_t> summaryFileBytes(std::u16string_view text)
{
    std::vector<std::uint8_t> out;
    out.reserve(2 + 2 * text.size());
    ByteWriter w(out);
    w.u8(0xFF);
    w.u8(0xFE);
    w.utf16(text);
    return out;
}

bool saveSummaryFile(const std::string& path, std::u16string_view text)
{
    return writeFileAtomically(path, summaryFileBytes(text));
}

} // namespace tb
