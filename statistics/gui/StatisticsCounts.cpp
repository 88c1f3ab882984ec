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

void StatisticsCounts::paint(QImage& dc, const DisplayScale& scale, const ReadoutAssets& assets) const
{
    for (DisplayPanel* p : panels_)
        if (p)
            p->paint(dc);
    for (int i = 0; i < 2; ++i)
        maskedCopy(dc, scale.px(8), scale.px(8 + 10 * i), assets.countCaptions.image(), 0, scale.px(5 * i),
                   scale.px(19), scale.px(5));
}

} // namespace tb
