#pragma once
// The plot page's off-screen image: the plot is painted into an RGB image
// (QPainter cannot paint into an indexed one) and each pixel is mapped to its
// index in the 16-colour palette of the plot bitmap.
#include <cstddef>

#include <QImage>

#include "statistics/BitmapExporter.h"

namespace tb {

class PlotView;

class PlotImage {
public:
    // 240k x 200k, white.
    explicit PlotImage(int scaleShift);

    // Draws `plot` and maps it to the palette.
    void draw(PlotView& plot);
    // The plot as last drawn: the picture that is shown and its palette form, which is saved.
    const QImage& picture() const { return picture_; }
    const BitmapExporter& bitmap() const { return bitmap_; }
    bool save(const std::string& path) const { return bitmap_.writeFile(path); }
    // The same palette pixels as a PNG file, written as atomically as the bitmap.
    bool savePng(const std::string& path) const;
    // The palette pixels as an indexed image.
    QImage paletteImage() const;

    // Maps `rgb` into `out` (same size); a colour outside the palette takes the
    // nearest entry. Answers how many pixels were outside it.
    static std::size_t mapToPalette(const QImage& rgb, BitmapExporter& out);

private:
    QImage picture_;
    BitmapExporter bitmap_;
};

} // namespace tb
