#pragma once
// The engine of one numeric field: turns key codes into a value and the text of
// its read-out, with Simple or Algebraic logic (priorities, parentheses),
// percent, repeated equals, tax keys, value checks, a tape and undo.
// RpnEngine derives from it and keeps the same virtual slots in the same order.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CalcTape.h"
#include "engine/DisplayNumber.h"
#include "engine/EngineState.h"
#include "engine/KeyCode.h"
#include "engine/MemoryBank.h"
#include "engine/NumberSettings.h"
#include "engine/RandomSource.h"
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

    bool hasResult = false;
    double result = 0;
    bool error = false;
};

// Pending left operands (normalised copies).
class OperandStack {
public:
    void push(const DisplayNumber& value);
    DisplayNumber pop(); // callers check empty() first
    const DisplayNumber& top() const { return items_.back(); }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }
    std::vector<DisplayNumber>& items() { return items_; }
    const std::vector<DisplayNumber>& items() const { return items_; }

private:
    std::vector<DisplayNumber> items_;
};

struct PendingOperator {
    KeyCode code = 0;
    std::int8_t level = 0;
};

class OperatorStack {
public:
    void push(KeyCode code, std::int8_t level) { items_.push_back({code, level}); }
    PendingOperator pop(); // callers check empty() first
    const PendingOperator& peek() const { return items_.back(); }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }
    const std::vector<PendingOperator>& items() const { return items_; }

private:
    std::vector<PendingOperator> items_;
};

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

// The newest kCapacity snapshots; the oldest falls out when full. Slots are
// reused, so recording does not allocate once the stacks have grown.
class UndoHistory {
public:
    static constexpr std::size_t kCapacity = 50;

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    void clear() { count_ = 0; }
    // The newest snapshot (callers check empty() first).
    EngineSnapshot& newest();
    // A slot for a new newest snapshot, dropping the oldest when full.
    EngineSnapshot& pushSlot();
    // Removes the newest; callers copy it out first.
    void popNewest();
    template <class F> void forEach(F&& f)
    {
        for (std::size_t i = 0; i < count_; ++i)
            f(slots_[(head_ + i) % kCapacity]);
    }

private:
    std::array<EngineSnapshot, kCapacity> slots_;
    std::size_t head_ = 0;  // oldest
    std::size_t count_ = 0;
};

class CalcEngine {
public:
    enum State : std::int8_t { ResultShown = 0, OperatorPressed = 1, Typing = 2, AfterEquals = 3 };
    static constexpr std::size_t kLabelCapacity = 29;

    // text: the field's shared read-out buffer (SharedTexts::fieldText[i]).
    CalcEngine(const EngineContext& context, std::u16string& text);
    CalcEngine(const CalcEngine&) = delete;
    CalcEngine& operator=(const CalcEngine&) = delete;

    // The virtual slots, in their fixed order.
    virtual void handleKey(KeyCode key);                 // 0
    virtual void onBaseChanged();                        // 1
    virtual void onWordSizeChanged();                    // 2
    virtual void resetForMode();                         // 3
    virtual void convertAngleUnit();                     // 4
    virtual void setValue(const DisplayNumber& value);   // 5
    virtual void setValueDouble(double value);           // 6
    virtual void refreshDisplay();                       // 7
    virtual void refreshAll();                           // 8
    virtual void memoryClear();                          // 9
    virtual void memoryRecall();                         // 10
    virtual void memoryAdd();                            // 11
    virtual void memoryStore();                          // 12
    virtual double getValue() const;                     // 13
    virtual void enableNegativeCheck();                  // 14
    virtual void setMaximum(double maximum);             // 15
    virtual void setFixedDecimals(int decimals);         // 16
    virtual void setLabel(std::u16string_view label);    // 17
    virtual void undo();                                 // 18
    virtual bool canUndo() const;                        // 19
    virtual void setChecksActive(bool active);           // 20
    virtual ~CalcEngine();                               // 21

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
    // reports string 40081; false when refused.
    bool setTaxRateFromX();
    void refreshRateText();
    // The operator level under the current logic and parenthesis level.
    std::int8_t levelOf(KeyCode key) const;
    double normalisedX() const;
    DisplayNumber makeNumber() const { return DisplayNumber(ctx_.settings); }

    void takeSnapshot();
    void runChecks();
    void startNumber();
    void evaluatePending(int level);
    void pushPending();
    void handlePercent();
    void handleEquals();
    void handleBinaryOperator(KeyCode key);
    void handleUnaryFunction(KeyCode key);
    void handleCloseParen();
    void handleClear();
    // Clears x with an undo snapshot and records the cleared value on the tape.
    void clearX();
    void clearEverythingAfterError();
    // The common start and end of setValue and setValueDouble.
    void prepareForValue();
    void acceptValue();

    EngineContext ctx_;

    // Fields in their documented order.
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
