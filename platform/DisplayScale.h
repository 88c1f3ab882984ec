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
    // From the screen's density: more than 100 physical dots per inch, or a device
    // pixel ratio of 2 or more, doubles; otherwise a screen of 301 pixels or wider is
    // class 2. A null screen gives the small screen.
    static DisplayScale fromScreen(const QScreen* screen);
    static DisplayScale fromMetrics(double physicalDpiX, double devicePixelRatio, int widthPixels);
};

} // namespace tb
