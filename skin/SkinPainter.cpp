/*
 * Draws the parts of the window that are not keys: background, frames, separator, tip box, panel
 * captions and field boxes. Colours and pictures are read from the skin at each call, and nearly
 * all positions are base pixels turned into device pixels by the scale. Frames are built by
 * stretching thin strips of a picture along the edges and then copying the corners unstretched on
 * top. The methods keep no state between calls, but they paint over each other, so the caller
 * starts with the background.
 */
#include "skin/SkinPainter.h"

#include <array>

#include "platform/Drawing.h"
#include "skin/SkinFile.h"

namespace tb {

SkinPainter::SkinPainter(const SkinFile& skin, const DisplayScale& scale, const QImage& fieldBox)
    : skin_(skin), scale_(scale), fieldBox_(toSurface(fieldBox))
{
}

void SkinPainter::drawBackground(QImage& dc, const QRect& r) const
{
    if (skin_.backgroundKind() == 1) {
        const QImage& tile = skin_.backgroundBitmap();
        // A tile size of zero or less in the skin means the whole picture is the tile.
        const int tw = skin_.tileWidth() > 0 ? skin_.tileWidth() : tile.width();
        const int th = skin_.tileHeight() > 0 ? skin_.tileHeight() : tile.height();
        // A step of zero would keep the loops below from ending.
        if (tile.isNull() || tw <= 0 || th <= 0)
            return;
        // QRect's right and bottom are inclusive, hence the + 1. With a width of 240 and tiles of
        // 64, the columns start at 0, 64, 128 and 192, and the last is cut to 48.
        for (int y = r.top(); y <= r.bottom(); y += th)
            for (int x = r.left(); x <= r.right(); x += tw)
                blockCopy(dc, x, y, tile, 0, 0, std::min(tw, r.right() + 1 - x), std::min(th, r.bottom() + 1 - y));
    } else if (skin_.backgroundKind() == 0) {
        fillRect(dc, r, colourFromRef(skin_.backgroundColour()));
    }
}

void SkinPainter::drawWindowFrame(QImage& dc) const
{
    const QImage& f = skin_.windowFrameBitmap();
    if (f.isNull())
        return;
    const DisplayScale& s = scale_;
    // The side strips run the full height of 268 and the bottom strip the full width of 240, so
    // they overlap at the lower corners; the two copies at the end must come last to cover that.
    // No top edge is drawn here.
    stretchCopy(dc, s.box(0, 0, 3, 268), f, s.box(0, 0, 3, 2));
    stretchCopy(dc, s.box(236, 0, 4, 268), f, s.box(8, 0, 4, 2));
    stretchCopy(dc, s.box(0, 265, 240, 3), f, s.box(4, 3, 3, 3));
    blockCopy(dc, s.px(0), s.px(265), f, s.px(0), s.px(3), s.px(3), s.px(3));
    blockCopy(dc, s.px(236), s.px(265), f, s.px(8), s.px(3), s.px(4), s.px(3));
}

// The frame starts at the top of the window and b is its lower edge in base pixels: with 46, the
// bottom strip covers rows 44 and 45.
void SkinPainter::drawDisplayFrame(QImage& dc, int b, int colourScheme) const
{
    const DisplayScale& s = scale_;
    // The fill comes before the picture is tested, so a skin without a frame picture still gets
    // its display area.
    fillRect(dc, s.rect(7, 7, 233, b), colourFromRef(skin_.schemeColour()));
    const QImage& f = skin_.displayFrameBitmap(colourScheme);
    if (f.isNull())
        return;
    stretchCopy(dc, s.box(0, 0, 240, 7), f, s.box(8, 0, 2, 7));
    stretchCopy(dc, s.box(0, b - 2, 240, 2), f, s.box(8, 16, 2, 2));
    stretchCopy(dc, s.box(0, 0, 7, b), f, s.box(0, 13, 7, 2));
    stretchCopy(dc, s.box(233, 0, 7, b), f, s.box(11, 13, 7, 2));
    // The corners go over the ends of the stretched strips. The upper ones are 12 high and the
    // lower ones 2, matching the bottom strip.
    blockCopy(dc, 0, 0, f, 0, 0, s.px(7), s.px(12));
    blockCopy(dc, 0, s.px(b - 2), f, 0, s.px(16), s.px(7), s.px(2));
    blockCopy(dc, s.px(233), 0, f, s.px(11), 0, s.px(7), s.px(12));
    blockCopy(dc, s.px(233), s.px(b - 2), f, s.px(11), s.px(16), s.px(7), s.px(2));
}

void SkinPainter::drawSeparator(QImage& dc, int y) const
{
    const DisplayScale& s = scale_;
    // The line thickness grows with the scale, so the dark line and the light one below it stay
    // next to each other and look like a groove.
    const int t = s.px(1);
    drawLine(dc, {s.px(4), s.px(y)}, {s.px(235), s.px(y)}, colourFromRef(skin_.shadowColour()), t);
    drawLine(dc, {s.px(4), s.px(y + 1)}, {s.px(235), s.px(y + 1)}, colourFromRef(skin_.highlightColour()), t);
}

void SkinPainter::drawTipBox(QImage& dc) const
{
    const DisplayScale& s = scale_;
    const auto chain = [&](int l, int t, int r, int b) {
        // The first point is repeated as the fifth, because a polyline does not close itself.
        return std::array<QPoint, 5>{QPoint(s.px(l), s.px(t)), QPoint(s.px(r), s.px(t)), QPoint(s.px(r), s.px(b)),
                                     QPoint(s.px(l), s.px(b)), QPoint(s.px(l), s.px(t))};
    };
    const auto light = chain(5, 67, 235, 124);
    drawPolyline(dc, light.data(), 5, colourFromRef(skin_.highlightColour()), s.px(1));
    // The dark outline lies one base pixel up and left of the light one and is drawn second, so it
    // wins where the two cross.
    const auto dark = chain(4, 66, 234, 123);
    drawPolyline(dc, dark.data(), 5, colourFromRef(skin_.shadowColour()), s.px(1));
}

void SkinPainter::drawPanelCaptions(QImage& dc, Mode mode) const
{
    // Taken at each drawing, so that a change of language shows at the next paint.
    const SkinFile::PanelCaptions captions = skin_.panelCaptions(mode, res::language());
    if (!captions.picture)
        return;
    // Positions and sizes from the records are used as they are, without the scale applied
    // elsewhere.
    for (const PanelLabelRecord& p : captions.labels)
        blockCopy(dc, p.x, p.y, *captions.picture, p.sourceX, p.sourceY, p.width, p.height);
}

void SkinPainter::drawFieldBox(QImage& dc, int x, int y, int w) const
{
    const DisplayScale& s = scale_;
    // The middle is stretched over the full width first, then both 5 pixel ends are copied over
    // it. For w = 60 the right end starts at x + 55.
    stretchCopy(dc, s.box(x, y, w, 20), fieldBox_, s.box(2, 0, 7, 20));
    blockCopy(dc, s.px(x), s.px(y), fieldBox_, 0, 0, s.px(5), s.px(20));
    blockCopy(dc, s.px(x + w - 5), s.px(y), fieldBox_, s.px(6), 0, s.px(5), s.px(20));
}

FocusMarkColours SkinPainter::focusMarkColours() const
{
    return {colourFromRef(skin_.shadowColour()), colourFromRef(skin_.highlightColour())};
}

} // namespace tb
