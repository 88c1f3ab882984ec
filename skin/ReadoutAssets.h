#pragma once
// The pictures of the read-outs, loaded once for the screen's display class: the six
// digit fonts, the indicator strip, the small captions and the field-box strip.
#include <QImage>

#include "platform/DisplayScale.h"
#include "skin/DigitFont.h"

namespace tb {

struct ReadoutAssets {
    explicit ReadoutAssets(const DisplayScale& scale);

    DisplayScale scale;
    DigitFont large, rate, paren, medium, small, binary;
    QImage indicatorStrip;   // ten 17 x 5 captions
    QImage memCaptionSimple; // 17 x 7, mode 0
    QImage memCaption;       // 17 x 5, modes 1 to 5
    QImage stackCaptions;    // X: Y: Z: T:, 9 x 10 each
    QImage tipCaptions;      // TO PAY: (48 x 10), TIP: (23 x 10), SHARE: (47 x 10)
    QImage countCaptions;    // two 19 x 5
    QImage fieldBox;         // 11 x 20

    const DigitFont& font(DigitFontId id) const;
};

} // namespace tb
