// One DATA+ key on a data set that already holds many pairs. Adding an X value
// while X is the longer list leaves the pairs as they are (the X summary is
// recomputed); adding the Y value that completes a pair also recomputes the
// pair values and all four model fits. The untimed delete that keeps the size
// steady sends the running sums back to their last checkpoint, so the timed
// key also carries them forward over up to a few hundred values.
#include "StatisticsWorld.h"

#include <benchmark/benchmark.h>

namespace {

using World = tb::bench::StatisticsWorld;

// X DATA+ on a set of equal lists: the new value belongs to no pair yet.
void addX(benchmark::State& state)
{
    const auto pairs = static_cast<std::uint32_t>(state.range(0));
    World w(pairs, 0);
    double v = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (w.data.nX() > pairs)
            w.data.deleteXRange(pairs, pairs);
        state.ResumeTiming();
        w.data.addX(v += 0.5);
        benchmark::DoNotOptimize(w.data.xSummary().stdDevSample);
    }
}

// Y DATA+ that completes a pair: everything is recomputed.
void addYCompletingAPair(benchmark::State& state)
{
    const auto pairs = static_cast<std::uint32_t>(state.range(0));
    World w(pairs, 1);
    double v = 2;
    for (auto _ : state) {
        state.PauseTiming();
        if (w.data.nY() > pairs)
            w.data.deleteYRange(pairs, pairs);
        state.ResumeTiming();
        w.data.addY(v += 0.25);
        benchmark::DoNotOptimize(w.data.model(tb::kPower)->r());
    }
}

BENCHMARK(addX)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(addYCompletingAPair)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
