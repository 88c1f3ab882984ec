// Read-out text drawing with its cut rules, the parenthesis count, the marker and
// the context menu of a panel.
#include <gtest/gtest.h>

#include <set>
#include <QAction>
#include <QMenu>

#include "platform/Drawing.h"
#include "skin/DigitFont.h"
#include "skin/DisplayPanel.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

// Paints small panels into plain QImages and compares the columns and pixels that changed. The
// font is made of solid black blocks, so where a glyph starts, ends or is cut can be read as a set
// of column numbers on one pixel row. The fixture supplies a white 60 by 30 surface, that font and
// the unscaled display scale; tests that need more room or the doubled scale make their own. A
// panel receives pointers to its font and text, so both are declared ahead of it and outlive it.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kFill = qRgb(120, 201, 255);

// Glyphs '0' (3 wide), '1' (2), '(' (2): a strip that is ink everywhere, so each
// glyph paints a solid block.
DigitFont blockFont(int scaleShift = 0)
{
    // Pairs of width and x offset in the strip: 0..2, 3..4 and 5..6, together the 7 columns of the
    // image. The table stays in unscaled pixels while the strip, height and spacing grow with
    // scaleShift.
    static const GlyphMetrics glyphs[] = {{3, 0}, {2, 3}, {2, 5}};
    const QImage strip = test::solid(7 << scaleShift, 5 << scaleShift, qRgb(0, 0, 0));
    return DigitFont(u"01(", glyphs, strip, 5 << scaleShift, 1 << scaleShift, scaleShift);
}

std::set<int> inkColumns(const QImage& dc, int row)
{
    std::set<int> out;
    for (int x = 0; x < dc.width(); ++x)
        if (dc.pixel(x, row) == qRgb(0, 0, 0))
            out.insert(x);
    return out;
}

std::set<int> range(std::initializer_list<std::pair<int, int>> spans)
{
    std::set<int> out;
    // Both ends are inclusive, so {14, 16} stands for the three columns of a '0'.
    for (auto [a, b] : spans)
        for (int x = a; x <= b; ++x)
            out.insert(x);
    return out;
}

class DisplayPanelTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so a member that itself needs the
    // application cannot simply be added after them.
    DisplayPanelTest() { test::app(); }
    QImage dc = makeSurface(60, 30, kWhite);
    DigitFont font = blockFont();
    DisplayScale scale{};
};

TEST_F(DisplayPanelTest, TextCutsFollowTheAlignment)
{
    struct Case {
        std::u16string text;
        bool left;
        std::set<int> ink;
    };
    // Panel x 10..29 (right edge 30).
    const Case cases[] = {
        // Right-aligned from x 29: blocks end at 28, 24, 20, 16; the fifth would start at 10 (< 11).
        {u"00000000", false, range({{14, 16}, {18, 20}, {22, 24}, {26, 28}})},
        {u"10", false, range({{26, 28}, {23, 24}})},
        // A character without a glyph takes no room.
        {u"0x0", false, range({{26, 28}, {22, 24}})},
        {u"0\u01300", false, range({{26, 28}, {22, 24}})},
        // Left-aligned: the fifth block would end at 29, not before 29.
        {u"00000000", true, range({{10, 12}, {14, 16}, {18, 20}, {22, 24}})},
        {u"1(", true, range({{10, 11}, {13, 14}})},
        {u"", true, {}},
    };
    for (const Case& c : cases) {
        // The surface is shared by the cases, so ink from the one before has to go first.
        dc.fill(kWhite);
        const std::u16string text = c.text;
        DisplayPanel panel(scale, 10, 5, 20, 10, &font, &text, QColor(kFill), c.left ? DisplayPanel::LeftAligned : 0);
        panel.paint(dc);
        EXPECT_EQ(inkColumns(dc, 12), c.ink) << (c.left ? "left " : "right ") << c.text.size();
        // Glyphs sit on the bottom edge: rows 10..14 of the panel 5..14.
        EXPECT_TRUE(inkColumns(dc, 9).empty());
        EXPECT_EQ(inkColumns(dc, 14), c.ink);
        EXPECT_EQ(dc.pixel(29, 9), kFill);
        EXPECT_EQ(dc.pixel(30, 9), kWhite); // nothing outside the panel
    }
}

TEST_F(DisplayPanelTest, DoubledScaleDoublesGlyphsAndPanel)
{
    // The panel takes unscaled coordinates and doubles them itself: 10, 5, 20, 10 covers columns
    // 20..59 and rows 10..29.
    const DisplayScale two{1, 1};
    const DigitFont big = blockFont(1);
    QImage wide = makeSurface(120, 60, kWhite);
    const std::u16string text = u"10";
    DisplayPanel panel(two, 10, 5, 20, 10, &big, &text, QColor(kFill), 0);
    panel.paint(wide);
    // Right edge 60: '0' 6 wide ends at 58, spacing 2, '1' 4 wide ends at 52.
    EXPECT_EQ(inkColumns(wide, 25), range({{47, 50}, {53, 58}}));
    EXPECT_EQ(wide.pixel(20, 10), kFill);
    EXPECT_EQ(wide.pixel(20, 9), kWhite);
}

TEST_F(DisplayPanelTest, ParenCountShowsOnlyWhenOpen)
{
    // With no text to draw, the ink found below can come only from the count.
    const std::u16string text;
    QImage big = makeSurface(240, 40, kWhite);
    DisplayPanel panel(scale, 26, 9, 207, 24, &font, &text, QColor(kFill), 0);
    int open = 0;
    // The source captures open by reference, so changing the variable is enough for the next paint
    // to show another count.
    panel.setParenSource(&font, [&] { return open; });
    panel.paint(big);
    EXPECT_TRUE(inkColumns(big, 9).empty());
    EXPECT_EQ(big.pixel(28, 7), kFill); // the count's area is cleared above the panel

    open = 1;
    panel.paint(big);
    EXPECT_EQ(inkColumns(big, 9), range({{28, 29}, {31, 32}})); // "1(" from x 28, top 7

    open = 10;
    panel.paint(big);
    // The number is written in decimal and followed by one '(': '1' at 28..29, '0' at 31..33, '('
    // at 35..36.
    EXPECT_EQ(inkColumns(big, 9), range({{28, 29}, {31, 33}, {35, 36}}));
}

TEST_F(DisplayPanelTest, MarkerFadesOneLevelPerTick)
{
    const std::u16string text;
    QImage field = makeSurface(60, 30, kWhite);
    DisplayPanel panel(scale, 10, 5, 40, 11, &font, &text, QColor(kWhite), 0);
    const auto levelAfterTick = [&] {
        panel.markerTick(field);
        const int grey = qRed(field.pixel(10, 9)); // inside the triangle (10,5)-(10,13)-(14,9)
        // Level 0 is black and level 4 is 4 * 63 = 252, just short of white.
        EXPECT_EQ(grey, panel.markerLevel() * 63);
        return panel.markerLevel();
    };
    std::vector<int> levels;
    for (int i = 0; i < 9; ++i)
        levels.push_back(levelAfterTick());
    // The level turns round at both ends, 4 and 0, without repeating either.
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 0, 1}));

    panel.markerShow(field);
    EXPECT_EQ(field.pixel(10, 9), qRgb(0, 0, 0));
    // The ninth tick left level 1 and rising, which would give 2 next. Showing restarts at 0, so
    // the tick gives 1.
    EXPECT_EQ(levelAfterTick(), 1);
    panel.markerHide(field);
    EXPECT_EQ(field.pixel(10, 9), qRgb(252, 252, 252));
    // Hiding jumps to level 4, the upper end, from where the next tick goes down to 3.
    EXPECT_EQ(levelAfterTick(), 3);
    EXPECT_EQ(field.pixel(15, 9), kWhite); // right of the triangle's tip
}

TEST_F(DisplayPanelTest, PasteIsDisabledOnReadOnlyPanels)
{
    const std::u16string text;
    QMenu menu;
    QAction* copy = menu.addAction(QStringLiteral("copy"));
    copy->setData(21003);
    QAction* paste = menu.addAction(QStringLiteral("paste"));
    paste->setData(DisplayPanel::kPasteCommand);
    DisplayPanel(scale, 0, 0, 10, 10, &font, &text, QColor(kFill), DisplayPanel::ReadOnly).prepareContextMenu(menu);
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_TRUE(copy->isEnabled());
    // The same menu is used again with paste still disabled, so a writable panel has to enable it
    // and not merely leave it alone.
    DisplayPanel(scale, 0, 0, 10, 10, &font, &text, QColor(kFill), 0).prepareContextMenu(menu);
    EXPECT_TRUE(paste->isEnabled());
}

TEST_F(DisplayPanelTest, BuiltInFontsHaveTheirCharsets)
{
    const DigitFont large = DigitFont::builtIn(DigitFontId::Large, scale);
    EXPECT_EQ(large.height(), 24);
    EXPECT_EQ(large.glyphWidth(u'4'), 11);
    EXPECT_EQ(large.glyphWidth(u'\''), 2);
    EXPECT_FALSE(large.hasGlyph(u'x'));
    // Sizes are reported in pixels of the doubled scale.
    const DigitFont binary = DigitFont::builtIn(DigitFontId::Binary, DisplayScale{1, 1});
    EXPECT_EQ(binary.height(), 48);
    EXPECT_EQ(binary.spacing(), 2);
    EXPECT_EQ(binary.glyphWidth(u'-'), 16);
    EXPECT_FALSE(binary.hasGlyph(u'2'));
}

} // namespace
} // namespace tb
