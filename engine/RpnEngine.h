#pragma once
// The calculator with RPN logic: a four-register stack X, Y, Z, T instead of
// pending operators and parentheses, its own undo history of stack states,
// and the texts of Y, Z and T for the stack panels. The keys whose meaning
// does not depend on the logic are CalcEngine's; the inherited y, operand
// stacks and value checks are not used, the tape is.
#include <array>
#include <cstddef>
#include <string>

#include "engine/CalcEngine.h"
#include "engine/UndoHistory.h"

namespace tb {

class RpnEngine final : public CalcEngine {
public:
    enum RpnState : std::int8_t { AfterOperation = 1, AfterEnter = 3 };

    // text: the calculator's read-out buffer; stackTexts: the Y, Z and T texts.
    RpnEngine(const EngineContext& context, std::u16string& text,
              std::array<std::u16string, 3>& stackTexts);

    void handleKey(KeyCode key) override;
    void onBaseChanged() override;
    void onWordSizeChanged() override;
    void convertAngleUnit() override;
    void setValue(const DisplayNumber& value) override;
    void setValueDouble(double value) override;
    void refreshDisplay() override;
    void refreshAll() override;
    void memoryClear() override;
    void memoryRecall() override;
    void memoryAdd() override;
    void memoryStore() override;
    double getValue() const override;
    void enableNegativeCheck() override {}
    void setMaximum(double) override {}
    void setFixedDecimals(int) override {}
    void undo() override;
    bool canUndo() const override;
    void setChecksActive(bool active) override;
    ~RpnEngine() override = default;

    // The stack: 0 X, 1 Y, 2 Z, 3 T.
    const DisplayNumber& reg(int index) const { return stack_[static_cast<std::size_t>(index)]; }
    const RpnUndoHistory& rpnUndoHistory() const { return history_; }

private:
    DisplayNumber& X() { return stack_[0]; }
    DisplayNumber& Y() { return stack_[1]; }
    DisplayNumber& Z() { return stack_[2]; }
    DisplayNumber& T() { return stack_[3]; }

    void recordUndo() override;
    void startNumber() override;
    void xChanged() override { mirrorX(); }
    std::int8_t resultState() const override { return AfterOperation; }

    void lift();      // T = Z, Z = Y, Y = X, X = x
    void drop();      // X = Y, Y = Z, Z = T
    void rollDown();  // X = Y, Y = Z, Z = T, T = old X
    void mirrorX();   // X = normalised copy of x
    void writeStackTexts();
    void finishTyping(); // typing ends, as after the memory keys
    void putValue();     // the common end of setValue and setValueDouble

    // The keys of RPN logic alone.
    void handleRpnKey(KeyCode key);
    void clearAfterError();
    void clearAll();
    void binaryOperator(KeyCode key);
    void unaryFunction(KeyCode key);
    void percent();
    void enter();
    void swapXY();
    void showStackMove(KeyCode key); // after a swap or roll: show the new X

    std::array<DisplayNumber, 4> stack_;
    std::array<std::u16string, 3>& stackTexts_;
    RpnUndoHistory history_;
};

} // namespace tb
