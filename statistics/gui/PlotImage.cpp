/*
 * Keeps a plot in two forms: the RGB picture it was painted into and a bitmap of palette indices
 * made from it. draw refreshes both together, so what is shown and what is saved come from the
 * same painting. The PNG path turns the indices back into an indexed image, encodes that in memory
 * and writes it in one atomic step.
 */
#include "statistics/gui/PlotImage.h"

#include <QBuffer>
#include <QByteArray>

#include "engine/FileIo.h"

#include <array>
#include <limits>

#include "statistics/gui/PlotView.h"

namespace tb {

namespace {
// The colours of the first seven entries (7 to 15 repeat black).
constexpr int kUsedEntries = 7;

std::array<QRgb, kUsedEntries> paletteColours()
{
    std::array<QRgb, kUsedEntries> c{};
    const auto& p = BitmapExporter::palette();
    // A palette entry is four bytes with blue first, so red is read from offset 2.
    for (int i = 0; i < kUsedEntries; ++i)
        c[i] = qRgb(p[4 * i + 2], p[4 * i + 1], p[4 * i]);
    return c;
}

int distance(QRgb a, QRgb b)
{
    // The squared distance ranks colours as the true one would, without a root; its largest value,
    // 3 * 255 * 255 = 195075, fits an int.
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}
} // namespace

PlotImage::PlotImage(int scaleShift)
    : picture_(240 << scaleShift, 200 << scaleShift, QImage::Format_RGB32), bitmap_(picture_.width(), picture_.height())
{
    picture_.fill(Qt::white);
    bitmap_.fill(BitmapExporter::White);
}

void PlotImage::draw(PlotView& plot)
{
    plot.draw(picture_);
    mapToPalette(picture_, bitmap_);
}

std::size_t PlotImage::mapToPalette(const QImage& rgb, BitmapExporter& out)
{
    static const std::array<QRgb, kUsedEntries> colours = paletteColours();
    const QImage image = rgb.format() == QImage::Format_RGB32 ? rgb : rgb.convertToFormat(QImage::Format_RGB32);
    std::size_t outside = 0;
    // Runs of one colour are the rule: the last lookup is reused.
    QRgb lastColour = colours[BitmapExporter::White] & 0xFFFFFFu;
    // The three cached values start as a finished lookup of white, the plot's background, so a
    // white first pixel needs no search.
    std::uint8_t last = BitmapExporter::White;
    bool lastOutside = false;
    for (int y = 0; y < image.height() && y < out.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width() && x < out.width(); ++x) {
            // The top byte of an RGB32 pixel carries no colour and is masked off, or equal colours
            // could compare as different.
            const QRgb c = row[x] & 0xFFFFFFu;
            if (c != lastColour) {
                int best = 0, bestDistance = std::numeric_limits<int>::max();
                for (int i = 0; i < kUsedEntries; ++i) {
                    const int d = distance(c, colours[i]);
                    // The strict comparison keeps the lower index when two entries are equally
                    // near.
                    if (d < bestDistance)
                        best = i, bestDistance = d;
                }
                last = static_cast<std::uint8_t>(best);
                lastOutside = bestDistance != 0;
                lastColour = c;
            }
            // Counts pixels, not colours: a run of ten outside pixels adds ten though it was
            // looked up once.
            outside += lastOutside;
            out.setPixel(x, y, last);
        }
    }
    return outside;
}

QImage PlotImage::paletteImage() const
{
    QImage out(bitmap_.width(), bitmap_.height(), QImage::Format_Indexed8);
    const auto& palette = BitmapExporter::palette();
    QList<QRgb> colours;
    for (std::size_t i = 0; i + 3 < palette.size(); i += 4)
        colours.push_back(qRgb(palette[i + 2], palette[i + 1], palette[i]));
    out.setColorTable(colours);
    for (int y = 0; y < out.height(); ++y) {
        uchar* row = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x)
            row[x] = bitmap_.pixel(x, y);
    }
    return out;
}

bool PlotImage::savePng(const std::string& path) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding goes to memory first, so a failure here leaves the file at path untouched.
    if (!paletteImage().save(&buffer, "PNG"))
        return false;
    return writeFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())});
}

} // namespace tb
