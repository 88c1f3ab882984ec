/*
 * Computes the pixel geometry of the line plot, histogram and scatter plot. Each compute clears
 * its old results, stops early when there is no data, sets the axes, and only then converts values
 * with the scale and start those axes chose, so that order must stay. Points are afterwards
 * thinned to one dot per pixel. Image y grows downward, so heights are subtracted from the base of
 * the plot.
 */
#include "statistics/PlotGeometry.h"

#include "engine/DisplayNumber.h"
#include "statistics/RegressionModel.h"

#include <algorithm>
#include <cmath>

namespace tb {

namespace {

// Truncation toward zero, as every conversion of the plots does; values far
// outside any image are held at a bound so that the conversion stays defined.
int toPixel(double v)
{
    // Fits an int with plenty of room, so adding frame offsets afterwards can't overflow.
    constexpr double kBound = 1e8;
    // clamp would let NaN through, and converting it to int is undefined.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -kBound, kBound));
}

std::u16string numberText(double v, const NumberSettings& settings)
{
    DisplayNumber number(settings);
    number.setDouble(v);
    return number.formatResult();
}

// Each position of `points` once (a dot drawn twice is the same dot), so that
// drawing large data sets costs at most one dot per pixel.
class DotFilter {
public:
    explicit DotFilter(const PlotFrame& f) : width_(f.width), height_(f.height), seen_(std::size_t(f.width) * f.height) {}

    void add(const std::vector<PlotPoint>& points, std::vector<PlotPoint>& dots)
    {
        dots.clear();
        for (const PlotPoint& p : points) {
            // Points outside the image have no cell in the table and are passed on unfiltered.
            if (p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_) {
                const std::size_t at = std::size_t(p.y) * width_ + p.x;
                if (seen_[at])
                    continue;
                seen_[at] = true;
            }
            dots.push_back(p);
        }
    }

private:
    int width_, height_;
    std::vector<bool> seen_;
};

} // namespace

ValueRange bothListsRange(const ListSummary& x, std::uint32_t nX, const ListSummary& y, std::uint32_t nY)
{
    // The summary of an empty list must not affect the range. With both filled, x from 2 to 9 and
    // y from -1 to 4 give -1 to 9.
    if (nX == 0)
        return {y.minimum, y.maximum};
    if (nY == 0)
        return {x.minimum, x.maximum};
    return {std::min(x.minimum, y.minimum), std::max(x.maximum, y.maximum)};
}

// The axis initialisers read frame_, so it must be declared before both axes in the class. Each
// axis gets its own length and the other's as span.
PlotGeometry::PlotGeometry(int k)
    : frame_(k), vertical_(PlotAxis::Vertical, frame_.x0, frame_.y0, frame_.plotHeight, frame_.plotWidth, k),
      horizontal_(PlotAxis::Horizontal, frame_.x0, frame_.y0, frame_.plotWidth, frame_.plotHeight, k)
{
}

PlotAxis::Hit PlotGeometry::hitTest(int x, int y)
{
    // The strips of the two axes overlap near the origin, and there the vertical axis wins.
    PlotAxis::Hit hit = vertical_.hitTest(x, y);
    if (!hit.hit)
        hit = horizontal_.hitTest(x, y);
    return hit;
}

void PlotGeometry::clearSelection()
{
    vertical_.clearSelection();
    horizontal_.clearSelection();
}

// ---- line plot

void LinePlotGeometry::placePoints(std::span<const double> values, int list)
{
    // The comparison picks the slot: 0 for x, 1 for y.
    std::vector<PlotPoint>& out = points_[list == kYList];
    out.resize(values.size());
    // Values are numbered from 1, which leaves a gap of one unit before the first. Three values on
    // an axis of 200 pixels from 0 to 4 have a scale of 50 and sit 50, 100 and 150 pixels from the
    // origin.
    const double hs = horizontal_.scale(), vs = vertical_.scale(), start = vertical_.start();
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = {toPixel(double(i + 1) * hs) + frame_.x0, frame_.y0 - toPixel((values[i] - start) * vs)};
}

void LinePlotGeometry::compute(std::span<const double> values, double minimum, double maximum, int dataSet,
                               const NumberSettings& settings)
{
    // Anything other than kYList counts as the x list.
    const int list = dataSet == kYList ? kYList : kXList;
    const std::span<const double> none;
    if (list == kXList)
        compute(values, none, minimum, maximum, settings);
    else
        compute(none, values, minimum, maximum, settings);
    // Set after the call, because the two-list version stores kBothLists.
    dataSet_ = list;
}

void LinePlotGeometry::compute(std::span<const double> x, std::span<const double> y, double minimum, double maximum,
                               const NumberSettings& settings)
{
    dataSet_ = kBothLists;
    points_[0].clear();
    points_[1].clear();
    dots_[0].clear();
    dots_[1].clear();
    noData_ = x.empty() && y.empty();
    if (noData_)
        return;
    vertical_.setRange(minimum, maximum, settings);
    // Must be set before setRange, which chooses its kind of ticks by it.
    horizontal_.integerTicks = true;
    // The longer list decides the length, with one unit spare at the end.
    horizontal_.setRange(0, double(std::max(x.size(), y.size()) + 1), settings);
    placePoints(x, kXList);
    placePoints(y, kYList);
    // One filter per list: a filter remembers its pixels between calls, so a shared one would drop
    // y dots that fall on x dots.
    DotFilter xDots(frame_), yDots(frame_);
    xDots.add(points_[0], dots_[0]);
    yDots.add(points_[1], dots_[1]);
}

// ---- histogram

HistogramGeometry::HistogramGeometry(int k, int bins) : PlotGeometry(k)
{
    vertical_.integerTicks = true;
    horizontal_.grid = false;
    rebuildBins(bins);
}

void HistogramGeometry::rebuildBins(int bins)
{
    // Stores the clamped request and reserves space only; the bars change at the next compute.
    requestedBins_ = std::clamp(bins, kMinBins, kMaxBins);
    edges_.reserve(requestedBins_);
    for (int i = 0; i < 2; ++i) {
        counts_[i].reserve(requestedBins_);
        bars_[i].reserve(requestedBins_);
    }
}

int HistogramGeometry::binOf(double v, std::span<const double> edges)
{
    // Each edge is the upper end of its bin and belongs to the next one. With edges 2, 4 and 6,
    // the value 4 goes to bin 2. Whatever reaches the last edge, such as the maximum, falls into
    // the last bin. There must be at least one edge, or the result would be -1.
    const int n = static_cast<int>(edges.size());
    for (int i = 0; i < n; ++i)
        if (v < edges[i])
            return i;
    return n - 1;
}

void HistogramGeometry::count(std::span<const double> values, std::vector<int>& counts) const
{
    counts.assign(binCount_, 0);
    for (double v : values)
        ++counts[binOf(v, edges_)];
}

void HistogramGeometry::compute(std::span<const double> values, double minimum, double maximum, int dataSet,
                                const NumberSettings& settings)
{
    const int list = dataSet == kYList ? kYList : kXList;
    const std::span<const double> none;
    // The list that isn't shown is passed empty, so its counts are all 0.
    if (list == kXList)
        computeBins(values, none, minimum, maximum, settings, false);
    else
        computeBins(none, values, minimum, maximum, settings, false);
    dataSet_ = list;
}

void HistogramGeometry::compute(std::span<const double> x, std::span<const double> y, double minimum,
                                double maximum, const NumberSettings& settings)
{
    computeBins(x, y, minimum, maximum, settings, true);
    dataSet_ = kBothLists;
}

void HistogramGeometry::computeBins(std::span<const double> x, std::span<const double> y, double minimum,
                                    double maximum, const NumberSettings& settings, bool split)
{
    for (int i = 0; i < 2; ++i) {
        counts_[i].clear();
        bars_[i].clear();
    }
    edges_.clear();
    binCount_ = 0;
    noData_ = x.empty() && y.empty();
    if (noData_)
        return;
    // Whole-number limits. If minimum and maximum are the same whole number, say 5, the range
    // would have no width, so it becomes 5 to 6 with a single bin. requestedBins_ is untouched and
    // applies again to the next data.
    lo_ = std::floor(minimum);
    hi_ = std::ceil(maximum);
    binCount_ = requestedBins_;
    if (lo_ == hi_) {
        binCount_ = 1;
        hi_ = lo_ + 1;
    }
    const double w = (hi_ - lo_) / binCount_;
    double e = lo_ + w;
    for (int i = 0; i < binCount_; ++i) {
        // Edges are added up step by step: 0 to 10 in five bins gives 2, 4, 6, 8 and 10. Rounding
        // may leave the last one slightly off hi_, which does no harm because binOf puts the rest
        // in the last bin.
        edges_.push_back(e);
        e = e + w;
    }
    count(x, counts_[0]);
    count(y, counts_[1]);
    int largest = 0;
    for (int i = 0; i < 2; ++i)
        for (int c : counts_[i])
            largest = std::max(largest, c);
    // One more than the largest count leaves space above the tallest bar. placeBars reads this
    // scale, so it has to follow.
    vertical_.setRange(0, largest + 1, settings);
    placeBars(settings, split);
}

void HistogramGeometry::placeBars(const NumberSettings& settings, bool split)
{
    const PlotFrame& f = frame_;
    // addTick only appends, so ticks from the previous data would stay and use up the limit.
    horizontal_.clearTicks();
    // Five pixels stay free on each side, and the division drops the remainder: 200 pixels and 6
    // bins give bars 31 wide, with 4 more pixels unused at the right.
    const int t = (f.plotWidth - 10) / binCount_;
    int u = f.x0 + 5;
    horizontal_.addTick(5, numberText(lo_, settings));
    NumberSettings four = settings;
    // Edges can be long fractions, such as thirds, so their labels are shortened; lo_ is a whole
    // number and keeps the user's precision.
    four.precision = 4;
    const double vs = vertical_.scale();
    for (int i = 0; i < binCount_; ++i) {
        // An empty bin gives plotHeight - 1, one above the bottom value used for the bars.
        auto top = [&](int list) { return f.plotHeight - toPixel(counts_[list][i] * vs) - 1; };
        if (split) {
            // x takes the left half of the bin and y the right. With u = 5 and t = 30, m is 20 and
            // the bars run from 6 to 21 and from 20 to 35.
            const int m = u + t / 2;
            bars_[0].push_back({u + 1, top(0), m + 1, f.plotHeight});
            bars_[1].push_back({m, top(1), u + t, f.plotHeight});
        } else {
            bars_[0].push_back({u, top(0), u + t + 1, f.plotHeight});
            bars_[1].push_back({u, top(1), u + t + 1, f.plotHeight});
        }
        u = u + t;
        // Ticks mark the right end of each bin and are measured from the axis origin, hence the
        // subtraction.
        horizontal_.addTick(u - f.x0, numberText(edges_[i], four));
    }
}

// ---- scatter plot

ScatterPlotGeometry::ScatterPlotGeometry(int k) : PlotGeometry(k) {}

void ScatterPlotGeometry::compute(std::span<const double> x, std::span<const double> y, std::uint32_t pairCount,
                                  const RegressionModel* model, const NumberSettings& settings)
{
    // Only complete pairs can be plotted, so the shortest of the three lengths counts.
    const std::size_t n = std::min<std::size_t>({pairCount, x.size(), y.size()});
    points_.clear();
    dots_.clear();
    dataSet_ = kBothLists;
    noData_ = n == 0;
    if (noData_) {
        curve_.clear();
        curveInvalid_ = true;
        return;
    }
    // The limits are taken from the plotted pairs alone, so unpaired values in a longer list don't
    // stretch the axes.
    double xLo = x[0], xHi = x[0], yLo = y[0], yHi = y[0];
    for (std::size_t i = 1; i < n; ++i) {
        if (x[i] < xLo)
            xLo = x[i];
        if (x[i] > xHi)
            xHi = x[i];
        if (y[i] < yLo)
            yLo = y[i];
        if (y[i] > yHi)
            yHi = y[i];
    }
    horizontal_.setRange(xLo, xHi, settings);
    vertical_.setRange(yLo, yHi, settings);
    const double hs = horizontal_.scale(), hStart = horizontal_.start();
    const double vs = vertical_.scale(), vStart = vertical_.start();
    points_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        points_[i] = {toPixel((x[i] - hStart) * hs) + frame_.x0,
                      frame_.plotHeight - toPixel((y[i] - vStart) * vs) - 1};
    DotFilter(frame_).add(points_, dots_);
    // Comes last because the curve is sampled with the axes just set.
    setModel(model);
}

void ScatterPlotGeometry::setModel(const RegressionModel* model)
{
    curve_.clear();
    // Also works on its own, to change the curve while the points stay; it then relies on the axes
    // of the last compute. Without data those would be stale, so no curve is built.
    curveInvalid_ = !model || model->notAvailable();
    if (curveInvalid_ || noData_)
        return;
    // The inverse of the scale, in data units per pixel: at 50 pixels per unit, step is 0.02 and
    // sample i = 10 is evaluated at hStart + 0.4.
    const double step = 1 / horizontal_.scale(), hStart = horizontal_.start();
    const double vs = vertical_.scale(), vStart = vertical_.start();
    bool inRun = false;
    for (int i = 0; i < frame_.width / 2; ++i) {
        const double yv = model->evaluate((2 * i) * step + hStart);
        // The model is not defined everywhere (ln x for x <= 0): the curve breaks there.
        if (!std::isfinite(yv)) {
            inRun = false;
            continue;
        }
        // A new run starts at the first finite value after a gap, so no line is drawn across the
        // gap. If no sample is finite, curve_ stays empty while curveInvalid_ remains false.
        if (!inRun)
            curve_.emplace_back();
        inRun = true;
        curve_.back().push_back({2 * i - 1, frame_.plotHeight - toPixel((yv - vStart) * vs) - 2});
    }
}

} // namespace tb
