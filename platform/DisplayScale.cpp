/*
 * Decides whether the program itself doubles its base pixels, and carries that choice over to the
 * application's font and style. The inputs are a requested size or the screen's density, ratio and
 * width. A device pixel ratio of 1.5 or more counts as Qt already drawing two device pixels per
 * logical one, so the shift then makes up only what is still lacking.
 */
#include "platform/DisplayScale.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QToolTip>
#include <QScreen>
#include <QStyle>

#include "platform/ScaledStyle.h"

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
    // Exactly 100 does not double: 96 dpi on a 1920 pixel wide screen gives {0, 2}, 110 dpi gives
    // {1, 1}.
    if (physicalDpiX > 100.0)
        return {1, 1};
    return {0, widthPixels >= 301 ? 2 : 0};
}

void DisplayScale::roundDevicePixelRatio()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

DisplayScale DisplayScale::forViewSize(int size, double devicePixelRatio, int widthPixels)
{
    const int qtPixels = devicePixelRatio >= 1.5 ? 2 : 1;
    // Size 2 at ratio 1 gives {1, 1}; at ratio 2 it gives shift 0, as Qt's own two pixels are
    // enough.
    if (size >= 2 * qtPixels)
        return {1, 1};
    return {0, qtPixels == 1 && widthPixels >= 301 ? 2 : 0};
}

DisplayScale DisplayScale::forViewSize(int size, const QScreen* screen)
{
    if (!screen)
        return fromScale(size);
    return forViewSize(size, screen->devicePixelRatio(), screen->geometry().width());
}

int DisplayScale::devicePixelsPerBasePixel(double devicePixelRatio) const
{
    return px(devicePixelRatio >= 1.5 ? 2 : 1);
}

void DisplayScale::applyToApplication() const
{
    // The desktop's font, taken at the first call (kept for the whole process).
    static const QFont* const desktopFont = new QFont(QApplication::font());
    static const QString* const desktopStyle = new QString(QApplication::style()->name());
    static bool doubled = false;
    // Starts from the desktop's font, not the current one, so repeated calls do not add up: 10
    // points become 20, never 40.
    QFont font = *desktopFont;
    if (!scaleShift) {
        // Without an earlier doubling there is nothing to undo, and the application's font and
        // style stay untouched.
        if (doubled) {
            QApplication::setFont(font);
            QToolTip::setFont(font);
            QApplication::setStyle(*desktopStyle);
        }
        doubled = false;
        return;
    }
    doubled = true;
    // pixelSize() is -1 for a font given in points; such a font is doubled by its point size.
    if (font.pixelSize() > 0)
        font.setPixelSize(px(font.pixelSize()));
    else
        font.setPointSizeF(font.pointSizeF() * (1 << scaleShift));
    QApplication::setFont(font);
    QToolTip::setFont(font);
    QApplication::setStyle(new ScaledStyle(1 << scaleShift, *desktopStyle));
}

DisplayScale DisplayScale::fromScreen(const QScreen* screen)
{
    if (!screen)
        return {};
    return fromMetrics(screen->physicalDotsPerInchX(), screen->devicePixelRatio(),
                       screen->geometry().width());
}

} // namespace tb
