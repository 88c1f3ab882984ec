// Key handling through CalcEngine: digits, operators and equals, each key
// ending with the read-out text written, as the window would then draw it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/CalcEngine.h"
#include "engine/KeyCode.h"
#include "engine/SharedTexts.h"

namespace {

using namespace tb;

struct World {
    explicit World(Logic logic)
    {
        settings.mode = Mode::Simple;
        settings.logic = logic;
        settings.recompute();
    }
    NumberSettings settings;
    SharedTexts texts;
    EngineState state{texts.rateText};
    MemoryBank memory{settings};
    NullWarningSink sink;
    DefaultRandomSource random{1};
    EngineContext context{settings, state, memory, sink, random};
};

std::vector<KeyCode> script(const char* text)
{
    std::vector<KeyCode> keys;
    for (const char* p = text; *p; ++p)
        if (KeyCode k = charToKey(static_cast<char16_t>(*p), Mode::Engineering, Logic::Algebraic))
            keys.push_back(k);
    return keys;
}

void runKeys(benchmark::State& st, Logic logic, const char* text)
{
    World w(logic);
    CalcEngine engine(w.context, w.texts.fieldText[0]);
    const std::vector<KeyCode> keys = script(text);
    std::size_t rounds = 0;
    for (auto _ : st) {
        for (KeyCode k : keys)
            engine.handleKey(k);
        benchmark::DoNotOptimize(w.texts.fieldText[0].data());
        // The tape has no limit; a long session's user clears it now and then.
        if (++rounds % 1024 == 0)
            engine.tape().clear();
    }
    st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * keys.size()));
}

void BM_AlgebraicMixed(benchmark::State& st) { runKeys(st, Logic::Algebraic, "123+456*789=12.5-3/4="); }
void BM_SimpleChain(benchmark::State& st) { runKeys(st, Logic::Simple, "12+34-5*6/7="); }
void BM_RepeatedEquals(benchmark::State& st) { runKeys(st, Logic::Algebraic, "c1.5*1.0001========"); }
void BM_Parentheses(benchmark::State& st) { runKeys(st, Logic::Algebraic, "2*(3+4*(5-1))="); }

BENCHMARK(BM_AlgebraicMixed);
BENCHMARK(BM_SimpleChain);
BENCHMARK(BM_RepeatedEquals);
BENCHMARK(BM_Parentheses);

} // namespace
