/*
 * Turns characters into masked copies from a strip of glyphs. builtIn picks a spec by font id,
 * setGlyphs builds the character map and the scaled metrics, and the two draw methods place one
 * glyph and answer the next x, so that a caller can chain them from either edge. A built-in font
 * holds just an asset id until strip() is first called, which then decodes the image and keeps it.
 */
#include "skin/DigitFont.h"

#include "platform/AssetImages.h"
#include "platform/DisplayScale.h"
#include "platform/Drawing.h"
#include "resources/AssetIds.h"

namespace tb {

namespace {

using G = GlyphMetrics;
namespace id = res::assetid;

// In these tables each position is the sum of the widths before it: {6, 10} follows a glyph 10
// wide at 0. Changing one width therefore shifts the rest of its row.
constexpr G kLargeGlyphs[] = {{10, 0}, {6, 10}, {10, 16}, {10, 26}, {11, 36}, {10, 47}, {10, 57}, {11, 67},
                              {10, 78}, {10, 88}, {10, 98}, {10, 108}, {10, 118}, {10, 128}, {10, 138},
                              {10, 148}, {8, 158}, {8, 166}, {2, 174}, {2, 176}, {10, 178}, {10, 188},
                              {10, 198}, {2, 208}, {5, 210}, {5, 215}, {2, 220}};
constexpr G kRateGlyphs[] = {{5, 0}, {2, 5}, {5, 7}, {5, 12}, {5, 17}, {5, 22}, {5, 27}, {5, 32}, {5, 37},
                             {5, 42}, {7, 47}, {5, 54}, {5, 59}, {5, 64}, {5, 69}, {5, 74}, {1, 79}};
constexpr G kParenGlyphs[] = {{4, 0}, {2, 4}, {4, 6}, {4, 10}, {4, 14}, {4, 18},
                              {4, 22}, {4, 26}, {4, 30}, {4, 34}, {2, 38}};
constexpr G kMediumGlyphs[] = {{6, 0}, {4, 6}, {6, 10}, {6, 16}, {6, 22}, {6, 28}, {6, 34}, {6, 40}, {6, 46},
                               {6, 52}, {2, 58}, {2, 60}, {6, 62}, {6, 68}, {6, 74}, {6, 80}, {6, 86}, {6, 92},
                               {5, 98}, {5, 103}, {5, 108}, {5, 113}, {5, 118}, {2, 123}, {4, 125}, {4, 129},
                               {2, 133}};
constexpr G kSmallGlyphs[] = {{6, 0}, {6, 6}, {6, 12}, {6, 18}, {6, 24}, {6, 30}, {6, 36},
                              {6, 42}, {6, 48}, {6, 54}, {2, 60}, {2, 62}, {3, 64}, {6, 67},
                              {7, 73}, {11, 80}, {2, 91}, {3, 93}, {3, 96}, {1, 99}};
constexpr G kBinaryGlyphs[] = {{5, 0}, {4, 5}, {8, 9}, {2, 17}, {10, 19}, {10, 29}, {10, 39}, {2, 49}, {2, 51},
                               {2, 53}};

// charset and glyphs run in parallel, character i being drawn with glyph i, so an insertion in one
// needs the same in the other. Height and spacing are base pixels.
struct FontSpec {
    std::u16string_view charset;
    std::span<const G> glyphs;
    int height, spacing, normalId, largeId;
};

FontSpec spec(DigitFontId f)
{
    switch (f) {
    case DigitFontId::Large: return {u"0123456789ABCDEF-+,.ero ()'", kLargeGlyphs, 24, 2, id::kLargeFont, id::kLargeFont2x};
    case DigitFontId::Rate: return {u"0123456789%rate=.", kRateGlyphs, 7, 1, id::kRateFont, id::kRateFont2x};
    case DigitFontId::Paren: return {u"0123456789(", kParenGlyphs, 7, 1, id::kParenFont, id::kParenFont2x};
    case DigitFontId::Medium: return {u"0123456789.,ABCDEFero-+ ()'", kMediumGlyphs, 12, 1, id::kMediumFont, id::kMediumFont2x};
    case DigitFontId::Small: return {u"0123456789.,-e+% ()'", kSmallGlyphs, 11, 2, id::kSmallFont, id::kSmallFont2x};
    case DigitFontId::Binary: return {u"01-,ero. '", kBinaryGlyphs, 24, 1, id::kBinaryFont, id::kBinaryFont2x};
    }
    // A value outside the enumerators gives a font that maps no character.
    return {u"", {}, 0, 0, 0, 0};
}

} // namespace

// stripAsset_ stays 0 here, so strip() answers the given image and loads nothing.
DigitFont::DigitFont(std::u16string_view charset, std::span<const GlyphMetrics> glyphs, const QImage& strip,
                     int height, int spacing, int scaleShift)
    : charset_(charset), strip_(toSurface(strip)), height_(height), spacing_(spacing)
{
    setGlyphs(charset, glyphs, scaleShift);
}

DigitFont::DigitFont(std::u16string_view charset, std::span<const GlyphMetrics> glyphs, int stripAsset, int height,
                     int spacing, int scaleShift)
    : charset_(charset), height_(height), spacing_(spacing), stripAsset_(stripAsset)
{
    setGlyphs(charset, glyphs, scaleShift);
}

// Pairs characters and glyphs by index and ignores the surplus of the longer list. Of a repeated
// character the later glyph wins. Characters have to lie below 256, as the map keeps just the low
// byte, and indices below 255, which is kNoGlyph.
void DigitFont::setGlyphs(std::u16string_view charset, std::span<const GlyphMetrics> glyphs, int scaleShift)
{
    map_.fill(kNoGlyph);
    const std::size_t count = std::min(charset.size(), glyphs.size());
    for (std::size_t i = 0; i < count; ++i) {
        map_[charset[i] & 0xFF] = std::uint8_t(i);
        // With a shift of 1, {6, 10} becomes {12, 20}.
        glyphs_.push_back({glyphs[i].width << scaleShift, glyphs[i].x << scaleShift});
    }
}

DigitFont DigitFont::builtIn(DigitFontId f, const DisplayScale& scale)
{
    const FontSpec s = spec(f);
    // The strip chosen by displayClass has to be drawn at the size scaleShift gives, because the
    // shifted metrics are used as pixel positions in it.
    return DigitFont(s.charset, s.glyphs, scale.displayClass == 1 ? s.largeId : s.normalId, scale.px(s.height),
                     scale.px(s.spacing), scale.scaleShift);
}

const QImage& DigitFont::strip() const
{
    // A nonzero id means not decoded yet. The first call writes the mutable members even on a
    // const font, so threads sharing a font must not race for it.
    if (stripAsset_ != 0) {
        strip_ = assetImage(stripAsset_);
        stripAsset_ = 0;
    }
    return strip_;
}

std::u16string_view DigitFont::charset(DigitFontId f)
{
    return spec(f).charset;
}

int DigitFont::glyphWidth(char16_t ch) const
{
    const int g = glyphIndex(ch);
    return g == kNoGlyph ? 0 : glyphs_[std::size_t(g)].width;
}

void DigitFont::drawGlyph(int index, QImage& dc, int x, int y) const
{
    const GlyphMetrics& g = glyphs_[std::size_t(index)];
    // The glyphs stand in a single row, hence the source y of 0.
    maskedCopy(dc, x, y, strip(), g.x, 0, g.width, height_);
}

int DigitFont::drawForward(char16_t ch, QImage& dc, int x, int y, int limit) const
{
    const int g = glyphIndex(ch);
    if (g == kNoGlyph)
        return x;
    const int w = glyphs_[std::size_t(g)].width;
    // With limit 100 and a glyph 10 wide, x = 88 draws (98 < 99) and x = 89 does not.
    if (x + w < limit - 1)
        drawGlyph(g, dc, x, y);
    // Moves on even when the glyph was left out, so that a narrower character later in the text
    // cannot slip in after the gap.
    return x + w + spacing_;
}

int DigitFont::drawBackward(char16_t ch, QImage& dc, int x, int y, int limit) const
{
    const int g = glyphIndex(ch);
    if (g == kNoGlyph)
        return x;
    const int w = glyphs_[std::size_t(g)].width;
    // Here x is the exclusive right edge. With limit 0 and a glyph 10 wide, x = 11 still draws and
    // x = 10 does not.
    if (x - w >= limit + 1)
        drawGlyph(g, dc, x - w, y);
    return x - w - spacing_;
}

} // namespace tb
