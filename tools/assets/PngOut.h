#pragma once
// PNG files written with libpng so that the kinds are exact: truecolour without
// alpha (colour type 2) for skin and control pictures, 1-bit grey for strips,
// truecolour with alpha for icons and pre-drawn texts laid over the desktop's colours.
#include <cstdint>
#include <vector>

#include <QImage>

namespace tbgen {

std::vector<std::uint8_t> encodeRgb(const QImage& image);
// Dark pixels (grey below 128) become black ink, the rest white.
std::vector<std::uint8_t> encodeMono(const QImage& image);
// Straight (not premultiplied) alpha, colour type 6.
std::vector<std::uint8_t> encodeRgba(const QImage& image);
bool writeFile(const QString& path, const std::vector<std::uint8_t>& bytes);

} // namespace tbgen
