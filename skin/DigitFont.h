#pragma once
// A bitmap font of the read-outs: a monochrome strip of glyphs, drawn in black by
// masked copies so that the panel's fill shows around them.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>
#include <QImage>

namespace tb {

struct DisplayScale;

struct GlyphMetrics {
    int width; // base pixels
    int x;     // position in the strip, base pixels
};

enum class DigitFontId { Large, Rate, Paren, Medium, Small, Binary };

class DigitFont {
public:
    static constexpr std::uint8_t kNoGlyph = 255;

    DigitFont() = default;
    // `height` and `spacing` are given already scaled; glyph widths and positions are
    // scaled here.
    DigitFont(std::u16string_view charset, std::span<const GlyphMetrics> glyphs, const QImage& strip, int height,
              int spacing, int scaleShift);

    // One of the program's six fonts, with its strip for the screen's display class.
    static DigitFont builtIn(DigitFontId id, const DisplayScale& scale);
    static std::u16string_view charset(DigitFontId id);

    // Draws the glyph with its left edge at x when x + width < limit - 1; answers the
    // next x. A character without a glyph draws nothing and leaves x alone.
    int drawForward(char16_t ch, QImage& dc, int x, int y, int limit) const;
    // Draws the glyph with its right edge at x when its left edge is >= limit + 1;
    // answers the next x.
    int drawBackward(char16_t ch, QImage& dc, int x, int y, int limit) const;

    int height() const { return height_; }
    int spacing() const { return spacing_; }
    int glyphIndex(char16_t ch) const { return ch < 256 ? map_[ch] : kNoGlyph; }
    bool hasGlyph(char16_t ch) const { return glyphIndex(ch) != kNoGlyph; }
    int glyphWidth(char16_t ch) const;
    const QImage& strip() const;

private:
    DigitFont(std::u16string_view charset, std::span<const GlyphMetrics> glyphs, int stripAsset, int height,
              int spacing, int scaleShift);
    void setGlyphs(std::u16string_view charset, std::span<const GlyphMetrics> glyphs, int scaleShift);
    void drawGlyph(int index, QImage& dc, int x, int y) const;

    std::u16string charset_;
    std::array<std::uint8_t, 256> map_{};
    std::vector<GlyphMetrics> glyphs_; // scaled
    // A built-in font's strip is decoded when first drawn: most screens use two or
    // three of the six fonts.
    mutable QImage strip_;
    int height_ = 0;
    int spacing_ = 0;
    mutable int stripAsset_ = 0; // the asset id while not decoded, else 0
};

} // namespace tb
