#pragma once
// What undo restores: the algebraic engine's registers and pending work, and
// the RPN engine's four stack registers, each kept for the newest 50 changes.
#include <cstdint>

#include "engine/CappedHistory.h"
#include "engine/DisplayNumber.h"
#include "engine/EngineStacks.h"
#include "engine/KeyCode.h"

namespace tb {

struct EngineSnapshot {
    DisplayNumber x;
    DisplayNumber y;
    KeyCode pendingOperator = 0;
    std::int8_t state = 0;
    OperandStack operands;
    OperatorStack operators;
    std::int8_t parenLevel = 0;
    std::int8_t openParenCount = 0;
};

using UndoHistory = CappedHistory<EngineSnapshot, 50>;

struct RpnSnapshot {
    DisplayNumber x, y, z, t; // normalised copies of X, Y, Z, T

    // The registers compared as values.
    bool sameRegisters(const RpnSnapshot& o) const
    {
        return x.toDouble() == o.x.toDouble() && y.toDouble() == o.y.toDouble()
            && z.toDouble() == o.z.toDouble() && t.toDouble() == o.t.toDouble();
    }
};

// An unchanged stack is not recorded twice.
class RpnUndoHistory : public CappedHistory<RpnSnapshot, 50> {
public:
    // False when the registers equal those of the newest snapshot.
    bool record(const RpnSnapshot& snapshot)
    {
        if (!empty() && newest().sameRegisters(snapshot))
            return false;
        push(snapshot);
        return true;
    }
};

} // namespace tb
