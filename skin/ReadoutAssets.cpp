/*
 * Chooses each read-out picture's asset id by display class at construction and decodes the
 * picture when image is first called. The digit fonts, in contrast, are made in the ReadoutAssets
 * constructor.
 */
#include "skin/ReadoutAssets.h"

#include "platform/AssetImages.h"
#include "resources/AssetIds.h"

namespace tb {

namespace id = res::assetid;

// Display class 1 takes the large picture, any other class the normal one.
AssetPicture::AssetPicture(int normalId, int largeId, const DisplayScale& scale)
    : id_(scale.displayClass == 1 ? largeId : normalId)
{
}

const QImage& AssetPicture::image() const
{
    // Clearing id_ marks the picture as fetched even if it came back null, so a failed one is not
    // tried again. Later calls return the same stored image.
    if (id_ != 0) {
        image_ = assetImage(id_);
        id_ = 0;
    }
    return image_;
}

ReadoutAssets::ReadoutAssets(const DisplayScale& s)
    : scale(s), large(DigitFont::builtIn(DigitFontId::Large, s)), rate(DigitFont::builtIn(DigitFontId::Rate, s)),
      paren(DigitFont::builtIn(DigitFontId::Paren, s)), medium(DigitFont::builtIn(DigitFontId::Medium, s)),
      small(DigitFont::builtIn(DigitFontId::Small, s)), binary(DigitFont::builtIn(DigitFontId::Binary, s)),
      indicatorStrip(id::kIndicatorStrip, id::kIndicatorStrip2x, s),
      memCaptionSimple(id::kMemCaptionSimple, id::kMemCaptionSimple2x, s),
      memCaption(id::kMemCaption, id::kMemCaption2x, s), stackCaptions(id::kStackCaptions, id::kStackCaptions2x, s),
      tipCaptions(id::kTipCaptions, id::kTipCaptions2x, s), countCaptions(id::kCountCaptions, id::kCountCaptions2x, s),
      fieldBox(id::kFieldBox, id::kFieldBox2x, s)
{
}

const DigitFont& ReadoutAssets::font(DigitFontId f) const
{
    switch (f) {
    case DigitFontId::Large: return large;
    case DigitFontId::Rate: return rate;
    case DigitFontId::Paren: return paren;
    case DigitFontId::Medium: return medium;
    case DigitFontId::Small: return small;
    case DigitFontId::Binary: return binary;
    }
    // A value without a case above falls back to the large font.
    return large;
}

} // namespace tb
