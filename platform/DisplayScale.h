#pragma once
// The screen class and the shift that turns base pixels into device pixels; set once
// when the main window is made, then handed down by reference.
#include <QRect>

class QScreen;

namespace tb {

struct DisplayScale {
    int scaleShift = 0;   // 1 doubles every base-pixel size
    int displayClass = 0; // 1 high density, 2 wide low density, 0 otherwise

    int px(int base) const { return base << scaleShift; }
    // (left, top, right, bottom) in base pixels to a device-pixel rectangle.
    QRect rect(int left, int top, int right, int bottom) const
    {
        return QRect(QPoint(px(left), px(top)), QPoint(px(right) - 1, px(bottom) - 1));
    }
    QRect box(int x, int y, int width, int height) const
    {
        return QRect(px(x), px(y), px(width), px(height));
    }

    // --scale 1 or 2; anything else is rejected by the caller.
    static DisplayScale fromScale(int scale);
    // A view size, device pixels per base pixel (1 or 2), on a screen that Qt may
    // already double: there the window is never drawn smaller than Qt's two.
    static DisplayScale forViewSize(int size, const QScreen* screen);
    static DisplayScale forViewSize(int size, double devicePixelRatio, int widthPixels);
    // Two device pixels per base pixel where the screen is dense: a device pixel
    // ratio of 2 or more (Qt doubles) keeps the shift at 0; otherwise more than 100
    // physical dots per inch doubles. A screen of 301 logical pixels or wider that
    // is not doubled here is class 2. A null screen gives the small screen.
    static DisplayScale fromScreen(const QScreen* screen);
    static DisplayScale fromMetrics(double physicalDpiX, double devicePixelRatio, int widthPixels);
    // Before the application is made: a ratio such as 1.5 becomes 2, so that the
    // rule above gives whole device pixels.
    static void roundDevicePixelRatio();
    // Doubled: the application's font and the style's sizes (menus, tooltips,
    // message boxes, scroll bars and Qt's dialogs) double with the screen; at 1x
    // they are the desktop's again. Before the windows are made (again when the
    // view size changes).
    void applyToApplication() const;
    // The device pixels of one base pixel on the screen.
    int devicePixelsPerBasePixel(double devicePixelRatio) const;
};

} // namespace tb
