#pragma once
// A fresh calculator world for engine tests: settings, shared texts, engine
// state, memory bank, a recording warning sink and a scripted random source.
#include <sstream>
#include <string>
#include <vector>

#include "engine/CalcEngine.h"
#include "engine/KeyCode.h"
#include "engine/SharedTexts.h"
#include "resources/Resources.h"

namespace tb::test {

class RecordingSink final : public WarningSink {
public:
    struct Message {
        std::u16string text;
        MessageKind kind;
    };
    void post(std::u16string_view text, MessageKind kind) override { messages.push_back({std::u16string(text), kind}); }
    std::vector<Message> messages;
};

class ScriptedRandom final : public RandomSource {
public:
    std::uint32_t next32() override { return value; }
    std::uint32_t value = 0;
};

struct EngineWorld {
    NumberSettings settings;
    SharedTexts texts;
    EngineState state{texts.rateText};
    MemoryBank memory{settings};
    RecordingSink sink;
    ScriptedRandom random;
    EngineContext context{settings, state, memory, sink, random};

    explicit EngineWorld(Logic logic = Logic::Algebraic)
    {
        settings.mode = Mode::Engineering;
        settings.logic = logic;
        settings.grouping = false;
        settings.recompute();
    }

    void setBase(int base)
    {
        settings.base = base;
        settings.recompute();
    }
};

// Turns space-separated tokens into key codes for `send`: a key name, or
// characters typed on the hardware keyboard of the Engineering mode ("200",
// "+", "(").
template <class Send>
void forEachKey(const std::string& script, Logic logic, Send send)
{
    std::istringstream in(script);
    std::string token;
    while (in >> token) {
        if (KeyCode named = keyCodeFromName(token)) {
            send(named);
            continue;
        }
        for (char ch : token)
            if (KeyCode code = charToKey(static_cast<char16_t>(ch), Mode::Engineering, logic))
                send(code);
    }
}

inline void press(CalcEngine& engine, const EngineWorld& world, const std::string& script)
{
    forEachKey(script, world.settings.logic, [&](KeyCode key) { engine.handleKey(key); });
}

inline std::string utf8(const std::u16string& s) { return res::toUtf8(s); }

} // namespace tb::test
