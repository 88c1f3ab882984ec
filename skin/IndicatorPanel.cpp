/*
 * Draws small status captions as masked copies over a fill. IndicatorPanel shows the number base
 * on its upper line and lets the base decide what the lower line tells. MemoryCaption settles its
 * rectangle and picture by mode when constructed, and an empty rectangle keeps it from painting.
 */
#include "skin/IndicatorPanel.h"

#include <algorithm>

#include "platform/Drawing.h"

namespace tb {

IndicatorPanel::IndicatorPanel(const DisplayScale& scale, const QColor& fill, const QImage& strip)
    : scale_(scale), rect_(scale.rect(8, 8, 25, 23)), fill_(fill), strip_(toSurface(strip))
{
}

// The strip has rows of four, three and three captions, 17 apart across and 6 down: index 8 lies
// at (17, 12).
QPoint IndicatorPanel::captionOrigin(int index)
{
    if (index < 4)
        return {17 * index, 0};
    if (index < 7)
        return {17 * (index - 4), 6};
    return {17 * (index - 7), 12};
}

void IndicatorPanel::drawCaption(QImage& dc, int index, int x, int y) const
{
    const QPoint o = captionOrigin(index);
    maskedCopy(dc, scale_.px(x), scale_.px(y), strip_, scale_.px(o.x()), scale_.px(o.y()), scale_.px(17),
               scale_.px(5));
}

void IndicatorPanel::paint(QImage& dc, Mode mode, int radix, int wordSize, int angleUnit) const
{
    fillRect(dc, rect_, fill_);
    // Comes after the fill, so leaving the Engineering mode wipes the old captions.
    if (mode != Mode::Engineering)
        return;
    radix = std::clamp(radix, 0, 3);
    drawCaption(dc, radix, 8, 8);
    if (radix != 0)
        drawCaption(dc, kWordCaption + std::clamp(wordSize, 0, 2), 8, 18);
    else
        drawCaption(dc, kAngleCaption + std::clamp(angleUnit, 0, 2), 8, 18);
}

MemoryCaption::MemoryCaption(const DisplayScale& scale, Mode mode, const QColor& fill, const QImage& simpleCaption,
                             const QImage& caption)
    : fill_(fill)
{
    if (mode == Mode::Simple) {
        rect_ = scale.rect(8, 34, 25, 41);
        caption_ = toSurface(simpleCaption);
    } else if (mode != Mode::Tip) {
        // In the tip mode neither branch runs and rect_ stays empty, which exists() reports.
        rect_ = scale.rect(8, 28, 25, 33);
        caption_ = toSurface(caption);
    }
}

void MemoryCaption::paint(QImage& dc, bool inUse) const
{
    if (!exists())
        return;
    // Done in either state, as this is what removes the caption once inUse turns false.
    fillRect(dc, rect_, fill_);
    if (inUse)
        maskedCopy(dc, rect_.left(), rect_.top(), caption_, 0, 0, rect_.width(), rect_.height());
}

} // namespace tb
