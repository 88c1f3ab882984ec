#include "engine/RpnEngine.h"

#include "engine/NumberFunctions.h"

namespace tb {

namespace {

// A finished number: scale applied and no exponent entry left open, so that
// +/- and arithmetic act on the value itself.
void finish(DisplayNumber& n)
{
    n.normalise();
    n.exponentEntry = false;
}

bool sameRegisters(const RpnSnapshot& a, const RpnSnapshot& b)
{
    return a.x.toDouble() == b.x.toDouble() && a.y.toDouble() == b.y.toDouble()
        && a.z.toDouble() == b.z.toDouble() && a.t.toDouble() == b.t.toDouble();
}

} // namespace

bool RpnUndoHistory::record(const RpnSnapshot& snapshot)
{
    if (!items_.empty() && sameRegisters(items_.front(), snapshot))
        return false;
    if (items_.size() >= kCapacity)
        items_.pop_back();
    items_.push_front(snapshot);
    return true;
}

RpnSnapshot RpnUndoHistory::takeNewest()
{
    RpnSnapshot s = items_.front();
    items_.pop_front();
    return s;
}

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
    state_ = Typing;
    entering_ = false;
    error_ = false;
    history_.clear();
    refreshAll();
}

// --- stack moves -------------------------------------------------------------

void RpnEngine::lift()
{
    T() = Z();
    Z() = Y();
    Y() = X();
    mirrorX();
}

void RpnEngine::drop()
{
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
    finish(X());
}

void RpnEngine::writeStackTexts()
{
    for (std::size_t i = 0; i < stackTexts_.size(); ++i) {
        stack_[i + 1].formatResult(stackTexts_[i]);
    }
}

void RpnEngine::snapshot()
{
    RpnSnapshot s{X(), Y(), Z(), T()};
    s.x.normalise();
    s.y.normalise();
    s.z.normalise();
    s.t.normalise();
    history_.record(s);
}

// A digit, point or exponent key after a result: a new number, lifting the
// stack first when the result came from an operation.
void RpnEngine::startRpnNumber()
{
    if (state_ == Typing)
        return;
    if (state_ == AfterOperation)
        lift();
    x_.clear();
    mirrorX();
    state_ = Typing;
    writeStackTexts();
}

void RpnEngine::finishTyping()
{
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
        x_.clear();
        mirrorX();
        tape_.addOperation(Key::Clear);
        tape_.addNumber(x_);
        state_ = ResultShown;
        engineState().openParenCount = 0;
        error_ = false;
    }

    if (key >= Key::Digit0 && key <= settings().highestDigitKey) {
        startRpnNumber();
        x_.appendDigit(key - Key::Digit0);
        mirrorX();
        showEntry();
        entering_ = true;
        return;
    }

    if (isBinaryOperatorKey(key) && key != Key::Permutations && key != Key::Combinations) {
        binaryOperator(key);
        return;
    }
    if (isUnaryFunctionKey(key)) {
        unaryFunction(key);
        return;
    }

    switch (key) {
    case Key::Clear: clearAll(); break;
    case Key::ClearEntry:
    case Key::ClearX: clearEntry(key); break;
    case Key::Backspace:
        if (entering_) {
            x_.deleteLastDigit();
            mirrorX();
            showEntry();
        }
        break;
    case Key::MemoryRecall: memoryRecall(); break;
    case Key::MemoryClear: memoryClear(); break;
    case Key::MemoryAdd: memoryAdd(); break;
    case Key::MemoryStore: memoryStore(); break;
    case Key::ChangeSign:
        x_.changeSign();
        if (entering_)
            showEntry();
        else
            showX();
        mirrorX();
        break;
    case Key::Percent: percent(); break;
    case Key::DecimalPoint:
        if (settings().isDecimal()) {
            startRpnNumber();
            x_.startFraction();
            showEntry();
            entering_ = true;
        }
        break;
    case Key::Exponent:
        startRpnNumber();
        x_.startExponent();
        showEntry();
        mirrorX();
        entering_ = true;
        break;
    case Key::AngleDeg:
    case Key::AngleRad:
    case Key::AngleGrad: engineState().angleUnit = key - Key::AngleDeg; break;
    case Key::ToDeg:
    case Key::ToRad:
    case Key::ToGrad:
        engineState().targetAngleUnit = key - Key::ToDeg;
        if (engineState().targetAngleUnit != engineState().angleUnit) {
            snapshot();
            convertAngleUnit();
        }
        break;
    case Key::WordDouble:
    case Key::WordSingle:
    case Key::WordByte:
        settings().wordSize = key - Key::WordDouble;
        onWordSizeChanged();
        break;
    case Key::Enter: enter(); break;
    case Key::SwapXY: swapXY(); break;
    case Key::RollDown:
        rollDown();
        showStackMove(Key::RollDown);
        break;
    case Key::TaxPlus:
    case Key::TaxMinus: tax(key); break;
    case Key::SetTaxRate:
        finish(x_);
        setTaxRateFromX();
        // As after MS: the next number replaces X instead of extending the rate.
        finishTyping();
        break;
    default: break; // parentheses, nPr, nCr, random and codes without a meaning here
    }
}

void RpnEngine::clearRpnX()
{
    snapshot();
    x_.clear();
    mirrorX();
    showX();
    tape_.addOperation(Key::Clear);
    tape_.addNumber(x_);
}

void RpnEngine::clearAll()
{
    clearRpnX();
    for (DisplayNumber& r : stack_)
        r.clear();
    writeStackTexts();
    state_ = ResultShown;
    entering_ = false;
    engineState().openParenCount = 0;
}

void RpnEngine::clearEntry(KeyCode key)
{
    clearRpnX();
    state_ = ResultShown;
    entering_ = false;
    tape_.addOperation(key);
}

void RpnEngine::binaryOperator(KeyCode key)
{
    finish(x_);
    showX();
    snapshot();
    tape_.addNumber(X());
    tape_.addOperation(key);
    entering_ = false;
    // The operands stay on the stack when the operation fails, so undo and
    // the stack panels still show them.
    if (!applyOperator(Y(), X(), key))
        return;
    tape_.addEndMark();
    tape_.addNumber(x_);
    drop();
    mirrorX();
    writeStackTexts();
    state_ = AfterOperation;
}

void RpnEngine::unaryFunction(KeyCode key)
{
    finish(x_);
    snapshot();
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
    finish(x_);
    snapshot();
    DisplayNumber hundred = makeNumber();
    hundred.setDouble(100.0);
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
    finish(x_);
    snapshot();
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
    x_ = X();
    state_ = AfterOperation;
    entering_ = false;
    writeStackTexts();
    showX();
    tape_.addOperation(key);
}

void RpnEngine::tax(KeyCode key)
{
    finish(x_);
    snapshot();
    tape_.addNumber(x_);
    tape_.addOperation(key);
    applyTax(key);
    showX();
    mirrorX();
    state_ = AfterOperation;
    tape_.addNumber(x_);
    entering_ = false;
}

// --- slots -------------------------------------------------------------------

void RpnEngine::onBaseChanged()
{
    state_ = ResultShown;
    error_ = false;
    entering_ = false;
    NumberSettings& ns = settings();
    if (ns.base != engineState().adaptedBase) {
        engineState().adaptedBase = ns.base;
        ns.recompute();
        x_.adaptToBase();
        for (DisplayNumber& r : stack_)
            r.adaptToBase();
        memory().rebuildIntegers();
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
    finish(x_);
    DisplayNumber factor = makeNumber();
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
    finish(x_);
    entering_ = false;
    lift();
    state_ = AfterOperation;
    error_ = false;
    showX();
    writeStackTexts();
}

void RpnEngine::setValue(const DisplayNumber& value)
{
    if (checksActive_)
        snapshot();
    x_.clear();
    x_.assign(value);
    putValue();
}

void RpnEngine::setValueDouble(double value)
{
    if (checksActive_)
        snapshot();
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
    snapshot();
    x_.clear();
    x_.setDouble(memory().recall());
    entering_ = false;
    lift();
    state_ = AfterOperation;
    showX();
    writeStackTexts();
}

void RpnEngine::memoryAdd()
{
    finish(x_);
    memory().addTo(x_);
    finishTyping();
}

void RpnEngine::memoryStore()
{
    finish(x_);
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
    state_ = AfterOperation;
    entering_ = false;
    error_ = false;
    showX();
    writeStackTexts();
}

bool RpnEngine::canUndo() const { return !history_.empty(); }

void RpnEngine::setChecksActive(bool active) { checksActive_ = active; }

} // namespace tb
