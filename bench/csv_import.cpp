// Importing a CSV data set of 100,000 rows: the read, the parse and the
// replacement of the data set with its summaries (target: under 0.5 s).
#include "statistics/CsvFile.h"
#include "statistics/StatDataSet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>

namespace {

void BM_CsvImport100k(benchmark::State& state)
{
    std::mt19937_64 random(18);
    std::uniform_real_distribution<double> d(-1e6, 1e6);
    std::vector<double> xs, ys;
    for (int i = 0; i < 100000; ++i) {
        xs.push_back(d(random));
        ys.push_back(d(random));
    }
    char dir[] = "/tmp/tb-bench-csv-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string path = std::string(dir) + "/data.csv";
    tb::writeCsvFile(path, xs, ys);

    tb::NumberSettings settings;
    tb::SharedTexts texts;
    tb::NullWarningSink sink;
    for (auto _ : state) {
        tb::StatDataSet set(settings, texts, sink);
        const tb::CsvImport r = tb::readCsvFile(path);
        set.replaceValues(r.x, r.y);
        benchmark::DoNotOptimize(set.xSummary().sum);
        benchmark::DoNotOptimize(set.currentModel().a());
    }
    std::remove(path.c_str());
    rmdir(dir);
}
BENCHMARK(BM_CsvImport100k)->Unit(benchmark::kMillisecond);

} // namespace
