// A summary or model key on a data set of a million values, right after a
// DATA+ key: the summaries and fits are brought up to date when such a key
// reads them, so this is the cost a user sees (entering values costs no refit).
#include "StatisticsWorld.h"

#include <benchmark/benchmark.h>

namespace {

// The set with everything up to date before timing.
struct World : tb::bench::StatisticsWorld {
    World(std::uint32_t pairs, std::uint32_t extraX) : StatisticsWorld(pairs, extraX)
    {
        data.filterKey(tb::StatKey::SumX, 0);
    }
};

// X DATA+ then a summary key (Σx, x̄ or xσn): the X summary is recomputed.
void summaryKeyAfterAddX(benchmark::State& state)
{
    const auto pairs = static_cast<std::uint32_t>(state.range(0));
    const tb::KeyCode key = static_cast<tb::KeyCode>(state.range(1));
    World w(pairs, 0);
    double v = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (w.data.nX() > pairs)
            w.data.deleteXRange(pairs, pairs);
        w.data.filterKey(tb::StatKey::SumX, 0);
        state.ResumeTiming();
        w.data.filterKey(tb::StatKey::AddX, v += 0.5);
        w.data.filterKey(key, 0);
        benchmark::DoNotOptimize(w.data.result);
    }
}

// Y DATA+ completing a pair, then a model key of the current model: all four
// fits (the logarithmic ones included) are recomputed over every pair.
void modelKeyAfterPair(benchmark::State& state)
{
    const auto pairs = static_cast<std::uint32_t>(state.range(0));
    const tb::KeyCode model = static_cast<tb::KeyCode>(state.range(1));
    World w(pairs, 1);
    w.data.filterKey(model, 0);
    double v = 2;
    for (auto _ : state) {
        state.PauseTiming();
        if (w.data.nY() > pairs)
            w.data.deleteYRange(pairs, pairs);
        w.data.filterKey(tb::StatKey::SumX, 0);
        state.ResumeTiming();
        w.data.filterKey(tb::StatKey::AddY, v += 0.25);
        w.data.filterKey(tb::StatKey::Correlation, 0);
        benchmark::DoNotOptimize(w.data.result);
    }
}

// 1,000,000 values entered as the keys do, with no key reading a summary.
void enterMillionValues(benchmark::State& state)
{
    for (auto _ : state) {
        World w(0, 0);
        for (int i = 0; i < 1000000; ++i)
            w.data.filterKey(i % 2 ? tb::StatKey::AddX : tb::StatKey::AddY, i * 0.5);
        benchmark::DoNotOptimize(w.data.nX());
    }
}

using namespace tb::StatKey;
BENCHMARK(summaryKeyAfterAddX)
    ->Args({1000000, SumX})
    ->Args({1000000, MeanX})
    ->Args({1000000, StdDevX})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(modelKeyAfterPair)
    ->Args({1000000, Linear})
    ->Args({1000000, Logarithmic})
    ->Args({1000000, Exponential})
    ->Args({1000000, Power})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(enterMillionValues)->Unit(benchmark::kMillisecond);

} // namespace
