#pragma once
// The engine of one numeric field: turns key codes into a value and the text of
// its read-out, with Simple or Algebraic logic (priorities, parentheses),
// percent, repeated equals, tax keys, value checks, a tape and undo.
// RpnEngine derives from it and overrides what RPN logic does differently.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/CalcTape.h"
#include "engine/DisplayNumber.h"
#include "engine/EngineStacks.h"
#include "engine/EngineState.h"
#include "engine/KeyCode.h"
#include "engine/MemoryBank.h"
#include "engine/NumberSettings.h"
#include "engine/RandomSource.h"
#include "engine/UndoHistory.h"
#include "engine/WarningSink.h"

namespace tb {

// What every engine borrows from the application (all owned there).
struct EngineContext {
    NumberSettings& settings;
    EngineState& state;
    MemoryBank& memory;
    WarningSink& warnings;
    RandomSource& random;
};

// Sees the keys of a field before its engine (the statistics input field).
class KeyHook {
public:
    virtual ~KeyHook() = default;
    // True when the key was consumed; hasResult, result and error then tell
    // the engine what to show.
    virtual bool filterKey(KeyCode key, double value) = 0;
    // A key that clears the engine's error state and is then filtered as
    // usual (the statistics model keys, whose highlight the keypad moves).
    virtual bool clearsError(KeyCode /*key*/) const { return false; }

    bool hasResult = false;
    double result = 0;
    bool error = false;
};

class CalcEngine {
public:
    enum State : std::int8_t { ResultShown = 0, OperatorPressed = 1, Typing = 2, AfterEquals = 3 };
    static constexpr std::size_t kLabelCapacity = 29;

    // text: the field's shared read-out buffer (SharedTexts::fieldText[i]).
    CalcEngine(const EngineContext& context, std::u16string& text);
    CalcEngine(const CalcEngine&) = delete;
    CalcEngine& operator=(const CalcEngine&) = delete;

    // What the window, the engine set and the modes call.
    virtual void handleKey(KeyCode key);
    virtual void onBaseChanged();
    virtual void onWordSizeChanged();
    virtual void resetForMode();
    virtual void convertAngleUnit();
    virtual void setValue(const DisplayNumber& value);
    virtual void setValueDouble(double value);
    virtual void refreshDisplay();
    virtual void refreshAll();
    virtual void memoryClear();
    virtual void memoryRecall();
    virtual void memoryAdd();
    virtual void memoryStore();
    virtual double getValue() const;
    virtual void enableNegativeCheck();
    virtual void setMaximum(double maximum);
    virtual void setFixedDecimals(int decimals);
    virtual void setLabel(std::u16string_view label);
    virtual void undo();
    virtual bool canUndo() const;
    virtual void setChecksActive(bool active);
    virtual ~CalcEngine();

    // Not owned; the engine set attaches the statistics object.
    void attachKeyHook(KeyHook* hook) { keyHook_ = hook; }
    KeyHook* keyHook() const { return keyHook_; }

    const DisplayNumber& x() const { return x_; }
    const DisplayNumber& y() const { return y_; }
    const DisplayNumber& taxRate() const { return taxRate_; }
    std::int8_t state() const { return state_; }
    bool isError() const { return error_; }
    bool isEntering() const { return entering_; }
    KeyCode pendingOperator() const { return pendingOperator_; }
    std::int8_t parenLevel() const { return parenLevel_; }
    const std::u16string& text() const { return text_; }
    const std::u16string& label() const { return label_; }
    CalcTape& tape() { return tape_; }
    const CalcTape& tape() const { return tape_; }
    const UndoHistory& undoHistory() const { return undoHistory_; }
    const OperandStack& operands() const { return operands_; }
    const OperatorStack& operators() const { return operators_; }

protected:
    NumberSettings& settings() { return ctx_.settings; }
    EngineState& engineState() { return ctx_.state; }
    MemoryBank& memory() { return ctx_.memory; }

    // Error state: text "-error-", only Clear accepted; x is kept.
    void enterErrorState();
    // x as a result (formatResult) or as the number being typed (formatEntry).
    void showX();
    void showEntry();
    // Applies a function key to x and shows it; false (error state) on a
    // domain error. y is the caller's business.
    bool applyFunction(KeyCode key);
    // x = left (op) right, shown; false (error state, x kept) on an error.
    bool applyOperator(const DisplayNumber& left, const DisplayNumber& right, KeyCode key);
    // x = x with tax added or removed at the engine's rate, rounded to cents.
    void applyTax(KeyCode key);
    // Stores the normalised x as the tax rate when within 0..100, else
    // reports the rate range message; false when refused.
    bool setTaxRateFromX();
    void refreshRateText();
    // The operator level under the current logic and parenthesis level.
    std::int8_t levelOf(KeyCode key) const;
    double normalisedX() const;
    DisplayNumber makeNumber() const { return DisplayNumber(ctx_.settings); }

    // The keys both logics give the same meaning: entry, memory, angle, word
    // size, tax and clear-x keys. NotShared leaves the key to the engine;
    // Checked asks it to run the value checks next, Unchecked not (typing).
    enum class SharedKey : std::uint8_t { NotShared, Checked, Unchecked };
    SharedKey handleSharedKey(KeyCode key);
    SharedKey editEntry(KeyCode key); // point, exponent and backspace
    void handleTax(KeyCode key);
    // Where the logics differ within the shared keys.
    virtual void recordUndo() { takeSnapshot(); } // the undo record before a change
    virtual void startNumber(); // a digit, point or exponent key: a new number, or more of it
    virtual void xChanged() {}  // x was changed in place (RPN mirrors it into X)
    virtual std::int8_t resultState() const { return ResultShown; } // after a one-key result

    // The algebraic undo record: x, y and the pending work.
    void takeSnapshot();
    void runChecks();
    void evaluatePending(int level);
    void pushPending();
    // The statistics hook's turn first; true when it consumed the key.
    bool takenByKeyHook(KeyCode key);
    // The keys of Simple and Algebraic logic alone; false when refused.
    bool handleOpenParen();
    void handlePercent();
    void handleEquals();
    void handleBinaryOperator(KeyCode key);
    void handleUnaryFunction(KeyCode key);
    void handleCloseParen();
    void handleClear();
    bool handleSetTaxRate();
    void handleRandom();
    // Clears x with an undo snapshot and records the cleared value on the tape.
    void clearX();
    void clearEverythingAfterError();
    // The common start and end of setValue and setValueDouble.
    void prepareForValue();
    void acceptValue();

    EngineContext ctx_;

    DisplayNumber x_;
    DisplayNumber y_;
    KeyCode pendingOperator_ = 0;
    std::u16string& text_;
    bool entering_ = false;
    std::int8_t state_ = Typing;
    bool error_ = false;
    std::int8_t parenLevel_ = 0;
    OperandStack operands_;
    OperatorStack operators_;
    DisplayNumber taxRate_;
    bool afterCloseParen_ = false;
    std::u16string label_;
    UndoHistory undoHistory_;
    bool checksActive_ = false;
    bool checksOn_ = false;
    bool negativeCheck_ = false;
    bool maximumCheck_ = false;
    double maximum_ = 0;
    bool fixedDecimalsOn_ = false;
    int fixedDecimals_ = 0;
    bool negativeWarned_ = false;
    bool maximumWarned_ = false;
    KeyHook* keyHook_ = nullptr;
    CalcTape tape_;
};

} // namespace tb
