// The plot page opened on a large data set: a run that computes all seven
// plots and draws the scatter plot with its curve (the page shows it), and a
// histogram of many values computed and drawn. Needs no display (offscreen).
#include "app/core/AppState.h"
#include "engine/RandomSource.h"
#include "gui/pages/StatPlotPage.h"
#include "platform/DisplayScale.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <memory>
#include <vector>

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *instance;
}

// Scattered pairs around a rising line, as measured data look.
void fill(std::uint32_t n, std::vector<double>& xs, std::vector<double>& ys)
{
    for (std::uint32_t i = 0; i < n; ++i) {
        xs.push_back(1.0 + i * 0.001);
        ys.push_back(3.0 + i * 0.002 + std::sin(i * 0.7) * 20);
    }
}

void openScatterPage(benchmark::State& state)
{
    app();
    tb::NullWarningSink sink;
    tb::DefaultRandomSource random;
    tb::AppState world(std::string(), sink, random);
    std::vector<double> xs, ys;
    fill(static_cast<std::uint32_t>(state.range(0)), xs, ys);
    world.statistics().addValues(xs, ys);
    tb::StatPlotPage page(world, tb::DisplayScale::fromScale(static_cast<int>(state.range(1))));
    tb::PlotViewChoices scatter;
    scatter.kind = tb::StatPlotPage::kScatterPlot;
    page.applyChoices(scatter);
    for (auto _ : state) {
        page.openRun(nullptr);
        benchmark::DoNotOptimize(page.image());
        state.PauseTiming();
        page.closeRun();
        state.ResumeTiming();
    }
}
BENCHMARK(openScatterPage)->Args({100000, 1})->Args({100000, 2})->Unit(benchmark::kMillisecond);

void histogram(benchmark::State& state)
{
    app();
    std::vector<double> xs, ys;
    fill(static_cast<std::uint32_t>(state.range(0)), xs, ys);
    double lo = ys[0], hi = ys[0];
    for (double v : ys)
        lo = std::min(lo, v), hi = std::max(hi, v);
    const tb::NumberSettings settings;
    tb::HistogramPlot plot(0, 15);
    QImage surface(plot.frame().width, plot.frame().height, QImage::Format_RGB32);
    for (auto _ : state) {
        plot.compute(ys, lo, hi, tb::kYList, settings);
        plot.draw(surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(histogram)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
