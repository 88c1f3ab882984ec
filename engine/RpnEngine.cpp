/*
 * Runs a stack calculator on two copies of the current number: the inherited x, which typing edits
 * and operations write their result to, and register X, which mirrorX refreshes from it. handleKey
 * offers a key to the shared handler first, then to the operator, function or stack methods. A
 * binary operation records undo, computes into x, drops the stack and mirrors x back. The state
 * left behind decides what the next digit does: extend the number, replace X, or lift the stack
 * first.
 */
#include "engine/RpnEngine.h"

#include "engine/NumberFunctions.h"

namespace tb {

RpnEngine::RpnEngine(const EngineContext& context, std::u16string& text,
                     std::array<std::u16string, 3>& stackTexts)
    : CalcEngine(context, text),
      stack_{DisplayNumber(context.settings), DisplayNumber(context.settings),
             DisplayNumber(context.settings), DisplayNumber(context.settings)},
      stackTexts_(stackTexts)
{
    x_.clear();
    for (DisplayNumber& r : stack_)
        r.clear();
    X() = x_;
    // In this state startNumber returns at once, so the first digit goes into the cleared x
    // without a lift.
    state_ = Typing;
    entering_ = false;
    error_ = false;
    history_.clear();
    refreshAll();
}

// --- stack moves -------------------------------------------------------------

void RpnEngine::lift()
{
    // Copying starts at the top so that no register is overwritten before it is passed on; the old
    // T is lost. Y takes register X, not x, so a caller that has just put a new number in x pushes
    // the previous one.
    T() = Z();
    Z() = Y();
    Y() = X();
    mirrorX();
}

void RpnEngine::drop()
{
    // T keeps its value and is repeated in Z: X, Y, Z, T of 1, 2, 3, 4 become 2, 3, 4, 4.
    X() = Y();
    Y() = Z();
    Z() = T();
}

void RpnEngine::rollDown()
{
    DisplayNumber oldX = X();
    drop();
    T() = oldX;
}

void RpnEngine::mirrorX()
{
    X() = x_;
    // Only the copy is finished, so a number still being typed in x stays editable.
    X().finish();
}

void RpnEngine::writeStackTexts()
{
    for (std::size_t i = 0; i < stackTexts_.size(); ++i) {
        stack_[i + 1].formatResult(stackTexts_[i]);
    }
}

void RpnEngine::recordUndo()
{
    // The snapshot reads register X, not x, and so relies on xChanged having mirrored the edits.
    RpnSnapshot s{X(), Y(), Z(), T()};
    s.x.normalise();
    s.y.normalise();
    s.z.normalise();
    s.t.normalise();
    history_.record(s);
}

// A digit, point or exponent key after a result: a new number, lifting the
// stack first when the result came from an operation.
void RpnEngine::startNumber()
{
    if (state_ == Typing)
        return;
    // After Enter the number already has its copy in Y, so a lift there would push it twice; in
    // that state the new number just replaces X.
    if (state_ == AfterOperation)
        lift();
    x_.clear();
    mirrorX();
    state_ = Typing;
    writeStackTexts();
}

void RpnEngine::finishTyping()
{
    // Other states stay as they are: a result stored to memory is still lifted by the next number,
    // while a typed one is replaced.
    if (state_ == Typing) {
        state_ = ResultShown;
        entering_ = false;
    }
}

// --- keys ----------------------------------------------------------------------

void RpnEngine::handleKey(KeyCode key)
{
    if (error_) {
        if (key != Key::Clear)
            return;
        // The key is not used up here; it goes on through the dispatch below.
        clearAfterError();
    }
    if (handleSharedKey(key) != SharedKey::NotShared)
        return;
    if (isBinaryOperatorKey(key) && key != Key::Permutations && key != Key::Combinations)
        binaryOperator(key);
    else if (isUnaryFunctionKey(key))
        unaryFunction(key);
    else
        handleRpnKey(key);
}

void RpnEngine::handleRpnKey(KeyCode key)
{
    switch (key) {
    case Key::Clear: clearAll(); break;
    case Key::Percent: percent(); break;
    case Key::Enter: enter(); break;
    case Key::SwapXY: swapXY(); break;
    case Key::RollDown:
        rollDown();
        showStackMove(Key::RollDown);
        break;
    case Key::SetTaxRate:
        x_.finish();
        setTaxRateFromX();
        // As after MS: the next number replaces X instead of extending the rate.
        finishTyping();
        break;
    default: break; // parentheses, nPr, nCr, random and codes without a meaning here
    }
}

void RpnEngine::clearAfterError()
{
    x_.clear();
    mirrorX();
    tape_.addOperation(Key::Clear);
    tape_.addNumber(x_);
    state_ = ResultShown;
    engineState().openParenCount = 0;
    error_ = false;
}

void RpnEngine::clearAll()
{
    clearX();
    for (DisplayNumber& r : stack_)
        r.clear();
    writeStackTexts();
    state_ = ResultShown;
    entering_ = false;
    engineState().openParenCount = 0;
}

void RpnEngine::binaryOperator(KeyCode key)
{
    x_.finish();
    showX();
    recordUndo();
    tape_.addNumber(X());
    tape_.addOperation(key);
    entering_ = false;
    // The operands stay on the stack when the operation fails, so undo and
    // the stack panels still show them.
    if (!applyOperator(Y(), X(), key))
        return;
    tape_.addEndMark();
    tape_.addNumber(x_);
    // With X, Y, Z, T of 4, 3, 2, 1, adding leaves 7, 2, 1, 1: drop first puts 3 in X, then
    // mirrorX replaces it with the result, so the two calls cannot change places.
    drop();
    mirrorX();
    writeStackTexts();
    state_ = AfterOperation;
}

void RpnEngine::unaryFunction(KeyCode key)
{
    x_.finish();
    recordUndo();
    tape_.addNumber(x_);
    tape_.addOperation(key);
    entering_ = false;
    if (!applyFunction(key))
        return;
    tape_.addNumber(x_);
    mirrorX();
    state_ = AfterOperation;
}

void RpnEngine::percent()
{
    x_.finish();
    recordUndo();
    DisplayNumber hundred = makeNumber();
    hundred.setDouble(100.0);
    // Y is read but not dropped, so it can serve the next operation: 200 in Y and 15 in x give 30
    // in X, with 200 still in Y.
    DisplayNumber r = Y();
    r.multiply(x_);
    r.divide(hundred);
    x_ = r;
    mirrorX();
    state_ = AfterOperation;
    entering_ = false;
    showX();
    tape_.addOperation(Key::Percent);
}

void RpnEngine::enter()
{
    x_.finish();
    recordUndo();
    // Mirroring before the lift is what duplicates the number: typing 5 leaves 5 in both X and Y.
    mirrorX();
    lift();
    writeStackTexts();
    state_ = AfterEnter;
    // The typed number is finished: show it as a result and stop editing it.
    entering_ = false;
    showX();
    tape_.addNumber(x_);
    tape_.addOperation(Key::Enter);
}

void RpnEngine::swapXY()
{
    std::swap(X(), Y());
    showStackMove(Key::SwapXY);
}

void RpnEngine::showStackMove(KeyCode key)
{
    // Here the copy goes the other way, from the stack to x, because the move changed the
    // registers only.
    x_ = X();
    state_ = AfterOperation;
    entering_ = false;
    writeStackTexts();
    showX();
    tape_.addOperation(key);
}

// --- calls from the engine set and the window ----------------------------

void RpnEngine::onBaseChanged()
{
    state_ = ResultShown;
    error_ = false;
    entering_ = false;
    NumberSettings& ns = settings();
    // The comparison keeps numbers already adapted to this base from being adapted again.
    if (ns.base != engineState().adaptedBase) {
        engineState().adaptedBase = ns.base;
        ns.recompute();
        x_.adaptToBase();
        for (DisplayNumber& r : stack_)
            r.adaptToBase();
        memory().rebuildIntegers();
        // Snapshots are converted too, so that undo brings back numbers in the base now in force.
        history_.forEach([](RpnSnapshot& s) {
            s.x.adaptToBase();
            s.y.adaptToBase();
            s.z.adaptToBase();
            s.t.adaptToBase();
        });
    }
    refreshAll();
    refreshRateText();
}

void RpnEngine::onWordSizeChanged()
{
    state_ = ResultShown;
    entering_ = false;
    NumberSettings& ns = settings();
    ns.recompute();
    // The decimal base has no word: masking there would drop the sign.
    if (ns.isIntegerBase())
        x_.applyWordMask(ns.wordMask);
    mirrorX();
    showX();
}

void RpnEngine::convertAngleUnit()
{
    EngineState& es = engineState();
    x_.finish();
    DisplayNumber factor = makeNumber();
    // The factor needs the old unit, so it is computed before angleUnit is overwritten.
    factor.setDouble(EngineState::angleFactorFor(es.angleUnit, es.targetAngleUnit));
    x_.multiply(factor);
    es.angleUnit = es.targetAngleUnit;
    entering_ = false;
    showX();
    mirrorX();
    state_ = AfterOperation;
}

void RpnEngine::putValue()
{
    if (settings().isIntegerBase())
        x_.adaptToBase();
    x_.finish();
    entering_ = false;
    // Register X still holds the previous number, which the lift moves to Y: with 7 in X, setting
    // 3 gives X 3 and Y 7. Calling mirrorX first would lose the 7.
    lift();
    state_ = AfterOperation;
    error_ = false;
    showX();
    writeStackTexts();
}

void RpnEngine::setValue(const DisplayNumber& value)
{
    if (checksActive_)
        recordUndo();
    x_.clear();
    x_.assign(value);
    putValue();
}

void RpnEngine::setValueDouble(double value)
{
    if (checksActive_)
        recordUndo();
    x_.clear();
    x_.setDouble(value);
    putValue();
}

void RpnEngine::refreshDisplay()
{
    if (error_) {
        enterErrorState();
        return;
    }
    if (state_ == Typing)
        showEntry();
    else
        showX();
}

void RpnEngine::refreshAll()
{
    refreshDisplay();
    writeStackTexts();
}

void RpnEngine::memoryClear()
{
    memory().clearCurrent();
    finishTyping();
}

void RpnEngine::memoryRecall()
{
    recordUndo();
    x_.clear();
    x_.setDouble(memory().recall());
    entering_ = false;
    // As in putValue, the recalled number is only in x so far, so the lift saves the old X in Y.
    lift();
    state_ = AfterOperation;
    showX();
    writeStackTexts();
}

void RpnEngine::memoryAdd()
{
    x_.finish();
    memory().addTo(x_);
    finishTyping();
}

void RpnEngine::memoryStore()
{
    x_.finish();
    memory().store(x_);
    finishTyping();
}

double RpnEngine::getValue() const
{
    return normalisedX();
}

void RpnEngine::undo()
{
    if (history_.empty())
        return;
    RpnSnapshot s = history_.takeNewest();
    X() = s.x;
    Y() = s.y;
    Z() = s.z;
    T() = s.t;
    x_ = X();
    // The restored X counts as a result, so the next number typed lifts it instead of replacing
    // it.
    state_ = AfterOperation;
    entering_ = false;
    error_ = false;
    showX();
    writeStackTexts();
}

bool RpnEngine::canUndo() const { return !history_.empty(); }

void RpnEngine::setChecksActive(bool active) { checksActive_ = active; }

} // namespace tb
