#include "platform/DisplayScale.h"

#include <QScreen>

namespace tb {

DisplayScale DisplayScale::fromScale(int scale)
{
    return scale >= 2 ? DisplayScale{1, 1} : DisplayScale{0, 0};
}

DisplayScale DisplayScale::fromMetrics(double physicalDpiX, double devicePixelRatio, int widthPixels)
{
    if (physicalDpiX > 100.0 || devicePixelRatio >= 2.0)
        return {1, 1};
    return {0, widthPixels >= 301 ? 2 : 0};
}

DisplayScale DisplayScale::fromScreen(const QScreen* screen)
{
    if (!screen)
        return {};
    return fromMetrics(screen->physicalDotsPerInchX(), screen->devicePixelRatio(),
                       screen->geometry().width());
}

} // namespace tb
