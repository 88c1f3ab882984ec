// The skin reader on arbitrary bytes: it must never read outside them, whatever
// the offsets, counts and PNG streams say.
#include <cstddef>
#include <cstdint>
#include <span>

#include "skin/format/SkinReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    (void)tb::SkinReader::read(bytes, 0, false);
    (void)tb::SkinReader::read(bytes, size & 1, true);
    (void)tb::SkinReader::decodePngImage(bytes, 0);
    return 0;
}
