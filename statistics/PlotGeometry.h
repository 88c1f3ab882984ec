#pragma once
// What the three plots compute from the data before anything is drawn: the
// axes' ranges and ticks, the points of the line and scatter plots, the bins,
// counts and bars of the histogram, and the sampled regression curve. All of it
// is integer device-pixel geometry, so that drawing only issues calls.
#include "statistics/PlotAxis.h"
#include "statistics/StatDataSet.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tb {

class RegressionModel;

struct PlotPoint {
    int x = 0, y = 0;
    friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};

// A rectangle as the plots fill it: left and top inside, right and bottom just past it.
struct PlotRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PlotRect&, const PlotRect&) = default;
};

// The sizes of a plot for k = 2^scaleShift.
struct PlotFrame {
    explicit PlotFrame(int k = 1)
        : k(k), width(240 * k), height(200 * k), plotWidth(width - 35 * k), plotHeight(140 * k),
          x0(25 * k), y0(plotHeight - 1)
    {
    }
    int k, width, height, plotWidth, plotHeight, x0, y0;
};

// The value range of a plot of both lists: Y's when X is empty, the wider of
// the two when both have values, X's otherwise.
struct ValueRange {
    double minimum = 0, maximum = 0;
};
ValueRange bothListsRange(const ListSummary& x, std::uint32_t nX, const ListSummary& y, std::uint32_t nY);

// Which values a plot shows.
enum PlotDataSet : int { kXList = 0, kYList = 1, kBothLists = 2 };

// The two axes and the state every plot shares.
class PlotGeometry {
public:
    explicit PlotGeometry(int k);
    virtual ~PlotGeometry() = default;

    const PlotFrame& frame() const { return frame_; }
    PlotAxis& verticalAxis() { return vertical_; }
    PlotAxis& horizontalAxis() { return horizontal_; }
    const PlotAxis& verticalAxis() const { return vertical_; }
    const PlotAxis& horizontalAxis() const { return horizontal_; }
    bool noData() const { return noData_; }
    int dataSet() const { return dataSet_; }

    // A tap on a tick dot: the vertical axis first, then the horizontal one.
    PlotAxis::Hit hitTest(int x, int y);
    void clearSelection();

protected:
    PlotFrame frame_;
    PlotAxis vertical_, horizontal_;
    bool noData_ = true;
    int dataSet_ = kXList;
};

// Each list's values against their index, joined by lines.
class LinePlotGeometry final : public PlotGeometry {
public:
    using PlotGeometry::PlotGeometry;

    void compute(std::span<const double> values, double minimum, double maximum, int dataSet,
                 const NumberSettings& settings);
    void compute(std::span<const double> x, std::span<const double> y, double minimum, double maximum,
                 const NumberSettings& settings);

    // One point per value of the list (kXList or kYList), and the points
    // where a dot is drawn (each pixel position once).
    const std::vector<PlotPoint>& points(int list) const { return points_[list == kYList]; }
    const std::vector<PlotPoint>& dots(int list) const { return dots_[list == kYList]; }

private:
    void placePoints(std::span<const double> values, int list);

    std::vector<PlotPoint> points_[2], dots_[2];
};

// How many values fall into each of a number of equal-width bins.
class HistogramGeometry final : public PlotGeometry {
public:
    static constexpr int kMinBins = 5, kMaxBins = 15, kDefaultBins = 10;

    HistogramGeometry(int k, int bins = kDefaultBins);

    // The number of bins of later computes (5 .. 15; others are clamped).
    void rebuildBins(int bins);
    int requestedBins() const { return requestedBins_; }

    void compute(std::span<const double> values, double minimum, double maximum, int dataSet,
                 const NumberSettings& settings);
    void compute(std::span<const double> x, std::span<const double> y, double minimum, double maximum,
                 const NumberSettings& settings);

    // The bins of the last compute: 1 when all values were equal.
    int binCount() const { return binCount_; }
    double lo() const { return lo_; }
    double hi() const { return hi_; }
    // Upper edge of each bin, accumulated by addition from lo.
    const std::vector<double>& edges() const { return edges_; }
    const std::vector<int>& counts(int list) const { return counts_[list == kYList]; }
    const std::vector<PlotRect>& bars(int list) const { return bars_[list == kYList]; }

    // The bin of v: a value on an edge belongs to the bin above it, and
    // anything at or past the last edge to the last bin.
    static int binOf(double v, std::span<const double> edges);

private:
    void computeBins(std::span<const double> x, std::span<const double> y, double minimum, double maximum,
                     const NumberSettings& settings, bool split);
    void count(std::span<const double> values, std::vector<int>& counts) const;
    // `split`: both lists share each bin, X on the left half.
    void placeBars(const NumberSettings& settings, bool split);

    int requestedBins_;
    int binCount_ = 0;
    double lo_ = 0, hi_ = 0;
    std::vector<double> edges_;
    std::vector<int> counts_[2];
    std::vector<PlotRect> bars_[2];
};

// The pairs as dots and the curve of a regression model.
class ScatterPlotGeometry final : public PlotGeometry {
public:
    explicit ScatterPlotGeometry(int k);

    void compute(std::span<const double> x, std::span<const double> y, std::uint32_t pairCount,
                 const RegressionModel* model, const NumberSettings& settings);
    // Samples the curve again for another model (null: none).
    void setModel(const RegressionModel* model);

    const std::vector<PlotPoint>& points() const { return points_; }
    // Each pixel position once.
    const std::vector<PlotPoint>& dots() const { return dots_; }
    bool curveInvalid() const { return curveInvalid_; }
    // The curve in the coordinates of the curve image, whose origin lies at
    // (x0 + 1, 1): runs of finite samples, each drawn as one polyline.
    const std::vector<std::vector<PlotPoint>>& curve() const { return curve_; }
    // The curve image's size: the inside of the frame.
    int curveWidth() const { return frame_.plotWidth - 2; }
    int curveHeight() const { return frame_.plotHeight - 2; }

private:
    std::vector<PlotPoint> points_, dots_;
    std::vector<std::vector<PlotPoint>> curve_;
    bool curveInvalid_ = true;
};

} // namespace tb
