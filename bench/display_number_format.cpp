// Formatting cost of the read-out texts: every key press ends with one of
// these written into a field buffer.
#include "engine/DisplayNumber.h"
#include "engine/NumberParser.h"

#include <benchmark/benchmark.h>

namespace {

tb::NumberSettings settings(int format, bool grouping)
{
    tb::NumberSettings s;
    s.userDisplayFormat = format;
    s.recompute();
    // Written after recompute(), so the value passed in stands whatever recompute() derives from
    // the format.
    s.grouping = grouping;
    return s;
}

// Zero, a recurring fraction, a negative and sizes from 1e-13 to about 1.2e17, so one figure
// averages over unlike texts.
const double kValues[] = {0.0, 1.0 / 3, 1234567.25, 123456789012345678.0, 1e-13, -42.0, 0.05, 5000.0};

void formatResult(benchmark::State& state)
{
    const tb::NumberSettings s = settings(static_cast<int>(state.range(0)), true);
    tb::DisplayNumber n(s);
    char16_t text[tb::DisplayNumber::kTextCapacity];
    std::size_t i = 0;
    for (auto _ : state) {
        // The counter runs on and the remainder wraps it, so the ninth round takes the first value
        // again.
        n.setDouble(kValues[i++ % std::size(kValues)]);
        benchmark::DoNotOptimize(n.formatResult(text));
    }
    state.SetItemsProcessed(state.iterations());
}
// One run for each format 0, 1, 2 and 3, read back through state.range(0).
BENCHMARK(formatResult)->DenseRange(0, 3)->ArgName("format");

void formatEntry(benchmark::State& state)
{
    const tb::NumberSettings s = settings(0, true);
    tb::DisplayNumber n(s);
    char16_t text[tb::DisplayNumber::kTextCapacity];
    int k = 0;
    for (auto _ : state) {
        // Clears at k = 0, 12, 24 and so on, before the digit is added, so an entry gets at most
        // 12 digits: the first is 1 to 9, then 0, 1, 2.
        if (k++ % 12 == 0)
            n.clear();
        n.appendDigit(k % 10);
        benchmark::DoNotOptimize(n.formatEntry(text));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(formatEntry);

void formatIntoFieldString(benchmark::State& state)
{
    const tb::NumberSettings s = settings(0, true);
    tb::DisplayNumber n(s);
    std::u16string field;
    // Reserved before the loop, so a text within kTextCapacity gives the string no need to grow
    // while timed.
    field.reserve(tb::DisplayNumber::kTextCapacity);
    std::size_t i = 0;
    for (auto _ : state) {
        n.setDouble(kValues[i++ % std::size(kValues)]);
        n.formatResult(field);
        benchmark::DoNotOptimize(field.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(formatIntoFieldString);

void parseDecimal(benchmark::State& state)
{
    tb::NumberParser p(u'.', u',');
    for (auto _ : state) {
        // Sign, grouping, point and exponent in one text, standing for -1234.567891.
        benchmark::DoNotOptimize(p.parseDecimal(u"-1,234,567.891e-3"));
        benchmark::DoNotOptimize(p.parsedValue());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(parseDecimal);

} // namespace
