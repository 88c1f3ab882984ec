/*
 * Reads pixels from, allocates and doubles 24-bit pictures, with row() and stride() hiding the
 * bottom-up, padded storage.
 */
#include "skin/format/DibImage.h"

#include <cstring>

namespace tb {

std::uint32_t DibImage::pixel(int x, int y) const
{
    // The size test makes a picture with too few bytes give 0 instead of reading past its end.
    if (x < 0 || y < 0 || x >= width || y >= height || bits.size() < stride() * static_cast<std::size_t>(height))
        return 0;
    const std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * 3;
    return static_cast<std::uint32_t>(p[2]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[0]) << 16;
}

DibImage DibImage::blank(int w, int h)
{
    DibImage d;
    if (w <= 0 || h <= 0)
        return d;
    d.width = w;
    d.height = h;
    d.bits.assign(d.stride() * static_cast<std::size_t>(h), 0);
    return d;
}

DibImage DibImage::doubled() const
{
    if (isNull())
        return {};
    DibImage d = blank(width * 2, height * 2);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = row(y);
        std::uint8_t* to = d.row(2 * y);
        for (std::size_t x = 0; x < std::size_t(width); ++x) {
            std::memcpy(to + 6 * x, from + 3 * x, 3);
            std::memcpy(to + 6 * x + 3, from + 3 * x, 3);
        }
        // Copies the finished row whole, padding included, so each source row is expanded once:
        // row 3 fills rows 6 and 7.
        std::memcpy(d.row(2 * y + 1), to, d.stride());
    }
    return d;
}

} // namespace tb
