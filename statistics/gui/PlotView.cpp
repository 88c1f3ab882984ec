/*
 * Paints the plots from geometry computed beforehand. PlotView::draw lays down the white ground,
 * then the axes or the no-data text, then the frame, and calls the kind's drawData last, so data
 * lie over the grid. Lines, bars and legends go through a QPainter, while dots are written
 * straight into the image's pixels, so a painter must not be active on the surface at that moment.
 * The scatter plot also keeps its curve in an image of its own between drawings.
 */
#include "statistics/gui/PlotView.h"

#include <QPainter>

#include "platform/Drawing.h"
#include "controls/DialogMessages.h"

namespace tb {

namespace {
constexpr int kNoDataText = 40186;

QPen solidPen(const QColor& colour, int k) { return QPen(colour, k, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); }

// The dots of a line or scatter plot, each the ellipse in the box (x - 2, y - 2)
// .. (x + 3, y + 3). All dots look alike, so one is drawn into a stamp and the
// stamp is set at every point: large data sets cost a copy per dot, not an ellipse.
void drawDots(QImage& surface, const std::vector<PlotPoint>& dots, const QColor& colour, int k)
{
    // The margin leaves room for a pen wider than one pixel. The stamp is 5 + 2 * 4 = 13 pixels
    // square, and the dot's centre is pixel kMargin + 2 = 6.
    constexpr int kMargin = 4, kSize = 5 + 2 * kMargin;
    QImage stamp(kSize, kSize, QImage::Format_ARGB32);
    stamp.fill(Qt::transparent);
    {
        QPainter painter(&stamp);
        plainPainting(painter);
        painter.setPen(solidPen(colour, k));
        painter.setBrush(colour);
        painter.drawEllipse(outlineBox(kMargin, kMargin, kMargin + 5, kMargin + 5));
    }
    struct Ink {
        int dx, dy;
        QRgb colour;
    };
    // The stamp is reduced to its opaque pixels, stored as offsets from the centre: stamp pixel 6
    // becomes offset 0, pixel 4 becomes -2.
    std::vector<Ink> ink;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (qAlpha(stamp.pixel(x, y)) == 255)
                ink.push_back({x - kMargin - 2, y - kMargin - 2, stamp.pixel(x, y)});
    const int w = surface.width(), h = surface.height();
    for (const PlotPoint& p : dots)
        for (const Ink& i : ink) {
            const int x = p.x + i.dx, y = p.y + i.dy;
            // Direct writes have no painter to clip them, so each pixel is checked and a dot at
            // the edge is cut, not dropped. The cast needs a surface with 32 bits per pixel.
            if (x >= 0 && y >= 0 && x < w && y < h)
                reinterpret_cast<QRgb*>(surface.scanLine(y))[x] = i.colour;
        }
}

std::vector<QPoint> toQPoints(const std::vector<PlotPoint>& points)
{
    std::vector<QPoint> out;
    out.reserve(points.size());
    for (const PlotPoint& p : points)
        out.emplace_back(p.x, p.y);
    return out;
}
} // namespace

// The plot kinds pass a member that is constructed after this base, so the constructor may bind
// the reference but must not call through it.
PlotView::PlotView(PlotGeometry& geometry, int scaleShift)
    : geometry_(geometry), axes_(scaleShift), legendFont_(plotFont(13, 600, 0, scaleShift))
{
}

QImage PlotView::render()
{
    // A new QImage has undefined pixels; draw fills them all with white first.
    QImage surface(frame().width, frame().height, QImage::Format_RGB32);
    draw(surface);
    return surface;
}

void PlotView::draw(QImage& surface)
{
    const PlotFrame& f = frame();
    {
        // This painter lives in its own block because drawData opens another one, and a QImage
        // takes one active painter at a time.
        QPainter painter(&surface);
        plainPainting(painter);
        painter.fillRect(0, 0, f.width, f.height, plotcolour::kWhite);
        if (geometry_.noData()) {
            painter.setFont(legendFont_.font);
            painter.setPen(plotcolour::kGrey);
            painter.drawText(QRect(f.x0, 0, f.width - f.x0, f.plotHeight), Qt::AlignCenter | Qt::TextSingleLine,
                             uiText(kNoDataText));
        } else {
            axes_.draw(painter, geometry_.verticalAxis());
            axes_.draw(painter, geometry_.horizontalAxis());
        }
        // The last column and row inside the plot: x0 = 30 and plotWidth = 100 give right = 129.
        // The fifth point repeats the first to close the frame.
        const int right = f.x0 + f.plotWidth - 1, bottom = f.plotHeight - 1;
        const QPoint frameLine[] = {{f.x0, 0}, {f.x0, bottom}, {right, bottom}, {right, 0}, {f.x0, 0}};
        painter.setPen(solidPen(plotcolour::kBlack, f.k));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(frameLine, 5);
    }
    if (!geometry_.noData())
        drawData(surface);
}

void PlotView::drawLegendEntry(QPainter& painter, int entry, const QColor& colour, const QString& name) const
{
    const PlotFrame& f = frame();
    // With k = 1 the second entry starts 40 pixels after the first. Within an entry the box takes
    // the first 20 pixels and the name has 25 to 34.
    const int x = entry == 0 ? f.x0 : f.x0 + 35 * f.k + 5;
    painter.setPen(solidPen(plotcolour::kBlack, f.k));
    painter.setBrush(colour);
    painter.drawRect(outlineBox(x, 177 * f.k, x + 20 * f.k, 192 * f.k));
    painter.setFont(legendFont_.font);
    // QRect built from two points includes both corners, hence the - 1 on the right and bottom.
    painter.drawText(QRect(QPoint(x + 20 * f.k + 5, 177 * f.k), QPoint(x + 35 * f.k - 1, 192 * f.k - 1)),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, name);
}

void PlotView::drawListLegend(QPainter& painter) const
{
    const int set = geometry_.dataSet();
    if (set == kBothLists) {
        drawLegendEntry(painter, 0, listColour(kXList), QStringLiteral("X"));
        drawLegendEntry(painter, 1, listColour(kYList), QStringLiteral("Y"));
    } else {
        drawLegendEntry(painter, 0, listColour(set), set == kYList ? QStringLiteral("Y") : QStringLiteral("X"));
    }
}

// ---- line plot

LinePlot::LinePlot(int scaleShift) : PlotView(line_, scaleShift), line_(1 << scaleShift) {}

void LinePlot::drawData(QImage& surface)
{
    QPainter painter(&surface);
    plainPainting(painter);
    // X is drawn first, so Y covers it where the two meet.
    for (int list : {kXList, kYList}) {
        if (line_.dataSet() != kBothLists && line_.dataSet() != list)
            continue;
        const QColor colour = listColour(list);
        painter.setPen(solidPen(colour, k()));
        painter.setBrush(colour);
        const std::vector<QPoint> points = toQPoints(line_.points(list));
        if (points.size() > 1)
            painter.drawPolyline(points.data(), int(points.size()));
        // drawDots writes into the surface itself, so the painter is closed around it. begin
        // resets the painter's state, so the hints are set again; pen and brush are set at the top
        // of each round.
        painter.end();
        drawDots(surface, line_.dots(list), colour, k());
        painter.begin(&surface);
        plainPainting(painter);
    }
    drawListLegend(painter);
}

// ---- histogram

HistogramPlot::HistogramPlot(int scaleShift, int bins) : PlotView(bins_, scaleShift), bins_(1 << scaleShift, bins) {}

void HistogramPlot::drawData(QImage& surface)
{
    QPainter painter(&surface);
    plainPainting(painter);
    painter.setPen(solidPen(plotcolour::kBlack, k()));
    for (int list : {kXList, kYList}) {
        if (bins_.dataSet() != kBothLists && bins_.dataSet() != list)
            continue;
        painter.setBrush(listColour(list));
        // A bar's right and bottom lie just outside it, which is the form outlineBox takes.
        for (const PlotRect& r : bins_.bars(list))
            painter.drawRect(outlineBox(r.left, r.top, r.right, r.bottom));
    }
    drawListLegend(painter);
}

// ---- scatter plot

ScatterPlot::ScatterPlot(int scaleShift) : PlotView(pairs_, scaleShift), pairs_(1 << scaleShift) {}

void ScatterPlot::compute(std::span<const double> x, std::span<const double> y, std::uint32_t pairCount,
                          const RegressionModel* model, const NumberSettings& settings)
{
    pairs_.compute(x, y, pairCount, model, settings);
    // Until the first drawing there is no curve image, and drawData will render it then;
    // afterwards it must follow the new data here, since drawData reuses it.
    if (!curveImage_.isNull())
        renderCurve();
}

void ScatterPlot::setModel(const RegressionModel* model)
{
    pairs_.setModel(model);
    if (!curveImage_.isNull())
        renderCurve();
}

void ScatterPlot::renderCurve()
{
    // Wiping first removes the old curve, and white is not copied, so an invalid curve leaves
    // nothing visible.
    curveImage_.fill(plotcolour::kWhite);
    if (pairs_.curveInvalid())
        return;
    QPainter painter(&curveImage_);
    plainPainting(painter);
    painter.setPen(solidPen(plotcolour::kBlue, k()));
    for (const auto& run : pairs_.curve()) {
        const std::vector<QPoint> points = toQPoints(run);
        // A polyline needs two points; a run of one is set as a single point. front() requires
        // that no run is empty.
        if (points.size() > 1)
            painter.drawPolyline(points.data(), int(points.size()));
        else
            painter.drawPoint(points.front());
    }
}

void ScatterPlot::drawData(QImage& surface)
{
    if (pairs_.points().empty())
        return;
    if (curveImage_.isNull()) {
        curveImage_ = QImage(pairs_.curveWidth(), pairs_.curveHeight(), QImage::Format_RGB32);
        renderCurve();
    }
    // Copied to one pixel right of and below the frame's corner, with white skipped so the grid
    // shows through. The dots follow, so they stay on top of the curve.
    transparentCopy(surface, frame().x0 + 1, 1, curveImage_, 0, 0, curveImage_.width(), curveImage_.height(),
                    plotcolour::kWhite.rgb());
    drawDots(surface, pairs_.dots(), plotcolour::kRed, k());
}

} // namespace tb
