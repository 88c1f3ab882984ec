/*
 * Shows two counts with their captions. build asks the screen for two read-outs and keeps plain
 * pointers to them, which this class does not delete; clear just forgets them. paint and area skip
 * null pointers, so both also work before build, when the captions alone count.
 */
#include "statistics/gui/StatisticsCounts.h"

#include "engine/SharedTexts.h"
#include "platform/Drawing.h"
#include "skin/DisplayPanel.h"
#include "skin/ReadoutAssets.h"

namespace tb {

void StatisticsCounts::build(const AddPanel& add, const ReadoutAssets& assets, const SharedTexts& texts)
{
    constexpr int flags = DisplayPanel::LeftAligned | DisplayPanel::ReadOnly;
    panels_[0] = add(28, 7, 25, 7, assets.paren, &texts.resultText2, flags);
    panels_[1] = add(28, 17, 25, 7, assets.paren, &texts.resultText3, flags);
}

namespace {
// The two captions, one below the other, in base pixels.
constexpr int kCaptionX = 8, kCaptionY = 8, kCaptionStep = 10, kCaptionWidth = 19, kCaptionHeight = 5;
} // namespace

void StatisticsCounts::paint(QImage& dc, const DisplayScale& scale, const ReadoutAssets& assets) const
{
    for (DisplayPanel* p : panels_)
        if (p)
            p->paint(dc);
    // Both captions come from one strip: the second is read 5 base pixels down it and placed at y
    // = 8 + 10 = 18.
    for (int i = 0; i < 2; ++i)
        maskedCopy(dc, scale.px(kCaptionX), scale.px(kCaptionY + kCaptionStep * i), assets.countCaptions.image(), 0,
                   scale.px(kCaptionHeight * i), scale.px(kCaptionWidth), scale.px(kCaptionHeight));
}

QRect StatisticsCounts::area(const DisplayScale& scale) const
{
    QRect area = scale.box(kCaptionX, kCaptionY, kCaptionWidth, kCaptionStep + kCaptionHeight);
    for (const DisplayPanel* p : panels_)
        if (p)
            area |= p->paintedArea();
    return area;
}

} // namespace tb
