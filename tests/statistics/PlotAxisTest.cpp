/*
 * Checks how an axis turns a value range into ticks, and how it lays out and answers taps on the
 * tick labels. Ticks come from setRange, which also sets start and scale, or from addTick with a
 * pixel position. layoutLabels then measures the labels and decides between upright, rotated and
 * marker display, so it has to run again after a tick is added. hitTest depends on that decision
 * and changes the selected flags of the ticks. The axes here start at pixel (25, 139) at scale 1;
 * horizontal positions count to the right, vertical ones upwards.
 */
#include "statistics/PlotAxis.h"

#include "resources/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace tb {
namespace {

// Collects the label texts in tick order as UTF-8, so that they compare with plain string
// literals.
std::vector<std::string> labels(const PlotAxis& axis)
{
    std::vector<std::string> out;
    for (int i = 0; i < axis.tickCount(); ++i)
        out.push_back(res::toUtf8(axis.tick(i).label));
    return out;
}

using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

TEST(PlotAxisRange, RoundTicks)
{
    const NumberSettings settings;
    // The axis takes in a margin around lo .. hi: 2 .. 9 becomes 1 .. 10, a span of 9. The last
    // tick need not stand at the end: 0 .. 100 gives an axis from -1 to 110 with ticks every 10,
    // the last at 109. A range without width is opened by 1 on both sides, 3.3 to 2.3 .. 4.3.
    struct Case {
        double lo, hi;
        double start, scaleSpan; // span the scale covers
        Strings ticks;
    } cases[] = {
        {2, 9, 1, 9, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {0.5, 3, 0, 4, {"0", "0.5", "1", "1.5", "2", "2.5", "3", "3.5", "4"}},
        {3.3, 3.3, 2.3, 2, {"2.3", "2.8", "3.3", "3.8", "4.3"}},
        {0, 100, -1, 111, {"-1", "9", "19", "29", "39", "49", "59", "69", "79", "89", "99", "109"}},
        {-4, 0, -5, 6, {"-5", "-4", "-3", "-2", "-1", "0", "1"}},
        // The decade factor never exceeds 10: small ranges get tenths.
        {0.01234, 0.01987, 0, 0.1, {"0", "0.05", "0.1"}},
    };
    for (const auto& c : cases) {
        // The arguments after the origin are the axis length, here 140, and the extent across it,
        // 205. A horizontal axis takes them the other way round.
        PlotAxis axis(PlotAxis::Vertical, 25, 139, 140, 205);
        axis.setRange(c.lo, c.hi, settings);
        SCOPED_TRACE(::testing::Message() << c.lo << " .. " << c.hi);
        EXPECT_NEAR(axis.start(), c.start, 1e-12);
        // The scale is pixels per unit: 140 / 9, about 15.6, for the first case.
        EXPECT_NEAR(axis.scale(), 140 / c.scaleSpan, 1e-9);
        EXPECT_EQ(labels(axis), c.ticks);
        // Positions are counted from the axis start, so the first tick is at 0 whatever value it
        // carries.
        EXPECT_EQ(axis.tick(0).position, 0);
    }
}

TEST(PlotAxisRange, TwentyTicksAtMost)
{
    // Steps of 0.1 from -1 reach 0.9 at the twentieth tick; the list ends there, and the upper
    // value 1 gets no tick.
    PlotAxis axis(PlotAxis::Horizontal, 25, 139, 205, 140);
    axis.setRange(0, 1, NumberSettings{});
    ASSERT_EQ(axis.tickCount(), 20);
    EXPECT_EQ(res::toUtf8(axis.tick(0).label), "-1");
    EXPECT_EQ(res::toUtf8(axis.tick(19).label), "0.9");
    // A full axis ignores a further tick instead of growing or replacing one.
    axis.addTick(3, u"x");
    EXPECT_EQ(axis.tickCount(), 20);
}

TEST(PlotAxisRange, LabelsUseFourDigitsOnly)
{
    NumberSettings settings;
    settings.decimalSeparator = u',';
    PlotAxis axis(PlotAxis::Vertical, 25, 139, 140, 205);
    axis.setRange(1.0 / 3, 2.0 / 3, settings);
    // The label follows the decimal separator of the settings.
    EXPECT_EQ(labels(axis).front(), "0,3");
    // The shorter label format must not leak into the caller's settings, whose precision still
    // reads 12.
    EXPECT_EQ(settings.precision, 12);
}

TEST(PlotAxisRange, IntegerTicks)
{
    const NumberSettings settings;
    PlotAxis small(PlotAxis::Vertical, 25, 139, 140, 205);
    // Set before setRange, which is where the flag takes effect: the axis then runs from 0 to 3
    // without the margin that ordinary ranges get.
    small.integerTicks = true;
    small.setRange(0, 3, settings);
    EXPECT_EQ(labels(small), (Strings{"0", "1", "2", "3"}));
    EXPECT_DOUBLE_EQ(small.scale(), 140.0 / 3);
    EXPECT_EQ(small.tick(3).position, 139); // 140 is past the end: moved back by k

    // A step of 1 would need 22 ticks for 0 .. 21; the step becomes 3, and 21 = 7 * 3 ends the
    // axis exactly.
    PlotAxis wide(PlotAxis::Vertical, 25, 139, 140, 205);
    wide.integerTicks = true;
    wide.setRange(0, 21, settings);
    EXPECT_EQ(labels(wide), (Strings{"0", "3", "6", "9", "12", "15", "18", "21"}));
    EXPECT_DOUBLE_EQ(wide.scale(), 140.0 / 21);

    // The same axis is ranged again, so ticks and scale must come from the new range alone.
    wide.setRange(0, 22, settings); // 22 is not a multiple of 3: the axis runs to 24
    EXPECT_EQ(labels(wide).back(), "24");
    EXPECT_DOUBLE_EQ(wide.scale(), 140.0 / 24);

    // 0 .. 0 has no width to divide the length by, so the axis takes one whole step on either
    // side.
    PlotAxis flat(PlotAxis::Vertical, 25, 139, 140, 205);
    flat.integerTicks = true;
    flat.setRange(0, 0, settings);
    EXPECT_EQ(labels(flat), (Strings{"-1", "0", "1"}));
    EXPECT_EQ(flat.start(), -1);
}

TEST(PlotAxisTicks, AlignmentNearTheEnds)
{
    // Runs the same layout at single and double scale; the distances that decide the alignment
    // grow with k.
    for (int k : {1, 2}) {
        PlotAxis axis(PlotAxis::Horizontal, 25 * k, 139 * k, 205 * k, 140 * k, k);
        axis.addTick(1, u"a");
        // A position before the start is moved to 0. It stays the second tick, since ticks keep
        // the order in which they were added.
        axis.addTick(-4, u"b");
        // 3 * k from an end is already far enough in for a centred label; the last tick checks the
        // same distance at the far end.
        axis.addTick(3 * k, u"c");
        // At k = 2 this is 409, which is moved back to 410 - 2 = 408; at k = 1, 204 stays as it
        // is.
        axis.addTick(205 * k - 1, u"d");
        axis.addTick(205 * k - 3 * k, u"e");
        SCOPED_TRACE(k);
        EXPECT_EQ(axis.tick(0).alignment, PlotAxis::FromTick);
        EXPECT_EQ(axis.tick(1).position, 0);
        EXPECT_EQ(axis.tick(1).alignment, PlotAxis::FromTick);
        EXPECT_EQ(axis.tick(2).alignment, PlotAxis::Centred);
        EXPECT_EQ(axis.tick(3).alignment, PlotAxis::ToTick);
        EXPECT_EQ(axis.tick(3).position, 205 * k - k);
        EXPECT_EQ(axis.tick(4).alignment, PlotAxis::Centred);
        axis.clearTicks();
        EXPECT_EQ(axis.tickCount(), 0);
    }
}

// Labels 6 pixels per character.
int sixPerChar(std::u16string_view s) { return static_cast<int>(6 * s.size()); }

TEST(PlotAxisLabels, OverlapRotatesAndWideLabelsBecomeDots)
{
    PlotAxis axis(PlotAxis::Horizontal, 25, 139, 205, 140);
    // Centred, 12 pixels wide labels cover 4 .. 16 and 34 .. 46, so they stay apart. The label
    // added later at 50 would cover 44 .. 56 and run into the second one.
    axis.addTick(10, u"12");
    axis.addTick(40, u"34");
    axis.layoutLabels(sixPerChar);
    EXPECT_FALSE(axis.rotated());
    EXPECT_FALSE(axis.markersInstead());
    EXPECT_FALSE(axis.hitTest(25 + 40, 139 + 7).hit); // labels shown: nothing to tap

    axis.addTick(50, u"56"); // 4 pixels apart from the previous label's end
    axis.layoutLabels(sixPerChar);
    EXPECT_TRUE(axis.rotated());
    EXPECT_FALSE(axis.markersInstead());

    axis.addTick(100, u"123456"); // 36 pixels: wider than 30 once rotated
    axis.layoutLabels(sixPerChar);
    EXPECT_TRUE(axis.markersInstead());

    // The tap is 4 pixels from the tick at 40 and 6 from the one at 50, so the nearer one answers.
    PlotAxis::Hit hit = axis.hitTest(25 + 44, 139 + 10);
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.label, u"34");
    EXPECT_EQ(hit.anchorX, 25 + 40);
    EXPECT_EQ(hit.anchorY, 139 + 14);
    // hitTest does more than look up: it also marks the tick it found.
    EXPECT_TRUE(axis.tick(1).selected);
    EXPECT_FALSE(axis.hitTest(25 + 44, 139 + 15).hit); // below the band
    EXPECT_FALSE(axis.tick(1).selected);               // a tap clears the selection first
    // 75 is 25 pixels away from both neighbours, at 50 and 100, too far for either.
    EXPECT_FALSE(axis.hitTest(25 + 75, 139).hit);      // between ticks
}

TEST(PlotAxisLabels, VerticalDots)
{
    PlotAxis axis(PlotAxis::Vertical, 25, 139, 140, 205);
    axis.addTick(20, u"123");  // 18 pixels: fits in 25 - 3
    axis.layoutLabels(sixPerChar);
    EXPECT_FALSE(axis.markersInstead());
    axis.addTick(70, u"1234"); // 24 pixels: does not
    axis.layoutLabels(sixPerChar);
    ASSERT_TRUE(axis.markersInstead());
    // Taps count up to 14 pixels left of the axis; the check with 15 below misses. The 6 pixels
    // along the axis are still near enough to the tick at 70.
    PlotAxis::Hit hit = axis.hitTest(25 - 14, 139 - 70 + 6);
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.label, u"1234");
    EXPECT_EQ(hit.anchorX, 24);
    EXPECT_EQ(hit.anchorY, 139 - 70);
    EXPECT_FALSE(axis.hitTest(25 - 15, 139 - 70).hit);
    // A tap on the axis line itself. Its return value is not needed, as the selected flag shows
    // the hit.
    axis.hitTest(25, 139 - 20);
    EXPECT_TRUE(axis.tick(0).selected);
    // Removes the selection without a further tap.
    axis.clearSelection();
    EXPECT_FALSE(axis.tick(0).selected);
}

} // namespace
} // namespace tb
