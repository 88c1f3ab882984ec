#pragma once
// The drawing half of the plots: PlotView draws what every plot shares (the
// white area, the axes, the frame, the no-data text and the legend) from a
// PlotGeometry, and the three kinds draw their data over it. A plot is
// computed once from the data; drawing only issues calls from the stored
// integer geometry, into an RGB image whose pixels all lie in the plot
// bitmap's palette (see PlotImage.h).
#include <span>

#include <QImage>
#include <QString>

#include "statistics/PlotGeometry.h"
#include "statistics/gui/AxisPainter.h"

class QPainter;

namespace tb {

class RegressionModel;

class PlotView {
public:
    virtual ~PlotView() = default;
    PlotView(const PlotView&) = delete;
    PlotView& operator=(const PlotView&) = delete;

    // The whole plot into `surface` (frame().width x frame().height, RGB).
    void draw(QImage& surface);
    // A new surface with the plot drawn.
    QImage render();

    const PlotFrame& frame() const { return geometry_.frame(); }
    bool noData() const { return geometry_.noData(); }
    PlotAxis::Hit hitTest(int x, int y) { return geometry_.hitTest(x, y); }
    void clearSelection() { geometry_.clearSelection(); }
    PlotGeometry& geometry() { return geometry_; }

protected:
    PlotView(PlotGeometry& geometry, int scaleShift);

    // The kind's data and legend, after the frame; only when there are data.
    virtual void drawData(QImage& surface) = 0;
    // Legend entry 0 or 1: a box in the series colour and its name.
    void drawLegendEntry(QPainter& painter, int entry, const QColor& colour, const QString& name) const;
    // The legend of a line plot or histogram: one entry, or X then Y.
    void drawListLegend(QPainter& painter) const;
    static QColor listColour(int list) { return list == kYList ? plotcolour::kRed : plotcolour::kBlue; }
    int k() const { return frame().k; }

private:
    PlotGeometry& geometry_;
    AxisPainter axes_;
    UiFont legendFont_;
};

class LinePlot final : public PlotView {
public:
    explicit LinePlot(int scaleShift);

    void compute(std::span<const double> values, double minimum, double maximum, int dataSet,
                 const NumberSettings& settings)
    {
        line_.compute(values, minimum, maximum, dataSet, settings);
    }
    void compute(std::span<const double> x, std::span<const double> y, double minimum, double maximum,
                 const NumberSettings& settings)
    {
        line_.compute(x, y, minimum, maximum, settings);
    }
    const LinePlotGeometry& lines() const { return line_; }

protected:
    void drawData(QImage& surface) override;

private:
    LinePlotGeometry line_;
};

class HistogramPlot final : public PlotView {
public:
    HistogramPlot(int scaleShift, int bins);

    void rebuildBins(int bins) { bins_.rebuildBins(bins); }
    void compute(std::span<const double> values, double minimum, double maximum, int dataSet,
                 const NumberSettings& settings)
    {
        bins_.compute(values, minimum, maximum, dataSet, settings);
    }
    void compute(std::span<const double> x, std::span<const double> y, double minimum, double maximum,
                 const NumberSettings& settings)
    {
        bins_.compute(x, y, minimum, maximum, settings);
    }
    const HistogramGeometry& bins() const { return bins_; }

protected:
    void drawData(QImage& surface) override;

private:
    HistogramGeometry bins_;
};

class ScatterPlot final : public PlotView {
public:
    explicit ScatterPlot(int scaleShift);

    void compute(std::span<const double> x, std::span<const double> y, std::uint32_t pairCount,
                 const RegressionModel* model, const NumberSettings& settings);
    // Only the curve is sampled and drawn again.
    void setModel(const RegressionModel* model);
    const ScatterPlotGeometry& pairs() const { return pairs_; }

protected:
    void drawData(QImage& surface) override;

private:
    void renderCurve();

    ScatterPlotGeometry pairs_;
    // The curve, drawn once per model and copied with white as transparent.
    QImage curveImage_;
};

} // namespace tb
