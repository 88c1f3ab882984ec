/*
 * Encodes small PNG pictures with libpng and assembles skin bytes around a header. The header's
 * space is reserved first, so each offset that an append returns counts from the start of the skin
 * and can go straight into a header field. Finishing a skin writes the header over that space, so
 * its fields must be set before then. Errors in the encoder come back as an empty vector.
 */
#pragma once
// Small skins made in memory: PNG streams of any kind and a header with tables at
// chosen offsets.
#include <csetjmp>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <png.h>

#include "engine/ByteStream.h"
#include "skin/format/SkinReader.h"

namespace tbtest {

struct PngSpec {
    int width = 1, height = 1;
    int colourType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
};

// A PNG whose pixel (x, y) is rgb(x, y) (0x00RRGGBB); other kinds get some bytes.
inline std::vector<std::uint8_t> makePng(const PngSpec& spec, const std::function<std::uint32_t(int, int)>& rgb)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, png_size_t n) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), d, d + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.depth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A palette picture needs this chunk ahead of its pixels. The pixel bytes stay 0, so every
    // pixel of such a picture is entry 0, black.
    png_color palette[2] = {{0, 0, 0}, {255, 255, 255}};
    if (spec.colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette, 2);
    png_write_info(png, info);
    const int channels = spec.colourType == PNG_COLOR_TYPE_RGB ? 3 : spec.colourType == PNG_COLOR_TYPE_RGBA ? 4 : 1;
    // The division rounds down, so the extra byte covers a partly filled last one. A row of 3 RGB
    // pixels at depth 8 gets 9 + 1 = 10 bytes.
    const std::size_t rowBytes = std::size_t(spec.width) * channels * spec.depth / 8 + 1;
    std::vector<std::vector<std::uint8_t>> rows(std::size_t(spec.height), std::vector<std::uint8_t>(rowBytes, 0));
    // Only 8-bit RGB calls rgb, so callers may pass an empty function for the other kinds.
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width && spec.colourType == PNG_COLOR_TYPE_RGB && spec.depth == 8; ++x) {
            const std::uint32_t c = rgb(x, y);
            rows[std::size_t(y)][std::size_t(3 * x)] = std::uint8_t(c >> 16);
            rows[std::size_t(y)][std::size_t(3 * x + 1)] = std::uint8_t(c >> 8);
            rows[std::size_t(y)][std::size_t(3 * x + 2)] = std::uint8_t(c);
        }
    std::vector<png_bytep> ptrs;
    for (auto& r : rows)
        ptrs.push_back(r.data());
    // Takes whole rows even for an interlaced picture, as libpng splits them into the Adam7 passes
    // itself.
    png_write_image(png, ptrs.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

inline std::vector<std::uint8_t> solidPng(int w, int h, std::uint32_t rgb = 0x102030)
{
    return makePng({w, h}, [rgb](int, int) { return rgb; });
}

// A skin under construction: the header first, then whatever is appended.
struct SkinBytes {
    tb::SkinHeader header;
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(tb::skinfmt::kHeaderSize, 0);

    SkinBytes()
    {
        header.formatLevelA = 2;
        header.formatLevelB = 2;
    }
    std::uint32_t append(std::span<const std::uint8_t> b)
    {
        const auto at = std::uint32_t(bytes.size());
        bytes.insert(bytes.end(), b.begin(), b.end());
        return at;
    }
    // Without values this writes nothing and returns the current end, which marks where a table is
    // about to start.
    template <class... V> std::uint32_t appendU16(V... values)
    {
        const auto at = std::uint32_t(bytes.size());
        tb::ByteWriter w(bytes);
        (w.u16(std::uint16_t(values)), ...);
        return at;
    }
    // Sets totalSize to the size (unless told otherwise) and writes the header.
    std::vector<std::uint8_t> finish(std::int64_t totalSize = -1)
    {
        // A given size may differ from the real one, which is how tests make a header that
        // disagrees with its file.
        header.totalSize = totalSize < 0 ? std::uint32_t(bytes.size()) : std::uint32_t(totalSize);
        const auto h = header.serialise();
        std::copy(h.begin(), h.end(), bytes.begin());
        return bytes;
    }
};

} // namespace tbtest
