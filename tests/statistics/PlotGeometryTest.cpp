/*
 * Checks the pixel geometry of the histogram, line and scatter plots, from lists of values to
 * bars, points and curves. compute receives the values together with a range or pair count worked
 * out by the caller, then sets up the axes and shapes that the tests read back. The geometry
 * objects can be computed again, and the new result replaces the old one. Expected pixels are
 * written as sums of the frame's parts: 25 for the left edge, 140 for the height and 205 for the
 * width at scale 1. The scatter tests also need a model that was fitted beforehand.
 */
#include "statistics/PlotGeometry.h"

#include "resources/Resources.h"
#include "statistics/RegressionModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tb {
namespace {

using Strings = std::vector<std::string>;

// Label texts in tick order, converted to UTF-8 for comparison with Strings.
Strings labels(const PlotAxis& axis)
{
    Strings out;
    for (int i = 0; i < axis.tickCount(); ++i)
        out.push_back(res::toUtf8(axis.tick(i).label));
    return out;
}

// Default settings shared by the tests; const, so no test can change them for the next.
const NumberSettings kSettings;

TEST(PlotFrameTest, SizesAtBothScales)
{
    // Most sizes double with the scale, but y0 is the last pixel row of the plot height: 140 - 1 =
    // 139 and 2 * 140 - 1 = 279, not 278.
    const PlotFrame one(1), two(2);
    EXPECT_EQ(one.plotWidth, 205);
    EXPECT_EQ(one.plotHeight, 140);
    EXPECT_EQ(one.x0, 25);
    EXPECT_EQ(one.y0, 139);
    EXPECT_EQ(two.width, 480);
    EXPECT_EQ(two.height, 400);
    EXPECT_EQ(two.plotWidth, 410);
    EXPECT_EQ(two.y0, 279);
}

TEST(BothListsRangeTest, TheListsThatHaveValues)
{
    // Both summaries stay filled in throughout; the counts passed along decide which of them takes
    // part.
    ListSummary x, y;
    x.minimum = 1, x.maximum = 5;
    y.minimum = -2, y.maximum = 3;
    struct Case {
        std::uint32_t nX, nY;
        double lo, hi;
    } cases[] = {{0, 4, -2, 3}, {3, 0, 1, 5}, {3, 4, -2, 5}, {0, 0, -2, 3}};
    // With both lists in use the range is the smaller minimum and the larger maximum, -2 .. 5.
    // With neither in use the result is Y's range, as {0, 0, -2, 3} shows.
    for (const Case& c : cases) {
        const ValueRange r = bothListsRange(x, c.nX, y, c.nY);
        EXPECT_EQ(r.minimum, c.lo) << c.nX << " " << c.nY;
        EXPECT_EQ(r.maximum, c.hi) << c.nX << " " << c.nY;
    }
}

TEST(HistogramGeometryTest, ValuesOnEdgesGoToTheBinAbove)
{
    const std::vector<double> v{1, 2, 2, 3};
    HistogramGeometry h(1);
    // Ten bins over 1 .. 3 are 0.2 wide. edges()[4] is the upper edge of the bin with index 4,
    // nominally 1 + 5 * 0.2 = 2, so both 2s go to index 5. The maximum 3 has no bin above it and
    // stays in the last one.
    h.compute(v, 1, 3, kXList, kSettings);
    ASSERT_EQ(h.binCount(), 10);
    EXPECT_EQ(h.lo(), 1);
    EXPECT_EQ(h.hi(), 3);
    // The edges are accumulated, so the fifth one is a hair below 2.
    EXPECT_LT(h.edges()[4], 2.0);
    const std::vector<int> expected{1, 0, 0, 0, 0, 2, 0, 0, 0, 1};
    EXPECT_EQ(h.counts(kXList), expected);
    // The highest count is 2, and the axis runs one further, to 3.
    EXPECT_EQ(labels(h.verticalAxis()), (Strings{"0", "1", "2", "3"}));
    const Strings ticks = labels(h.horizontalAxis());
    // Ten bins have eleven boundaries, both ends included.
    ASSERT_EQ(ticks.size(), 11u);
    EXPECT_EQ(ticks[0], "1");
    EXPECT_EQ(ticks[1], "1.2");
    EXPECT_EQ(ticks[10], "3");
    EXPECT_FALSE(h.horizontalAxis().grid);
    EXPECT_TRUE(h.verticalAxis().integerTicks);
}

TEST(HistogramGeometryTest, OneValueMakesOneBin)
{
    const std::vector<double> v{4};
    HistogramGeometry h(1);
    // Minimum and maximum are equal, so there is no width to divide into ten bins; one bin of
    // width 1, from 4 to 5, takes the value.
    h.compute(v, 4, 4, kXList, kSettings);
    ASSERT_EQ(h.binCount(), 1);
    EXPECT_EQ(h.lo(), 4);
    EXPECT_EQ(h.hi(), 5);
    EXPECT_EQ(h.counts(kXList), std::vector<int>{1});
    // The bar covers the whole plot width less the margins.
    EXPECT_EQ(h.bars(kXList)[0], (PlotRect{30, 140 - 70 - 1, 30 + 195 + 1, 140}));
}

TEST(HistogramGeometryTest, FifteenBinsAreThirteenPixelsWide)
{
    std::vector<double> v;
    for (int i = 0; i <= 30; ++i)
        v.push_back(i);
    // The bin count is given to the constructor. The 195 usable pixels make 195 / 15 = 13 per bin,
    // and the values 0 .. 30 make bins 2 wide.
    HistogramGeometry h(1, 15);
    h.compute(v, 0, 30, kYList, kSettings);
    ASSERT_EQ(h.binCount(), 15);
    const auto& bars = h.bars(kYList);
    EXPECT_EQ(bars[0].left, 25 + 5);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(bars[i].right - bars[i].left, 14) << i; // t + 1: neighbours share their outline
    EXPECT_EQ(h.counts(kYList)[14], 3); // 28, 29 and the maximum 30
    EXPECT_EQ(h.dataSet(), kYList);
}

TEST(HistogramGeometryTest, BothListsSplitEachBin)
{
    // One X value and an empty Y: a single filled list is enough for the plot to have data.
    const std::vector<double> x{1}, y;
    HistogramGeometry h(1);
    h.compute(x, y, 1, 1, kSettings);
    EXPECT_FALSE(h.noData());
    EXPECT_EQ(h.dataSet(), kBothLists);
    ASSERT_EQ(h.binCount(), 1);
    // The same 195 pixels and left edge 30 as for a single list, divided at m = 30 + 97 = 127 (195
    // / 2 in whole numbers). X takes the part left of m and Y the part right of it.
    const int t = 195, u = 30, m = u + t / 2;
    EXPECT_EQ(h.bars(kXList)[0], (PlotRect{u + 1, 140 - 70 - 1, m + 1, 140}));
    // Y has no values: its bar is a flat outline on the bottom edge.
    EXPECT_EQ(h.bars(kYList)[0], (PlotRect{m, 139, u + t, 140}));
}

TEST(HistogramGeometryTest, BinCountIsClampedAndKept)
{
    // Requests are kept within 5 .. 15, both in the constructor and in rebuildBins, which may be
    // called before any compute.
    HistogramGeometry h(1, 3);
    EXPECT_EQ(h.requestedBins(), 5);
    h.rebuildBins(40);
    EXPECT_EQ(h.requestedBins(), 15);
    const std::vector<double> none;
    // The requested number is separate from the bins in use: an empty list leaves binCount at 0.
    h.compute(none, 0, 0, kXList, kSettings);
    EXPECT_TRUE(h.noData());
    EXPECT_EQ(h.binCount(), 0);
}

TEST(LinePlotGeometryTest, BothListsRunToTheLongerOne)
{
    const std::vector<double> x{1, 2, 3}, y{5, 4, 3, 2, 1};
    LinePlotGeometry p(1);
    // The range 1 .. 5 covers both lists. The index axis runs from 0 to 6, one place beyond the
    // longer list on either side, while the shorter line simply ends after its 3 points.
    p.compute(x, y, 1, 5, kSettings);
    EXPECT_EQ(p.dataSet(), kBothLists);
    EXPECT_EQ(labels(p.horizontalAxis()), (Strings{"0", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(p.points(kXList).size(), 3u);
    EXPECT_EQ(p.points(kYList).size(), 5u);
}

TEST(LinePlotGeometryTest, OneValueStandsAboveIndexOne)
{
    const std::vector<double> v{5};
    LinePlotGeometry p(1);
    p.compute(v, 5, 5, kYList, kSettings);
    EXPECT_EQ(p.dataSet(), kYList);
    // A single value has no range of its own, so the axis opens to 4 .. 6 around it.
    EXPECT_EQ(p.verticalAxis().start(), 4);
    EXPECT_EQ(labels(p.verticalAxis()).back(), "6");
    EXPECT_EQ(labels(p.horizontalAxis()), (Strings{"0", "1", "2"}));
    ASSERT_EQ(p.points(kYList).size(), 1u);
    // Index 1 of 0 .. 2 is the middle; 5 of 4 .. 6 too.
    EXPECT_EQ(p.points(kYList)[0], (PlotPoint{25 + 102, 139 - 70}));
    EXPECT_TRUE(p.points(kXList).empty());
}

TEST(LinePlotGeometryTest, NoValuesNoData)
{
    const std::vector<double> none;
    LinePlotGeometry p(1);
    p.compute(none, none, 0, 0, kSettings);
    EXPECT_TRUE(p.noData());
    // The overload for one list has to report the same, here on an object that was computed
    // before.
    p.compute(none, 0, 0, kXList, kSettings);
    EXPECT_TRUE(p.noData());
}

TEST(LinePlotGeometryTest, DotsOncePerPixel)
{
    // A thousand equal values share one height, and the last value, 3, stands apart from them.
    std::vector<double> v(1000, 2.0);
    v.push_back(3);
    LinePlotGeometry p(1);
    p.compute(v, 2, 3, kXList, kSettings);
    // The line keeps a point for every value; only the dots are thinned out.
    EXPECT_EQ(p.points(kXList).size(), 1001u);
    // 1001 indices over 205 pixels at two heights.
    EXPECT_LE(p.dots(kXList).size(), 206u);
    // The last value must keep its dot even where its pixel column already has one at the other
    // height.
    EXPECT_EQ(p.dots(kXList).back(), p.points(kXList).back());
}

TEST(ScatterPlotGeometryTest, PointsAndTheLinearCurve)
{
    const std::vector<double> x{1, 2, 3, 4, 5}, y{2, 4, 5, 4, 5};
    LinearModel model;
    // compute takes the model as it stands, so it is fitted first, over the same five pairs.
    model.fit(x.data(), y.data(), 5);
    ASSERT_TRUE(model.available());
    ScatterPlotGeometry s(1);
    s.compute(x, y, 5, &model, kSettings);
    ASSERT_EQ(s.points().size(), 5u);
    EXPECT_EQ(s.horizontalAxis().start(), 0);
    // 205 / 6 is 34.17 pixels per unit, cut to 34 for x = 1. Vertically it is 140 / 5 = 28 per
    // unit, and y = 2 is one unit above the axis start.
    EXPECT_EQ(s.verticalAxis().start(), 1);
    // x = 1 of 0 .. 6 over 205 pixels; y = 2 of 1 .. 6 over 140.
    EXPECT_EQ(s.points()[0], (PlotPoint{25 + 34, 140 - 28 - 1}));
    EXPECT_FALSE(s.curveInvalid());
    // The curve is a list of unbroken runs. A straight line is defined everywhere, so its 120
    // samples form one run.
    ASSERT_EQ(s.curve().size(), 1u);
    ASSERT_EQ(s.curve()[0].size(), 120u);
    // Curve points are counted from the left edge of the plot area, without the 25 that points()
    // includes: the sample at the axis start is at -1, not at 24.
    EXPECT_EQ(s.curve()[0][0].x, -1);
    // At x = 0 the line y = 0.6x + 2.2 stands at 2.2: (2.2 - 1) * 28 = 33.6.
    EXPECT_EQ(s.curve()[0][0].y, 140 - 33 - 2);
}

TEST(ScatterPlotGeometryTest, CurveBreaksWhereTheModelIsUndefined)
{
    const std::vector<double> x{1, 2, 4}, y{2, 4, 8};
    PowerModel model;
    model.fit(x.data(), y.data(), 3);
    ASSERT_TRUE(model.available());
    ScatterPlotGeometry s(1);
    s.compute(x, y, 3, &model, kSettings);
    // The axis starts at 0 (a whole step below 1): x^a is defined from there on.
    ASSERT_FALSE(s.curve().empty());
    // No sample may lie left of the one at the axis start, where x = 0.
    for (const auto& run : s.curve())
        for (const PlotPoint& p : run)
            EXPECT_GE(p.x, -1);

    LogarithmicModel log;
    const std::vector<double> lx{0.5, 1, 2}, ly{1, 2, 3};
    log.fit(lx.data(), ly.data(), 3);
    ASSERT_TRUE(log.available());
    // The same geometry object now takes another model, and the power curve must not remain in it.
    s.compute(lx, ly, 3, &log, kSettings);
    // ln x is not finite at x = 0 (the sample at the axis start): that sample is left out.
    ASSERT_EQ(s.curve().size(), 1u);
    EXPECT_LT(s.curve()[0].size(), 120u);
    EXPECT_GT(s.curve()[0].size(), 100u);
}

TEST(ScatterPlotGeometryTest, UnavailableModelDrawsNoCurve)
{
    const std::vector<double> x{-1, 2}, y{3, 4};
    PowerModel model;
    // The negative x has no logarithm, which the power model needs, so the fit fails.
    model.fit(x.data(), y.data(), 2);
    ASSERT_TRUE(model.notAvailable());
    ScatterPlotGeometry s(1);
    s.compute(x, y, 2, &model, kSettings);
    // Without a usable model the curve is missing, but both points are still laid out.
    EXPECT_TRUE(s.curveInvalid());
    EXPECT_TRUE(s.curve().empty());
    EXPECT_EQ(s.points().size(), 2u);
    // The pair count decides, not the size of the vectors: 0 pairs is no data although two are
    // stored.
    s.compute(x, y, 0, &model, kSettings);
    EXPECT_TRUE(s.noData());
}

TEST(PlotGeometryTest, HitTestTakesTheVerticalAxisFirst)
{
    LinePlotGeometry p(1);
    // Ticks are added to the axes directly, so the test needs no compute. Five characters are 30
    // pixels, more than the space left of the axis, so the vertical labels turn into markers.
    p.verticalAxis().addTick(70, u"12345");
    p.horizontalAxis().addTick(0, u"abcdef");
    p.horizontalAxis().addTick(2, u"ghijkl"); // overlapping: rotated, and wider than 30 once rotated
    const auto measure = [](std::u16string_view s) { return int(6 * s.size()); };
    p.verticalAxis().layoutLabels(measure);
    p.horizontalAxis().layoutLabels(measure);
    PlotAxis::Hit hit = p.hitTest(25 - 7, 139 - 70);
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.label, u"12345");
    // This tap is far from the vertical tick, so the horizontal axis answers. It lies 1 pixel from
    // both ticks, at 0 and at 2, and the first one is taken.
    hit = p.hitTest(25 + 1, 139 + 7);
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.label, u"abcdef");
    // Clears through the geometry what the last tap selected on its axis.
    p.clearSelection();
    EXPECT_FALSE(p.horizontalAxis().tick(0).selected);
}

} // namespace
} // namespace tb
