#pragma once
// The plot page's 16-colour off-screen image and its BMP file (4 bits per
// pixel, rows bottom-up). The pixel memory is kept exactly as the file stores
// it, so saving copies it as it stands.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tb {

class BitmapExporter {
public:
    // The palette's colours as the plots use them.
    enum PaletteIndex : std::uint8_t {
        Black = 0, White = 1, LightGrey = 2, Red = 3, Blue = 4, Green = 5, Grey = 6,
    };
    static constexpr std::size_t kHeaderBytes = 118; // file header, info header, palette
    // Blue, green, red, reserved per entry, as in the file.
    static const std::array<std::uint8_t, 64>& palette();

    // width x height pixels (240k x 200k on the plot page), all black.
    BitmapExporter(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }
    std::size_t imageSize() const { return pixels_.size(); }

    // (x, y) counts from the top left, as the plots draw. Out of range: ignored / 0.
    void setPixel(int x, int y, std::uint8_t index);
    std::uint8_t pixel(int x, int y) const;
    void fill(std::uint8_t index);
    // One palette index per pixel, rows top-down (width x height entries; a
    // shorter span fills what it covers). Indices above 15 keep their low nibble.
    void setIndices(std::span<const std::uint8_t> indices);

    // The pixel memory: packed rows, bottom row first, high nibble first.
    std::span<const std::uint8_t> pixelMemory() const { return pixels_; }

    // The whole file: 118 bytes of headers and palette, then the pixel memory.
    std::vector<std::uint8_t> fileBytes() const;
    bool writeFile(const std::string& path) const;

    // The file of one image given as palette indices, rows top-down.
    static std::vector<std::uint8_t> encode(int width, int height,
                                            std::span<const std::uint8_t> indices);

private:
    int width_, height_, stride_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace tb
