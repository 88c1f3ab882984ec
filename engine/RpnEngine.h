#pragma once
// The calculator with RPN logic: a four-register stack X, Y, Z, T instead of
// pending operators and parentheses, its own undo history of stack states,
// and the texts of Y, Z and T for the stack panels. The virtual slots are
// those of CalcEngine, in the same order; the inherited y, operand stacks and
// value checks are not used, the tape is.
#include <array>
#include <cstddef>
#include <deque>
#include <string>

#include "engine/CalcEngine.h"

namespace tb {

struct RpnSnapshot {
    DisplayNumber x, y, z, t; // normalised copies of X, Y, Z, T
};

// Newest first, at most kCapacity; an unchanged stack is not recorded twice.
class RpnUndoHistory {
public:
    static constexpr std::size_t kCapacity = 50;

    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }
    // False when the registers equal (as doubles) those of the newest snapshot.
    bool record(const RpnSnapshot& snapshot);
    // Removes and returns the newest (callers check empty() first).
    RpnSnapshot takeNewest();
    template <class F> void forEach(F&& f)
    {
        for (RpnSnapshot& s : items_)
            f(s);
    }

private:
    std::deque<RpnSnapshot> items_;
};

class RpnEngine : public CalcEngine {
public:
    enum RpnState : std::int8_t { AfterOperation = 1, AfterEnter = 3 };

    // text: the calculator's read-out buffer; stackTexts: the Y, Z and T texts.
    RpnEngine(const EngineContext& context, std::u16string& text,
              std::array<std::u16string, 3>& stackTexts);

    void handleKey(KeyCode key) override;                 // 0
    void onBaseChanged() override;                        // 1
    void onWordSizeChanged() override;                    // 2
    // 3 resetForMode: inherited
    void convertAngleUnit() override;                     // 4
    void setValue(const DisplayNumber& value) override;   // 5
    void setValueDouble(double value) override;           // 6
    void refreshDisplay() override;                       // 7
    void refreshAll() override;                           // 8
    void memoryClear() override;                          // 9
    void memoryRecall() override;                         // 10
    void memoryAdd() override;                            // 11
    void memoryStore() override;                          // 12
    double getValue() const override;                     // 13
    void enableNegativeCheck() override {}                // 14
    void setMaximum(double) override {}                   // 15
    void setFixedDecimals(int) override {}                // 16
    // 17 setLabel: inherited
    void undo() override;                                 // 18
    bool canUndo() const override;                        // 19
    void setChecksActive(bool active) override;           // 20
    ~RpnEngine() override = default;                      // 21

    // The stack: 0 X, 1 Y, 2 Z, 3 T.
    const DisplayNumber& reg(int index) const { return stack_[static_cast<std::size_t>(index)]; }
    const RpnUndoHistory& rpnUndoHistory() const { return history_; }

private:
    DisplayNumber& X() { return stack_[0]; }
    DisplayNumber& Y() { return stack_[1]; }
    DisplayNumber& Z() { return stack_[2]; }
    DisplayNumber& T() { return stack_[3]; }

    void lift();      // T = Z, Z = Y, Y = X, X = x
    void drop();      // X = Y, Y = Z, Z = T
    void rollDown();  // X = Y, Y = Z, Z = T, T = old X
    void mirrorX();   // X = normalised copy of x
    void startRpnNumber();
    void snapshot();
    void writeStackTexts();
    void finishTyping(); // state 2 becomes 0 (memory keys)
    void putValue();     // the common end of setValue and setValueDouble

    void clearRpnX(); // clear x with a snapshot, recorded on the tape
    void clearAll();
    void clearEntry(KeyCode key);
    void binaryOperator(KeyCode key);
    void unaryFunction(KeyCode key);
    void percent();
    void enter();
    void swapXY();
    void showStackMove(KeyCode key); // after a swap or roll: show the new X
    void tax(KeyCode key);

    std::array<DisplayNumber, 4> stack_;
    std::array<std::u16string, 3>& stackTexts_;
    RpnUndoHistory history_;
};

} // namespace tb
