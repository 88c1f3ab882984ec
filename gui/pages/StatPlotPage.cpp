/*
 * Draws one statistics plot at a time into an off-screen image and shows that image in a child
 * widget. The plot objects are made in the constructor and outlive a run, while onInitPage() makes
 * the image and controls and computes the plots from the current data. The choose functions check
 * a value, store it, update what depends on it and call showKind(), which returns at once outside
 * a run. Choices can therefore be made before the page opens, and onInitPage() picks them up. Taps
 * and saving need the image, so they do nothing between runs.
 */
#include "gui/pages/StatPlotPage.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "app/core/AppState.h"
#include "gui/pages/LinkControl.h"
#include "gui/pages/PageMenuBar.h"
#include "platform/QtText.h"

namespace tb {

namespace {
// Indexed by plotKind_, so the order has to follow the Kind enum.
constexpr int kTitles[] = {40180, 40181, 40182};
// kTextModels is the first of four consecutive ids; makeControls() adds 0 to 3 to it for the names
// in the model list.
constexpr int kTextDataSet = 40165, kTextModelType = 40166, kTextModels = 40167, kTextBoth = 40179,
              kTextMoreInfo = 40178;
constexpr int kTextSelectPlot = 41400, kTextLinePlot = 41401, kTextHistogram = 41402, kTextScatterPlot = 41403,
              kTextSave = 41404, kTextModel = 41405, kTextBins = 41406;
const QColor kTooltipColour{255, 255, 225};

// The child that shows the off-screen image and takes the taps on it.
class PlotWindow final : public QWidget {
public:
    // Holds a reference to the picture, so a redrawn image shows at the next paint without being
    // handed over again.
    PlotWindow(QWidget* parent, const QImage& picture, std::function<void(int, int)> tap)
        : QWidget(parent), picture_(picture), tap_(std::move(tap))
    {
        setObjectName(QStringLiteral("plotWindow"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, picture_);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            tap_(event->position().toPoint().x(), event->position().toPoint().y());
    }

private:
    const QImage& picture_;
    std::function<void(int, int)> tap_;
};

QLabel* addLabel(QWidget* parent, const QString& text, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}
} // namespace

bool PlotViewChoices::set(std::string_view option, std::string_view value)
{
    // Stores the position of the name in its list, so "log" for plot-model gives 1. The lists must
    // therefore keep the order of the values they stand for. An unknown name returns false and
    // leaves the earlier choice as it was.
    const auto pick = [value](std::optional<int>& out, std::initializer_list<std::string_view> names) {
        int i = 0;
        for (std::string_view name : names) {
            if (name == value) {
                out = i;
                return true;
            }
            ++i;
        }
        return false;
    };
    if (option == "plot")
        return pick(kind, {"line", "histogram", "scatter"});
    if (option == "plot-data")
        return pick(dataSet, {"x", "y", "xy"});
    if (option == "plot-model")
        return pick(model, {"lin", "log", "exp", "pow"});
    // The position becomes a bin count by adding kMinBins, so the first name must be that minimum:
    // "8" is at position 3, and 3 + 5 is 8. The && skips the addition when no name matched, since
    // bins may then be empty. The comma makes the result true whatever the sum is.
    if (option == "bins")
        return pick(bins, {"5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}) &&
               (*bins += HistogramGeometry::kMinBins, true);
    return false;
}

StatPlotPage::StatPlotPage(AppState& state, const DisplayScale& scale)
    : Page(scale, uiText(kTitles[0])), state_(state), scatter_(scale.scaleShift),
      plotDialog_(FileDialog::plotSave(scale))
{
    // One plot for each data set, X, Y and both, so that dataSet_ can serve as the index.
    for (auto& p : lines_)
        p = std::make_unique<LinePlot>(scale.scaleShift);
    for (auto& p : histograms_)
        p = std::make_unique<HistogramPlot>(scale.scaleShift, bins_);
}

StatPlotPage::~StatPlotPage() = default;

// The scatter plot ignores dataSet_, as it draws X against Y.
PlotView& StatPlotPage::currentPlot()
{
    switch (plotKind_) {
    case kHistogram: return *histograms_[dataSet_];
    case kScatterPlot: return scatter_;
    default: return *lines_[dataSet_];
    }
}

void StatPlotPage::onInitPage()
{
    window()->setObjectName(QStringLiteral("STAT_PLOT_DLG"));
    // Must exist before makeControls(), which gives its picture to the plot window.
    image_ = std::make_unique<PlotImage>(scale().scaleShift);
    makeControls();
    // Must come before showKind(), which draws the current plot and asks it whether it has data.
    computePlots();
    // The constructor set the line plot's title, but the kind may have been changed since then or
    // in an earlier run.
    setTitle(uiText(kTitles[plotKind_]));
    showKind();
}

void StatPlotPage::makeControls()
{
    QWidget* w = window();
    plotWindow_ = new PlotWindow(w, image_->picture(), [this](int x, int y) { tapPlot(x, y); });
    ControlHelper(plotWindow_, scale()).place(0, 60, 240, 200);
    plotWindow_->show();
    // A child of the plot window, so tapPlot() can place it in the plot's own pixels.
    tooltip_ = new QLabel(plotWindow_);
    tooltip_->setObjectName(QStringLiteral("tickTooltip"));
    tooltip_->setFont(normalFont());
    tooltip_->setFrameShape(QFrame::Box);
    tooltip_->setAutoFillBackground(true);
    QPalette colours = tooltip_->palette();
    colours.setColor(QPalette::Window, kTooltipColour);
    colours.setColor(QPalette::WindowText, Qt::black);
    tooltip_->setPalette(colours);
    tooltip_->hide();

    // Each list opens at the stored choice, so a new run starts where the last one stopped.
    const auto list = [&](int id, const QStringList& items, int selected, const QRect& box) {
        auto* combo = new QComboBox(w);
        combo->setFont(normalFont());
        combo->addItems(items);
        combo->setCurrentIndex(selected);
        addControl(combo, id, box);
        return combo;
    };
    dataSetList_ = list(kDataSetList, {QStringLiteral("X"), QStringLiteral("Y"), uiText(kTextBoth)}, dataSet_,
                        {108, 33, 120, 20});
    QStringList models;
    for (int i = 0; i < 4; ++i)
        models << uiText(kTextModels + i);
    // Has the same box as the data-set list; updateControls() shows only one of the two at a time.
    modelList_ = list(kModelList, models, model_, {108, 33, 120, 20});
    QStringList bins;
    for (int n = HistogramGeometry::kMinBins; n <= HistogramGeometry::kMaxBins; ++n)
        bins << QString::number(n);
    binsList_ = list(kBinsList, bins, bins_ - HistogramGeometry::kMinBins, {168, 237, 63, 20});
    // QComboBox sends activated for the user's picks but not for setCurrentIndex(), so the choose
    // functions can set the index without being called again.
    QObject::connect(dataSetList_, &QComboBox::activated, w, [this](int i) { chooseDataSet(i); });
    QObject::connect(modelList_, &QComboBox::activated, w, [this](int i) { chooseModel(i); });
    QObject::connect(binsList_, &QComboBox::activated, w,
                     [this](int i) { chooseBins(i + HistogramGeometry::kMinBins); });

    addControl(addLabel(w, uiText(kTextDataSet), boldFont()), kDataSetLabel, {10, 35, 90, 15});
    addControl(addLabel(w, uiText(kTextModel), boldFont()), kModelLabel, {10, 240, 40, 20});
    addControl(addLabel(w, QString(), normalFont()), kFormula, {55, 240, 185, 20});
    // Wider than 30 to the left, so that "Bins:" is not cut in our font; it ends before the list.
    addControl(addLabel(w, uiText(kTextBins), boldFont()), kBinsLabel, {126, 239, 40, 22});
    // Overlaps the bins label, but the link is visible only with the scatter plot and the label
    // only with the histogram.
    auto* more = new LinkControl(uiText(kTextMoreInfo), scale(), w);
    addControl(more, kMoreInfo, {127, 233, 70, 20});
    QObject::connect(more, &LinkControl::clicked, w, [this] { command(kMoreInfo); });

    menuBar().addPopup(uiText(kTextSelectPlot), {{uiText(kTextLinePlot), kShowLinePlot},
                                                 {uiText(kTextHistogram), kShowHistogram},
                                                 {uiText(kTextScatterPlot), kShowScatterPlot}});
    menuBar().addItem(uiText(kTextSave), kSave);
}

void StatPlotPage::onEndRun()
{
    image_.reset();
    // The choose functions test these pointers, so once cleared they leave the controls alone
    // until the next run.
    plotWindow_ = nullptr;
    tooltip_ = nullptr;
    dataSetList_ = modelList_ = binsList_ = nullptr;
}

// Separate from computePlots(), so that a new bin count does not compute the line and scatter
// plots again.
void StatPlotPage::computeHistograms()
{
    const StatDataSet& data = state_.statistics();
    const NumberSettings& settings = state_.world().numbers();
    const ListSummary &xs = data.xSummary(), &ys = data.ySummary();
    histograms_[kXList]->compute(data.xValues(), xs.minimum, xs.maximum, kXList, settings);
    histograms_[kYList]->compute(data.yValues(), ys.minimum, ys.maximum, kYList, settings);
    const ValueRange both = bothListsRange(xs, data.nX(), ys, data.nY());
    histograms_[kBothLists]->compute(data.xValues(), data.yValues(), both.minimum, both.maximum, settings);
}

void StatPlotPage::computePlots()
{
    const StatDataSet& data = state_.statistics();
    const NumberSettings& settings = state_.world().numbers();
    const ListSummary &xs = data.xSummary(), &ys = data.ySummary();
    lines_[kXList]->compute(data.xValues(), xs.minimum, xs.maximum, kXList, settings);
    lines_[kYList]->compute(data.yValues(), ys.minimum, ys.maximum, kYList, settings);
    const ValueRange both = bothListsRange(xs, data.nX(), ys, data.nY());
    lines_[kBothLists]->compute(data.xValues(), data.yValues(), both.minimum, both.maximum, settings);
    computeHistograms();
    scatter_.compute(data.xValues(), data.yValues(), data.pairCount(), &data.currentModel(), settings);
    // compute() was given the data set's current model, which may differ from the page's choice,
    // so the chosen one is set afterwards.
    scatter_.setModel(data.model(model_));
}

void StatPlotPage::drawCurrent()
{
    PlotView& plot = currentPlot();
    // Drops the dot selected by an earlier tap. tapPlot() draws the image itself instead of
    // calling this function, which would lose the new selection.
    plot.clearSelection();
    if (!image_)
        return;
    image_->draw(plot);
    if (plotWindow_)
        plotWindow_->update();
}

// The controls of the kind shown, their enabled states and the formula.
void StatPlotPage::showKind()
{
    if (!running())
        return;
    drawCurrent();
    updateControls();
}

void StatPlotPage::updateControls()
{
    const bool scatter = plotKind_ == kScatterPlot, histogram = plotKind_ == kHistogram;
    const RegressionModel* model = state_.statistics().model(model_);
    // A missing model counts as unavailable, so the More info link shows for it too.
    const bool available = model && model->available();
    // Both the data-set list and the model list use this label, so its text changes and it is not
    // in the table of visible controls below.
    control(kDataSetLabel).as<QLabel>()->setText(uiText(scatter ? kTextModelType : kTextDataSet));
    control(kFormula).as<QLabel>()->setText(toQString(state_.statistics().formulaText(model_)));
    const std::pair<int, bool> shown[] = {
        {kDataSetList, !scatter}, {kModelList, scatter},  {kModelLabel, scatter},         {kFormula, scatter},
        {kBinsLabel, histogram},  {kBinsList, histogram}, {kMoreInfo, scatter && !available},
    };
    for (auto [id, on] : shown)
        if (QWidget* c = control(id).widget())
            c->setVisible(on);
    // Without data these controls are greyed. The data-set list is left out, so the user can still
    // switch from an empty list to another one.
    const bool data = !currentPlot().noData();
    for (int id : {kDataSetLabel, kModelList, kFormula, kBinsLabel, kBinsList, kModelLabel})
        control(id).setEnabled(data);
}

void StatPlotPage::chooseKind(int kind)
{
    if (kind < kLinePlot || kind > kScatterPlot || kind == plotKind_)
        return;
    plotKind_ = kind;
    setTitle(uiText(kTitles[plotKind_]));
    // The tooltip belongs to a dot of the plot that is about to be replaced.
    if (tooltip_)
        tooltip_->hide();
    showKind();
}

void StatPlotPage::chooseDataSet(int dataSet)
{
    if (dataSet < kXList || dataSet > kBothLists)
        return;
    dataSet_ = dataSet;
    if (dataSetList_)
        dataSetList_->setCurrentIndex(dataSet);
    if (tooltip_)
        tooltip_->hide();
    showKind();
}

void StatPlotPage::chooseModel(int model)
{
    if (model < kLinear || model > kPower)
        return;
    model_ = model;
    if (modelList_)
        modelList_->setCurrentIndex(model);
    // Done whichever kind is shown, so the curve is right when the user changes to the scatter
    // plot later.
    scatter_.setModel(state_.statistics().model(model_));
    if (tooltip_)
        tooltip_->hide();
    showKind();
}

void StatPlotPage::chooseBins(int bins)
{
    if (bins < HistogramGeometry::kMinBins || bins > HistogramGeometry::kMaxBins)
        return;
    bins_ = bins;
    // Comes before computeHistograms(), which then works with the new bin count.
    for (auto& h : histograms_)
        h->rebuildBins(bins_);
    if (binsList_)
        binsList_->setCurrentIndex(bins_ - HistogramGeometry::kMinBins);
    // Outside a run the values are left to onInitPage(), which computes all plots anyway.
    if (running())
        computeHistograms();
    if (tooltip_)
        tooltip_->hide();
    showKind();
}

// Each set choice goes through its choose function, so the range checks there apply and a value
// out of range changes nothing.
void StatPlotPage::applyChoices(const PlotViewChoices& choices)
{
    if (choices.bins)
        chooseBins(*choices.bins);
    if (choices.model)
        chooseModel(*choices.model);
    if (choices.dataSet)
        chooseDataSet(*choices.dataSet);
    if (choices.kind)
        chooseKind(*choices.kind);
}

void StatPlotPage::tapPlot(int x, int y)
{
    if (!image_ || !tooltip_)
        return;
    PlotView& plot = currentPlot();
    const PlotAxis::Hit hit = plot.hitTest(x, y);
    if (hit.hit) {
        const QString text = toQString(hit.label);
        int width = QFontMetrics(normalFont().font).horizontalAdvance(text) + px(10);
        int left = hit.anchorX;
        // Keeps the tooltip off the right edge. At one pixel per base pixel, a text 40 wide gives
        // a width of 50; at anchor 210 it would end at 260, so left becomes 238 - 50 = 188.
        if (left + width >= px(239))
            left = px(238) - width;
        width = std::max(width, px(20));
        tooltip_->setText(text);
        tooltip_->setGeometry(left, hit.anchorY, width, px(17));
        tooltip_->raise();
        tooltip_->show();
    } else {
        tooltip_->hide();
    }
    // Drawn again, so that a hit shows its dot selected.
    image_->draw(plot);
    plotWindow_->update();
}

bool StatPlotPage::savePlot(const std::string& path) const
{
    // The image exists only during a run, so a call outside one reports failure.
    if (!image_)
        return false;
    // The name's extension says the format, whichever filter was selected.
    if (QString::fromStdString(path).endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return image_->savePng(path);
    return image_->save(path);
}

void StatPlotPage::savePlotAs()
{
    if (!plotDialog_.run(window()))
        return;
    // Only a failed write is reported; a successful save returns without a message.
    if (!savePlot(plotDialog_.filePath()))
        ask(fileNotWrittenText(plotDialog_.path()), MessageKind::Error);
}

void StatPlotPage::onCommand(int id)
{
    switch (id) {
    case kShowLinePlot: chooseKind(kLinePlot); break;
    case kShowHistogram: chooseKind(kHistogram); break;
    case kShowScatterPlot: chooseKind(kScatterPlot); break;
    case kSave: savePlotAs(); break;
    case kMoreInfo:
        // Without a model there is no message to show, and the command does nothing.
        if (const RegressionModel* m = state_.statistics().model(model_))
            ask(toQString(m->failureMessage()), MessageKind::Information);
        break;
    default: Page::onCommand(id); break;
    }
}

} // namespace tb
