#pragma once
// The pictures of the read-outs, loaded once for the screen's display class: the six
// digit fonts, the indicator strip, the small captions and the field-box strip.
#include <QImage>

#include "platform/DisplayScale.h"
#include "skin/DigitFont.h"

namespace tb {

// One of the program's pictures for the screen's display class, decoded when first
// asked for: each mode shows only a few of them.
class AssetPicture {
public:
    AssetPicture(int normalId, int largeId, const DisplayScale& scale);
    const QImage& image() const;

private:
    mutable QImage image_;
    mutable int id_; // the asset id while not decoded, else 0
};

struct ReadoutAssets {
    explicit ReadoutAssets(const DisplayScale& scale);

    DisplayScale scale;
    DigitFont large, rate, paren, medium, small, binary;
    AssetPicture indicatorStrip;   // ten 17 x 5 captions
    AssetPicture memCaptionSimple; // 17 x 7, mode 0
    AssetPicture memCaption;       // 17 x 5, modes 1 to 5
    AssetPicture stackCaptions;    // X: Y: Z: T:, 9 x 10 each
    AssetPicture tipCaptions;      // TO PAY: (48 x 10), TIP: (23 x 10), SHARE: (47 x 10)
    AssetPicture countCaptions;    // two 19 x 5
    AssetPicture fieldBox;         // 11 x 20

    const DigitFont& font(DigitFontId id) const;
};

} // namespace tb
