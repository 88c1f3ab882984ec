// The three plots drawn: every pixel in the bitmap's palette at both scales,
// the colours of each kind where its geometry puts them, the no-data picture,
// tick dots and their selection.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "statistics/RegressionModel.h"
#include "statistics/gui/PlotImage.h"
#include "statistics/gui/PlotView.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

const NumberSettings kSettings;
// Colours as 0xRRGGBB (the alpha byte masked off).
constexpr QRgb kBlue = 0x0000FF, kRed = 0xFF0000, kWhite = 0xFFFFFF, kGrid = 0xC8C8C8, kGrey = 0x969696, kBlack = 0,
               kGreen = 0x00FF00;

// QImage::pixel gives 0xFF in the top byte of an opaque pixel, so without the mask no constant
// above would compare equal.
QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

// Whether `colour` appears within `r` pixels of (x, y).
bool near(const QImage& image, int x, int y, QRgb colour, int r = 1)
{
    // Searches a square of 2r + 1 pixels a side, nine pixels for r = 1. Places outside the image
    // are skipped, so a point on the edge may be asked for.
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (image.valid(x + dx, y + dy) && at(image, x + dx, y + dy) == (colour & 0xFFFFFFu))
                return true;
    return false;
}

// Each distinct colour once, however many pixels have it: for checks on what must not appear at
// all.
std::set<QRgb> colours(const QImage& image)
{
    std::set<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.insert(at(image, x, y));
    return out;
}

const std::vector<double> kX{1, 2, 3, 4, 5}, kY{2, 4, 5, 4, 5};

// One plot of each kind and data set, with and without data, and with tick
// dots (labels too wide) and a selected one.
std::vector<std::function<QImage(int)>> everyPlot()
{
    // Static, so the lambdas can use them without a capture and they still exist when the lambdas
    // are called after this function has returned.
    static const std::vector<double> wide{12345.5, 12346.25, 12349.75}, none;
    return {
        [](int s) { LinePlot p(s); p.compute(kX, 1, 5, kXList, kSettings); return p.render(); },
        [](int s) { LinePlot p(s); p.compute(kX, kY, 1, 5, kSettings); return p.render(); },
        [](int s) { HistogramPlot p(s, 10); p.compute(kY, 2, 5, kYList, kSettings); return p.render(); },
        [](int s) { HistogramPlot p(s, 15); p.compute(kX, kY, 1, 5, kSettings); return p.render(); },
        [](int s) {
            // The plot gets the model by pointer. Declared before the plot, the model outlives it
            // and is still there for render.
            LinearModel m;
            m.fit(kX.data(), kY.data(), 5);
            ScatterPlot p(s);
            p.compute(kX, kY, 5, &m, kSettings);
            return p.render();
        },
        [](int s) { LinePlot p(s); p.compute(none, 0, 0, kXList, kSettings); return p.render(); },
        [](int s) {
            LinePlot p(s);
            p.compute(wide, 12345.5, 12349.75, kXList, kSettings);
            p.render(); // lays the labels out: dots
            const PlotFrame& f = p.frame();
            const int tick = p.geometry().verticalAxis().tick(2).position;
            // The hit also selects the tick, so the second render draws it in the selected colour.
            // This is the one entry with a selected dot.
            EXPECT_TRUE(p.hitTest(f.x0 - 7 * f.k, f.y0 - tick).hit);
            return p.render();
        },
    };
}

TEST(PlotsTest, EveryPixelIsInThePalette)
{
    test::app();
    // The shift doubles both sides: 240 x 200 pixels at 0, 480 x 400 at 1.
    for (int shift : {0, 1}) {
        int n = 0;
        for (const auto& plot : everyPlot()) {
            const QImage image = plot(shift);
            SCOPED_TRACE(::testing::Message() << "plot " << n++ << " at scale " << (1 << shift));
            ASSERT_EQ(image.size(), QSize(240 << shift, 200 << shift));
            BitmapExporter bitmap(image.width(), image.height());
            // mapToPalette returns how many pixels had no exact palette colour. Zero means that
            // the saved bitmap loses nothing against the picture shown.
            EXPECT_EQ(PlotImage::mapToPalette(image, bitmap), 0u);
        }
    }
}

TEST(PlotsTest, MappingFindsColoursOutsideThePalette)
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(kWhite);
    // The same foreign colour on two pixels: with the third one below, the result is 3, because
    // pixels are counted and not colours.
    image.setPixel(1, 0, qRgb(250, 5, 5));
    image.setPixel(2, 0, qRgb(250, 5, 5));
    // Differs from the grey 150, 150, 150 by only 10 in red and in blue, so grey is the entry it
    // must fall to.
    image.setPixel(3, 1, qRgb(140, 150, 160));
    BitmapExporter bitmap(4, 2);
    EXPECT_EQ(PlotImage::mapToPalette(image, bitmap), 3u);
    EXPECT_EQ(bitmap.pixel(1, 0), BitmapExporter::Red);
    EXPECT_EQ(bitmap.pixel(2, 0), BitmapExporter::Red);
    EXPECT_EQ(bitmap.pixel(3, 1), BitmapExporter::Grey);
    // A pixel that has a palette colour keeps it and isn't counted.
    EXPECT_EQ(bitmap.pixel(0, 0), BitmapExporter::White);
}

TEST(PlotsTest, LinePlotDrawsBluePolylineAndDots)
{
    test::app();
    for (int shift : {0, 1}) {
        LinePlot p(shift);
        p.compute(kX, 1, 5, kXList, kSettings);
        const QImage image = p.render();
        const auto& points = p.lines().points(kXList);
        SCOPED_TRACE(shift);
        // The points are image coordinates of the dots' centres, scale included.
        for (const PlotPoint& q : points)
            EXPECT_EQ(at(image, q.x, q.y), kBlue);
        // Halfway between two points lies the line.
        const PlotPoint a = points[1], b = points[2];
        // The halves are rounded down to whole pixels and may fall beside the line, so a neighbour
        // counts: one pixel away at scale 1, two at scale 2.
        EXPECT_TRUE(near(image, (a.x + b.x) / 2, (a.y + b.y) / 2, kBlue, 1 << shift));
        // Red belongs to the second list, which this plot doesn't have.
        EXPECT_FALSE(near(image, (a.x + b.x) / 2, (a.y + b.y) / 2, kRed, 3));
        // The grid runs across the plot; the frame and the legend stand where they should.
        const PlotFrame& f = p.frame();
        const int tick = p.geometry().verticalAxis().tick(1).position;
        EXPECT_EQ(at(image, f.x0 + 10 * f.k, f.y0 - tick), kGrid);
        EXPECT_EQ(at(image, f.x0, f.plotHeight / 2), kBlack);
        EXPECT_EQ(at(image, f.x0 + 10 * f.k, 185 * f.k), kBlue);
        // Where a second legend entry would have its sample: at scale 1 that is x 25 + 35 + 5 + 10
        // = 75, the place checked for red in the test with both lists. The 5 isn't scaled.
        EXPECT_EQ(at(image, f.x0 + 35 * f.k + 5 + 10 * f.k, 185 * f.k), kWhite); // one entry only
    }
}

TEST(PlotsTest, BothListLinePlotHasTwoColoursAndTwoLegendEntries)
{
    test::app();
    LinePlot p(0);
    p.compute(kX, kY, 1, 5, kSettings);
    const QImage image = p.render();
    // The second values are 2 and 4, so the two lines are apart here. At the fourth and fifth both
    // lists hold the same value, and their dots would cover each other.
    const PlotPoint y = p.lines().points(kYList)[1];
    EXPECT_EQ(at(image, y.x, y.y), kRed);
    EXPECT_EQ(at(image, 25 + 10, 185), kBlue);
    EXPECT_EQ(at(image, 25 + 35 + 5 + 10, 185), kRed);
}

TEST(PlotsTest, HistogramBarsInTheirColours)
{
    test::app();
    for (int shift : {0, 1}) {
        SCOPED_TRACE(shift);
        HistogramPlot one(shift, 10);
        one.compute(kY, 2, 5, kYList, kSettings);
        QImage image = one.render();
        const PlotRect bar = one.bins().bars(kYList).back(); // the two 5s
        // The middle of the bar shows its filling, the left edge its black outline.
        EXPECT_EQ(at(image, (bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2), kRed);
        EXPECT_EQ(at(image, bar.left, (bar.top + bar.bottom) / 2), kBlack);
        // No grid on the horizontal axis: above a short bar there is white.
        const PlotRect empty = one.bins().bars(kYList)[1];
        EXPECT_EQ(at(image, (empty.left + empty.right) / 2, 40 << shift), kWhite);

        HistogramPlot both(shift, 5);
        both.compute(kX, kY, 1, 5, kSettings);
        image = both.render();
        // With both lists each bin has a bar per list. The samples lie 2 rows above the bottom, 4
        // at double scale, to be past the outline and yet inside a low bar.
        const PlotRect x = both.bins().bars(kXList).back(), yb = both.bins().bars(kYList).back();
        EXPECT_EQ(at(image, (x.left + x.right) / 2, x.bottom - (2 << shift)), kBlue);
        EXPECT_EQ(at(image, (yb.left + yb.right) / 2, yb.bottom - (2 << shift)), kRed);
    }
}

TEST(PlotsTest, ScatterPlotRedDotsOverTheBlueCurve)
{
    test::app();
    LinearModel m;
    m.fit(kX.data(), kY.data(), 5);
    for (int shift : {0, 1}) {
        SCOPED_TRACE(shift);
        ScatterPlot p(shift);
        p.compute(kX, kY, 5, &m, kSettings);
        const QImage image = p.render();
        // A dot's centre must be red even where the curve runs through it, so the dots have to be
        // drawn after the curve.
        for (const PlotPoint& q : p.pairs().points())
            EXPECT_EQ(at(image, q.x, q.y), kRed);
        const PlotFrame& f = p.frame();
        // Curve points count from inside the frame, so x0 + 1 and 1 are added to get image
        // coordinates. The dots' points above need no such shift.
        const PlotPoint c = p.pairs().curve()[0][20];
        EXPECT_TRUE(near(image, c.x + f.x0 + 1, c.y + 1, kBlue));
        // Green is the colour of tick dots: none means that all labels had room.
        EXPECT_EQ(colours(image).count(kGreen), 0u);

        // Another model only redraws the curve; an unavailable one leaves the dots alone.
        PowerModel unavailable;
        // Only the model changes; compute isn't called again, so the dots must come from the pairs
        // already held. This model was never fitted.
        p.setModel(&unavailable);
        const QImage dotsOnly = p.render();
        EXPECT_FALSE(near(dotsOnly, c.x + f.x0 + 1, c.y + 1, kBlue));
        EXPECT_EQ(at(dotsOnly, p.pairs().points()[0].x, p.pairs().points()[0].y), kRed);
    }
}

TEST(PlotsTest, NoDataShowsTheGreyTextInTheFrame)
{
    test::app();
    const std::vector<double> none;
    for (int shift : {0, 1}) {
        HistogramPlot p(shift, 10);
        p.compute(none, none, 0, 0, kSettings);
        ASSERT_TRUE(p.noData());
        const QImage image = p.render();
        // The whole set is compared, so a grid line, a bar or a legend sample left in the picture
        // would fail here.
        EXPECT_EQ(colours(image), (std::set<QRgb>{kWhite, kBlack, kGrey}));
        const PlotFrame& f = p.frame();
        // The text stands in the middle of the frame; the legend's place is empty.
        int grey = 0;
        // Only the inside of the frame is counted, so grey found anywhere else can't stand in for
        // the text.
        for (int y = 0; y < f.plotHeight; ++y)
            for (int x = f.x0; x < f.width; ++x)
                grey += at(image, x, y) == kGrey;
        EXPECT_GT(grey, 20);
        EXPECT_EQ(at(image, f.x0 + 10 * f.k, 185 * f.k), kWhite);
    }
}

TEST(PlotsTest, WideLabelsBecomeDotsAndTheSelectedOneIsRed)
{
    test::app();
    const std::vector<double> wide{12345.5, 12346.25, 12349.75};
    LinePlot p(0);
    p.compute(wide, 12345.5, 12349.75, kXList, kSettings);
    // render must come before the axis is asked: laying out the labels is what decides between
    // text and dots.
    QImage image = p.render();
    PlotAxis& axis = p.geometry().verticalAxis();
    ASSERT_TRUE(axis.markersInstead());
    const int y = 139 - axis.tick(2).position;
    EXPECT_EQ(at(image, 25 - 7, y), kGreen);
    // Two rows below the centre still hits the dot, and the hit selects it.
    const PlotAxis::Hit hit = p.hitTest(25 - 7, y + 2);
    ASSERT_TRUE(hit.hit);
    // One pixel left of the axis at 25; the page puts its tooltip's left edge at this x.
    EXPECT_EQ(hit.anchorX, 24);
    // The image drawn earlier is a finished copy; a change of selection shows only in a new
    // render.
    image = p.render();
    EXPECT_EQ(at(image, 25 - 7, y), kRed);
    // The selected dot is one pixel larger: its outline lies one further out.
    EXPECT_EQ(at(image, 25 - 7 + 2, y), kRed);
    p.clearSelection();
    image = p.render();
    EXPECT_EQ(at(image, 25 - 7, y), kGreen);
    // Two pixels from the centre lies the black outline of a plain dot, the same place that was
    // red while the dot was selected.
    EXPECT_EQ(at(image, 25 - 7 + 2, y), kBlack);
}

} // namespace
} // namespace tb
