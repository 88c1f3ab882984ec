/*
 * Turns QImages into PNG data in memory and writes byte buffers to disk. Each public encoder first
 * converts its image to a known 32-bit layout, then repacks it row by row into the samples its PNG
 * kind needs. The shared encode step drives libpng, whose output is collected in a vector instead
 * of a stream. A failed encoding comes back as an empty vector.
 */
#include "tools/assets/PngOut.h"

#include <csetjmp>
#include <cstdio>

#include <QFile>
#include <png.h>

namespace tbgen {

namespace {

// libpng calls this for each chunk it produces; the I/O pointer is the vector that encode
// registered.
void appendBytes(png_structp png, png_bytep data, png_size_t n)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Memory needs no flushing, but a null callback would make libpng fall back to its stdio flush.
void flushNothing(png_structp) {}

std::vector<std::uint8_t> encode(int w, int h, int colourType, int depth, const std::vector<std::vector<std::uint8_t>>& rows)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> ptrs;
    // These pointers refer into rows, which must therefore stay unchanged until writing ends. The
    // cast only satisfies libpng's signature.
    for (const auto& r : rows)
        ptrs.push_back(const_cast<png_bytep>(r.data()));
    // libpng reports an error by jumping back here, so this has to come before the write calls
    // below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "png encoding failed\n");
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, ptrs.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

std::vector<std::uint8_t> encodeRgb(const QImage& image)
{
    // After this conversion the cast to QRgb holds for whatever format came in.
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    std::vector<std::vector<std::uint8_t>> rows(size_t(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        auto& r = rows[size_t(y)];
        const auto* px = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            r.push_back(std::uint8_t(qRed(px[x])));
            r.push_back(std::uint8_t(qGreen(px[x])));
            r.push_back(std::uint8_t(qBlue(px[x])));
        }
    }
    return encode(img.width(), img.height(), PNG_COLOR_TYPE_RGB, 8, rows);
}

std::vector<std::uint8_t> encodeRgba(const QImage& image)
{
    // Undoes premultiplication, since PNG stores straight alpha.
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::vector<std::uint8_t>> rows(size_t(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        auto& r = rows[size_t(y)];
        const auto* px = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Fully clear pixels carry no colour, so that equal pictures give equal bytes.
            const QRgb c = qAlpha(px[x]) == 0 ? 0 : px[x];
            for (int v : {qRed(c), qGreen(c), qBlue(c), qAlpha(c)})
                r.push_back(std::uint8_t(v));
        }
    }
    return encode(img.width(), img.height(), PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

std::vector<std::uint8_t> encodeMono(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    std::vector<std::vector<std::uint8_t>> rows(size_t(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        auto& r = rows[size_t(y)];
        // Rounded up to whole bytes: 79 pixels take 10. Starting from zero leaves every pixel
        // black until its bit is set.
        r.assign(size_t((img.width() + 7) / 8), 0);
        const auto* px = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < img.width(); ++x)
            if (qGray(px[x]) >= 128) // white background; ink stays 0 (black)
                r[size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    }
    return encode(img.width(), img.height(), PNG_COLOR_TYPE_GRAY, 1, rows);
}

bool writeFile(const QString& path, const std::vector<std::uint8_t>& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure too.
    return f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

} // namespace tbgen
