/*
 * Implements the pixel work on 32-bit surfaces: fills, block copies, stretching, lines, polygons
 * and the focus mark. The three block copies share one clipped loop and differ only in the rule
 * applied to each pixel. Straight lines and the focus mark are built from rectangle fills, while
 * slanted lines and polygons go through QPainter. A destination in another format is first
 * converted in place to RGB32, so the caller's image may change its format.
 */
#include "platform/Drawing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <QPainter>
#include <QPolygon>

namespace tb {

namespace {

bool isSurfaceFormat(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32;
}

void ensureSurface(QImage& image)
{
    if (!image.isNull() && !isSurfaceFormat(image.format()))
        image = image.convertToFormat(QImage::Format_RGB32);
}

// A source in the surface format, converted only when needed.
const QImage& surfaceSource(const QImage& src, QImage& scratch)
{
    // The result refers either to src or to scratch, so both must outlive its use.
    if (isSurfaceFormat(src.format()))
        return src;
    scratch = src.convertToFormat(QImage::Format_RGB32);
    return scratch;
}

// Clips a w x h copy from (sx, sy) in src to (dx, dy) in dst; false when nothing is left.
bool clipCopy(const QImage& dst, int& dx, int& dy, const QImage& src, int& sx, int& sy, int& w, int& h)
{
    // Cutting one side moves the other by the same amount, so pixels keep their partners: dx = -3,
    // sx = 0, w = 10 becomes dx = 0, sx = 3, w = 7. The destination steps can only raise sx and
    // sy, so the source steps need no second pass.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min({w, src.width() - sx, dst.width() - dx});
    h = std::min({h, src.height() - sy, dst.height() - dy});
    return w > 0 && h > 0;
}

// Runs pixel(from, to) over the clipped w x h block; the blits differ only in
// what they write per pixel.
template <class Pixel>
void copyBlock(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h,
               Pixel pixel)
{
    if (src.isNull() || dst.isNull())
        return;
    // Converted before any address is taken, because the conversion replaces the pixel buffer.
    ensureSurface(dst);
    QImage scratch;
    const QImage& s = surfaceSource(src, scratch);
    if (!clipCopy(dst, dx, dy, s, sx, sy, w, h))
        return;
    // The lines' addresses taken once: scanLine() checks for a shared copy every call.
    const uchar* fromLines = s.constBits();
    uchar* toLines = dst.bits();
    const qsizetype fromStride = s.bytesPerLine(), toStride = dst.bytesPerLine();
    for (int row = 0; row < h; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(fromLines + (sy + row) * fromStride) + sx;
        auto* to = reinterpret_cast<QRgb*>(toLines + (dy + row) * toStride) + dx;
        for (int col = 0; col < w; ++col)
            pixel(from[col], to[col]);
    }
}

} // namespace

QColor colourFromRef(std::uint32_t bgr)
{
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is
    // ignored.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QImage makeSurface(int width, int height, const QColor& fill)
{
    // A negative size counts as 0, which gives a null image; the copies skip such an image.
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage toSurface(const QImage& image)
{
    // ARGB32 is converted here although the copies accept it as a source, so the result carries no
    // alpha.
    if (image.isNull() || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

void fillRect(QImage& dst, const QRect& rect, const QColor& colour)
{
    ensureSurface(dst);
    // A null destination has an empty rectangle and ends here, before its bits are touched.
    const QRect r = rect.intersected(dst.rect());
    if (r.isEmpty())
        return;
    // One row filled, the others copied from it: the copy is the library's fast one.
    uchar* const bits = dst.bits();
    const qsizetype stride = dst.bytesPerLine();
    auto* first = reinterpret_cast<QRgb*>(bits + r.top() * stride) + r.left();
    std::fill_n(first, r.width(), colour.rgb());
    const std::size_t rowBytes = std::size_t(r.width()) * sizeof(QRgb);
    for (int y = r.top() + 1; y <= r.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(bits + y * stride) + r.left(), first, rowBytes);
}

void blockCopy(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h)
{
    // The alpha byte is forced to opaque: source alpha is neither blended nor passed on.
    copyBlock(dst, dx, dy, src, sx, sy, w, h, [](QRgb from, QRgb& to) { to = 0xFF000000u | from; });
}

void stretchCopy(QImage& dst, const QRect& to, const QImage& src, const QRect& from)
{
    if (src.isNull() || dst.isNull() || to.isEmpty() || from.isEmpty())
        return;
    ensureSurface(dst);
    QImage scratch;
    const QImage& s = surfaceSource(src, scratch);
    const QRect clipped = to.intersected(dst.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        // Measured from the unclipped `to`, so clipping does not shift the picture. Two source
        // rows over five: offsets 0 to 2 read row 0, offsets 3 and 4 read row 1. The product is
        // taken in 64 bits so that it cannot overflow an int.
        const int sy = from.top() + int((qint64(y - to.top()) * from.height()) / to.height());
        // Rows outside the source leave the destination as it was, as do columns below.
        if (sy < 0 || sy >= s.height())
            continue;
        const auto* line = reinterpret_cast<const QRgb*>(s.constScanLine(sy));
        auto* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const int sx = from.left() + int((qint64(x - to.left()) * from.width()) / to.width());
            if (sx >= 0 && sx < s.width())
                out[x] = 0xFF000000u | line[sx];
        }
    }
}

void transparentCopy(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h,
                     QRgb transparent)
{
    // The top byte is masked off on both sides, so alpha plays no part in the match.
    const QRgb key = transparent & 0xFFFFFFu;
    copyBlock(dst, dx, dy, src, sx, sy, w, h, [key](QRgb from, QRgb& to) {
        if ((from & 0xFFFFFFu) != key)
            to = 0xFF000000u | from;
    });
}

void maskedCopy(QImage& dst, int dx, int dy, const QImage& mask, int sx, int sy, int w, int h, QRgb ink)
{
    copyBlock(dst, dx, dy, mask, sx, sy, w, h, [ink](QRgb from, QRgb& to) {
        if (isInk(from))
            to = 0xFF000000u | ink;
    });
}

void drawLine(QImage& dst, QPoint from, QPoint to, const QColor& colour, int thickness)
{
    if (thickness < 1)
        thickness = 1;
    if (from.y() == to.y()) {
        const int l = std::min(from.x(), to.x()), r = std::max(from.x(), to.x());
        // The far end is left out: x from 2 to 6 fills columns 2 to 5, and two equal points draw
        // nothing.
        fillRect(dst, QRect(l, from.y(), r - l, thickness), colour);
    } else if (from.x() == to.x()) {
        const int t = std::min(from.y(), to.y()), b = std::max(from.y(), to.y());
        fillRect(dst, QRect(from.x(), t, thickness, b - t), colour);
    } else {
        ensureSurface(dst);
        QPainter p(&dst);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(colour, thickness));
        p.drawLine(from, to);
    }
}

void drawPolyline(QImage& dst, const QPoint* points, int count, const QColor& colour, int thickness)
{
    for (int i = 1; i < count; ++i) {
        // Copies, so the caller's points stay as they are. The end with the larger coordinate is
        // moved, whichever way the segment runs: from (0, 0) to (4, 0) with thickness 1 fills
        // columns 0 to 4. Slanted segments are passed on unchanged.
        QPoint a = points[i - 1], b = points[i];
        // Each segment also covers its end point, so corners close.
        if (a.y() == b.y())
            (a.x() < b.x() ? b : a).rx() += thickness;
        else if (a.x() == b.x())
            (a.y() < b.y() ? b : a).ry() += thickness;
        drawLine(dst, a, b, colour, thickness);
    }
}

void fillPolygon(QImage& dst, const QPoint* points, int count, const QColor& colour)
{
    if (count < 3 || dst.isNull())
        return;
    ensureSurface(dst);
    QPainter p(&dst);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    // Qt's default odd-even rule applies: where an outline crosses itself, doubly enclosed areas
    // stay unfilled.
    p.drawPolygon(points, count);
}

void drawFocusMark(QImage& dst, const QRect& rect, const FocusMarkColours& colours, int dot)
{
    if (dst.isNull() || rect.width() < 2 * dot || rect.height() < 2 * dot || dot < 1)
        return;
    QColor ink = colours.dark;
    // The corner can only be sampled inside the image; otherwise the dark colour stays.
    if (dst.rect().contains(rect.topLeft())) {
        const int under = qGray(dst.pixel(rect.topLeft()));
        // With black and white, a grey of 40 under the corner picks light (215 against 40) and 200
        // picks dark (55 against 200). A tie keeps dark.
        if (std::abs(qGray(colours.light.rgb()) - under) > std::abs(qGray(colours.dark.rgb()) - under))
            ink = colours.light;
    }
    // The left and top of the last dots that still fit inside: left 0, width 10 and dot 2 give
    // right = 8, with dots at 0, 4 and 8.
    const int right = rect.right() - dot + 1, bottom = rect.bottom() - dot + 1;
    for (int x = rect.left(); x <= right; x += 2 * dot) {
        fillRect(dst, QRect(x, rect.top(), dot, dot), ink);
        fillRect(dst, QRect(x, bottom, dot, dot), ink);
    }
    // Starts one step below the top row and stops short of the bottom one, as the loop above has
    // drawn both.
    for (int y = rect.top() + 2 * dot; y < bottom; y += 2 * dot) {
        fillRect(dst, QRect(rect.left(), y, dot, dot), ink);
        fillRect(dst, QRect(right, y, dot, dot), ink);
    }
}

} // namespace tb
