/*
 * Builds a 4-bit BMP in memory. Pixels are packed two to a byte in the file's own row order, so
 * setPixel and pixel translate top-left coordinates and fileBytes only has to put headers and
 * palette in front of the buffer. encode runs the whole path in one call: construct, setIndices,
 * fileBytes.
 */
#include "statistics/BitmapExporter.h"

#include "engine/FileIo.h"
#include "engine/ByteStream.h"

#include <algorithm>

namespace tb {

const std::array<std::uint8_t, 64>& BitmapExporter::palette()
{
    // Built once, on the first call. Colours are listed as red, green, blue and stored in reverse
    // with the fourth byte left 0: entry 3, red, becomes 0, 0, 255, 0 at bytes 12 to 15.
    static const std::array<std::uint8_t, 64> entries = [] {
        std::array<std::uint8_t, 64> p{}; // 7 to 15 stay black
        const std::uint8_t rgb[7][3] = {{0, 0, 0},     {255, 255, 255}, {200, 200, 200},
                                        {255, 0, 0},   {0, 0, 255},     {0, 255, 0},
                                        {150, 150, 150}};
        for (std::size_t i = 0; i < 7; ++i) {
            p[4 * i] = rgb[i][2];
            p[4 * i + 1] = rgb[i][1];
            p[4 * i + 2] = rgb[i][0];
        }
        return p;
    }();
    return entries;
}

// Negative sizes become 0. BMP rows must fill whole groups of four bytes: a width of 9 needs 5
// bytes and gets a stride of 8. The buffer starts zeroed, which is palette index 0, black.
BitmapExporter::BitmapExporter(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      stride_(((width_ + 1) / 2 + 3) / 4 * 4),
      pixels_(static_cast<std::size_t>(stride_) * height_)
{
}

void BitmapExporter::setPixel(int x, int y, std::uint8_t index)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // Row 0 of the buffer is the bottom of the picture, so in an image 200 high y = 0 lands in row
    // 199.
    std::uint8_t& byte = pixels_[static_cast<std::size_t>(height_ - 1 - y) * stride_ + x / 2];
    index &= 0x0F;
    // Even x takes the high nibble, odd x the low one; the neighbour sharing the byte must be
    // kept.
    byte = (x % 2 == 0) ? static_cast<std::uint8_t>((byte & 0x0F) | (index << 4))
                        : static_cast<std::uint8_t>((byte & 0xF0) | index);
}

std::uint8_t BitmapExporter::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const std::uint8_t byte = pixels_[static_cast<std::size_t>(height_ - 1 - y) * stride_ + x / 2];
    return (x % 2 == 0) ? byte >> 4 : byte & 0x0F;
}

void BitmapExporter::fill(std::uint8_t index)
{
    index &= 0x0F;
    const auto pair = static_cast<std::uint8_t>(index << 4 | index);
    for (int row = 0; row < height_; ++row) {
        auto* p = pixels_.data() + static_cast<std::size_t>(row) * stride_;
        std::fill(p, p + width_ / 2, pair);
        // With an odd width the last byte holds one pixel, and its low nibble is padding.
        if (width_ % 2)
            p[width_ / 2] = static_cast<std::uint8_t>(index << 4);
    }
}

void BitmapExporter::setIndices(std::span<const std::uint8_t> indices)
{
    // A width of 0 makes the total 0, so the loop never divides by it.
    const std::size_t total = std::min(indices.size(), static_cast<std::size_t>(width_) * height_);
    for (std::size_t i = 0; i < total; ++i)
        setPixel(static_cast<int>(i % width_), static_cast<int>(i / width_), indices[i]);
}

std::vector<std::uint8_t> BitmapExporter::fileBytes() const
{
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes + pixels_.size());
    ByteWriter w(out);
    w.u8('B');
    w.u8('M');
    w.u32(static_cast<std::uint32_t>(kHeaderBytes + pixels_.size()));
    w.u16(0);
    w.u16(0);
    // Pixel data starts after 14 + 40 + 64 bytes.
    w.u32(kHeaderBytes);
    w.u32(40);
    w.i32(width_);
    w.i32(height_); // positive: bottom-up
    w.u16(1);
    w.u16(4);
    w.u32(0); // no compression
    // The format allows 0 here for uncompressed images.
    w.u32(0); // image size field
    w.i32(96);
    w.i32(96);
    // 0 colours used means the full 16 of a 4-bit image.
    w.u32(0);
    w.u32(0);
    w.bytes(palette());
    w.bytes(pixels_);
    return out;
}

bool BitmapExporter::writeFile(const std::string& path) const
{
    return writeFileAtomically(path, fileBytes());
}

std::vector<std::uint8_t> BitmapExporter::encode(int width, int height,
                                                 std::span<const std::uint8_t> indices)
{
    BitmapExporter image(width, height);
    image.setIndices(indices);
    return image.fileBytes();
}

} // namespace tb
