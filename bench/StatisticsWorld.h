#pragma once
// The data set of the statistics benchmarks: `pairs` pairs of made-up values,
// and `extraX` further X values that belong to no pair.
#include "statistics/StatDataSet.h"

#include <cstdint>
#include <vector>

namespace tb::bench {

struct StatisticsWorld {
    StatisticsWorld(std::uint32_t pairs, std::uint32_t extraX)
    {
        std::vector<double> xs, ys;
        for (std::uint32_t i = 0; i < pairs + extraX; ++i)
            xs.push_back(1.0 + i * 0.5);
        for (std::uint32_t i = 0; i < pairs; ++i)
            ys.push_back(3.0 + i * 0.25 + (i % 7));
        data.addValues(xs, ys);
    }
    NumberSettings settings;
    SharedTexts texts;
    NullWarningSink sink;
    StatDataSet data{settings, texts, sink};
};

} // namespace tb::bench
