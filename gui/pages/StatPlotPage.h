#pragma once
// The plot page ("绘图 (...)", dialog 237, command 23040): one of seven plots
// (line plots and histograms of X, Y and both, and the scatter plot with a
// regression curve) with its choices: the data set, the model, the number of
// histogram bins. The menu bar picks the plot kind and saves the plot as a
// 16-colour bitmap. A tap on a tick dot shows its label in a tooltip.
//
// The plots are made with the page; every run computes them from the data set
// again. The kind, data-set and model choices and the bin count stay for the
// page's life (the program's run) and are not saved.
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "gui/pages/FileDialog.h"
#include "gui/pages/Page.h"
#include "statistics/gui/PlotImage.h"
#include "statistics/gui/PlotView.h"

class QComboBox;
class QLabel;

namespace tb {

class AppState;

// The page's choices by name, for pictures made without a display; what is
// not set stays as the page has it.
struct PlotViewChoices {
    std::optional<int> kind, dataSet, model, bins;
    // "plot" line|histogram|scatter, "plot-data" x|y|xy, "plot-model"
    // lin|log|exp|pow, "bins" 5 .. 15; false for an unknown option or value.
    bool set(std::string_view option, std::string_view value);
    bool empty() const { return !kind && !dataSet && !model && !bins; }
};

class StatPlotPage : public Page {
public:
    enum Kind : int { kLinePlot = 0, kHistogram = 1, kScatterPlot = 2 };
    // The page's control ids and the commands of its menu bar.
    enum Control : int {
        kDataSetLabel = 1074, kDataSetList = 1075, kModelList = 1076, kFormula = 1079,
        kBinsLabel = 1084, kBinsList = 1085, kModelLabel = 1086, kMoreInfo = 1088,
    };
    enum Command : int { kShowLinePlot = 40056, kShowHistogram = 40057, kShowScatterPlot = 40058, kSave = 40067 };

    StatPlotPage(AppState& state, const DisplayScale& scale);
    ~StatPlotPage() override;

    int plotKind() const { return plotKind_; }
    int dataSetChoice() const { return dataSet_; }
    int modelChoice() const { return model_; }
    int histogramBins() const { return bins_; }

    // What the user picks on the page (also the headless view's choices).
    void chooseKind(int kind);
    void chooseDataSet(int dataSet);
    void chooseModel(int model);
    void chooseBins(int bins);
    void applyChoices(const PlotViewChoices& choices);

    // The plot shown and the image it was last drawn into.
    PlotView& currentPlot();
    const PlotImage* image() const { return image_.get(); }
    // Writes the plot as last drawn; false when the file could not be written.
    bool savePlot(const std::string& path) const;
    FileDialog& plotDialog() { return plotDialog_; }

    // A tap on the plot at (x, y) in its own pixels: the tooltip of a tick dot.
    void tapPlot(int x, int y);
    QWidget* plotWindow() const { return plotWindow_; }
    QLabel* tooltip() const { return tooltip_; }

protected:
    void onInitPage() override;
    void onCommand(int id) override;
    void onEndRun() override;

private:
    void makeControls();
    void computePlots();
    void computeHistograms();
    void drawCurrent();
    void showKind();
    void updateControls();
    void savePlotAs();

    AppState& state_;
    int plotKind_ = kLinePlot, dataSet_ = kXList, model_ = kLinear, bins_ = HistogramGeometry::kDefaultBins;
    std::array<std::unique_ptr<LinePlot>, 3> lines_;
    std::array<std::unique_ptr<HistogramPlot>, 3> histograms_;
    ScatterPlot scatter_;
    FileDialog plotDialog_;
    // Per run.
    std::unique_ptr<PlotImage> image_;
    QWidget* plotWindow_ = nullptr;
    QLabel* tooltip_ = nullptr;
    QComboBox *dataSetList_ = nullptr, *modelList_ = nullptr, *binsList_ = nullptr;
};

} // namespace tb
