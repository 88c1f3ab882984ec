#pragma once
// A 24-bit bottom-up device-independent bitmap: rows stored last row first, each
// row blue-green-red and padded to a multiple of 4 bytes, as the skin images are
// kept after decoding.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tb {

struct DibImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits; // stride() * height bytes

    // Bytes per stored row: 3 * width rounded up to a multiple of 4.
    static std::size_t strideFor(int width) { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3}; }
    std::size_t stride() const { return strideFor(width); }
    bool isNull() const { return width <= 0 || height <= 0; }

    // Row y counted from the top of the picture.
    const std::uint8_t* row(int y) const { return bits.data() + static_cast<std::size_t>(height - 1 - y) * stride(); }
    std::uint8_t* row(int y) { return bits.data() + static_cast<std::size_t>(height - 1 - y) * stride(); }

    // The pixel at (x, y) from the top-left as 0x00BBGGRR; 0 outside the picture.
    std::uint32_t pixel(int x, int y) const;

    // A picture of the given size, black.
    static DibImage blank(int width, int height);
    // A copy of twice the width and height, every pixel repeated (no smoothing).
    DibImage doubled() const;
};

} // namespace tb
