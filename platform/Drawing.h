#pragma once
// Drawing into memory surfaces: QImages in device pixels, 32 bits per pixel. Every
// copy is clipped to both images; stretching never smooths.
#include <cstdint>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

namespace tb {

// Colours of the skin and the settings are 0x00BBGGRR.
QColor colourFromRef(std::uint32_t bgr);

// A new drawing surface filled with one colour.
QImage makeSurface(int width, int height, const QColor& fill = Qt::white);
// The same picture in the surface format, so that copies from it are plain.
QImage toSurface(const QImage& image);

void fillRect(QImage& dst, const QRect& rect, const QColor& colour);

// Plain block copy of a w x h piece from (sx, sy) to (dx, dy).
void blockCopy(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h);

// Nearest-pixel stretch of the `from` piece over the `to` rectangle.
void stretchCopy(QImage& dst, const QRect& to, const QImage& src, const QRect& from);

// Block copy that leaves the destination alone where the source has the key colour.
void transparentCopy(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h,
                     QRgb transparent);

// A monochrome strip's ink (its dark pixels) paints `ink` onto the destination;
// everywhere else the destination shows through.
void maskedCopy(QImage& dst, int dx, int dy, const QImage& mask, int sx, int sy, int w, int h,
                QRgb ink = qRgb(0, 0, 0));
inline bool isInk(QRgb pixel) { return qGray(pixel) < 128; }

// A line `thickness` pixels wide, without antialiasing. Horizontal and vertical lines
// cover [from, to) along their length and `thickness` rows or columns from the point.
void drawLine(QImage& dst, QPoint from, QPoint to, const QColor& colour, int thickness = 1);
// A closed or open chain of such lines.
void drawPolyline(QImage& dst, const QPoint* points, int count, const QColor& colour, int thickness = 1);
// A polygon filled and outlined in one colour.
void fillPolygon(QImage& dst, const QPoint* points, int count, const QColor& colour);

// The keyboard-focus mark: dots of `dot` x `dot` pixels, one dot apart, along the
// inside of `rect`, in whichever of the two colours stands out more from the
// picture under the mark's corner (the skin's dark and light frame colours).
struct FocusMarkColours {
    QColor dark = Qt::black, light = Qt::white;
};
void drawFocusMark(QImage& dst, const QRect& rect, const FocusMarkColours& colours, int dot = 1);

// The visible window: the back buffer's changed rectangles are copied to it.
class ScreenSink {
public:
    virtual ~ScreenSink() = default;
    virtual void copyToScreen(const QRect& deviceRect) = 0;
};

// A screen that is not shown (headless rendering, tests).
class NullScreenSink final : public ScreenSink {
public:
    void copyToScreen(const QRect&) override {}
};

} // namespace tb
