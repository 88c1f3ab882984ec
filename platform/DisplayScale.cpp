#include "platform/DisplayScale.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QToolTip>
#include <QScreen>

namespace tb {

DisplayScale DisplayScale::fromScale(int scale)
{
    return scale >= 2 ? DisplayScale{1, 1} : DisplayScale{0, 0};
}

DisplayScale DisplayScale::fromMetrics(double physicalDpiX, double devicePixelRatio, int widthPixels)
{
    // Qt already draws each logical pixel as two device pixels: doubling again
    // would make four.
    if (devicePixelRatio >= 1.5)
        return {0, widthPixels >= 301 ? 2 : 0};
    if (physicalDpiX > 100.0)
        return {1, 1};
    return {0, widthPixels >= 301 ? 2 : 0};
}

void DisplayScale::roundDevicePixelRatio()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

void DisplayScale::applyToApplication() const
{
    if (!scaleShift)
        return;
    QFont font = QApplication::font();
    if (font.pixelSize() > 0)
        font.setPixelSize(px(font.pixelSize()));
    else
        font.setPointSizeF(font.pointSizeF() * (1 << scaleShift));
    QApplication::setFont(font);
    QToolTip::setFont(font);
}

DisplayScale DisplayScale::fromScreen(const QScreen* screen)
{
    if (!screen)
        return {};
    return fromMetrics(screen->physicalDotsPerInchX(), screen->devicePixelRatio(),
                       screen->geometry().width());
}

} // namespace tb
