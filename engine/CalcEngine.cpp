/*
 * Turns key codes into changes of the current number x_, the stacks of waiting operands and
 * operators, and the display text. handleKey deals with an error first, then offers the key to the
 * hook, the shared keys and the handlers of this logic, and the paths that change a finished value
 * end in runChecks. state_ decides whether the next digit extends x_ or replaces it. An operator
 * waits in pendingOperator_ until its right operand begins, then on the stack until a key of the
 * same or a lower level evaluates it.
 */
#include "engine/CalcEngine.h"

#include "engine/NumberFunctions.h"
#include "engine/SharedTexts.h"
#include "resources/Resources.h"

namespace tb {

namespace {

constexpr int kNegativeWarningId = 40060;
constexpr int kMaximumWarningId = 40061;
constexpr int kTaxRateRangeId = 40081;
constexpr std::u16string_view kErrorText = u"-error-";
// Open parentheses beyond this depth are refused: the operator levels (five
// per parenthesis plus up to three) must stay within a signed byte.
constexpr std::int8_t kMaxParenLevel = 120;

// The template with its "%s" filled.
std::u16string fillTemplate(std::u16string_view pattern, std::u16string_view value)
{
    // Only the first "%s" is filled; a template without one comes back unchanged.
    std::u16string out(pattern);
    const std::size_t at = out.find(u"%s");
    if (at != std::u16string::npos)
        out.replace(at, 2, value);
    return out;
}

} // namespace

// ---- construction -------------------------------------------------------

CalcEngine::CalcEngine(const EngineContext& context, std::u16string& text)
    : ctx_(context), x_(context.settings), y_(context.settings), text_(text),
      taxRate_(context.settings)
{
    x_.clear();
    y_.clear();
    taxRate_.clear();
    showEntry();
    taxRate_.setDouble(ctx_.state.storedTaxRate);
    taxRate_.roundToDecimals(2);
    refreshRateText();
}

CalcEngine::~CalcEngine() = default;

// ---- helpers --------------------------------------------------------------

void CalcEngine::enterErrorState()
{
    error_ = true;
    setBufferText(text_, kErrorText);
}

void CalcEngine::showX()
{
    x_.formatResult(text_);
}

void CalcEngine::showEntry()
{
    x_.formatEntry(text_);
}

// The work is done on a copy, so reading the value during typing leaves the entry as it was typed.
double CalcEngine::normalisedX() const
{
    DisplayNumber t = x_;
    t.normalise();
    return t.toDouble();
}

// In Simple logic the operators within one parenthesis share a level, so they run from left to
// right: 2 + 3 × 4 gives 20. Otherwise algebraicLevel adds the operator's own rank, and with ×
// ranked above + the same keys give 14.
std::int8_t CalcEngine::levelOf(KeyCode key) const
{
    if (ctx_.settings.logic == Logic::Simple)
        return parenLevel_;
    return static_cast<std::int8_t>(parenLevel_ + algebraicLevel(key));
}

bool CalcEngine::applyFunction(KeyCode key)
{
    if (!applyUnaryFunction(x_, key, ctx_.state.angleUnit)) {
        enterErrorState();
        return false;
    }
    x_.finish();
    showX();
    return true;
}

bool CalcEngine::applyOperator(const DisplayNumber& left, const DisplayNumber& right, KeyCode key)
{
    // left may be x_ itself, so the result is built in a copy and x_ changes only on success.
    DisplayNumber result = left;
    if (!applyBinaryOperator(result, right, key)) {
        enterErrorState();
        return false;
    }
    x_.assign(result);
    x_.finish();
    showX();
    return true;
}

void CalcEngine::applyTax(KeyCode key)
{
    // The stored rate is the one in force: another engine may have set it.
    taxRate_.setDouble(ctx_.state.storedTaxRate);
    taxRate_.roundToDecimals(2);
    const double v = x_.toDouble();
    const double r = taxRate_.toDouble();
    // With a rate of 19, TaxPlus turns 100 into 119 and TaxMinus turns 119 back into 100.
    const double result = key == Key::TaxPlus ? v * (r * 0.01 + 1) : v / (r + 100) * 100;
    x_.setDouble(result);
    x_.roundToDecimals(2);
}

bool CalcEngine::setTaxRateFromX()
{
    const double v = normalisedX();
    // Both ends are allowed. Written as a negated range so that a NaN is refused too.
    if (!(v >= 0 && v <= 100)) {
        ctx_.warnings.post(res::text(kTaxRateRangeId), MessageKind::Error);
        return false;
    }
    // The rate is stored as typed; the rounding to two decimals is done where it is used.
    ctx_.state.storedTaxRate = v;
    taxRate_.setDouble(v);
    taxRate_.roundToDecimals(2);
    refreshRateText();
    return true;
}

void CalcEngine::refreshRateText()
{
    // The rate is formatted with its own copy of the settings, so its text does not follow the
    // base, word size or display format in use.
    NumberSettings rateSettings = ctx_.settings;
    rateSettings.base = NumberSettings::Decimal;
    rateSettings.radix = 10;
    rateSettings.highestDigitKey = 14;
    rateSettings.groupSize = 3;
    rateSettings.wordMask = 0;
    rateSettings.displayLength = 15;
    rateSettings.displayFormat = NumberSettings::Float;
    rateSettings.precision = 2;
    rateSettings.decimalSeparator = u'.';
    DisplayNumber rate(rateSettings);
    rate.setDouble(ctx_.state.storedTaxRate);
    rate.roundToDecimals(2);
    std::u16string digits;
    rate.formatResult(digits);
    std::u16string text = u"rate= ";
    text += digits;
    text += u'%';
    setBufferText(ctx_.state.rateText, text, EngineState::kRateTextCapacity);
}

void CalcEngine::takeSnapshot()
{
    DisplayNumber nx = x_;
    nx.normalise();
    EngineSnapshot* s;
    // When x has not changed since the newest entry, that entry is brought up to date instead of
    // adding another, so one undo step does not restore the same number twice. The two snapshots
    // of "12 +" therefore make one entry, while × after 2 + 3 in Simple logic makes two, for 3 and
    // for 5.
    if (!undoHistory_.empty() && undoHistory_.newest().x.toDouble() == nx.toDouble()) {
        s = &undoHistory_.newest();
    } else {
        s = &undoHistory_.pushSlot();
        s->x = nx;
    }
    s->y = y_;
    s->pendingOperator = pendingOperator_;
    s->state = state_;
    s->operands = operands_;
    s->operators = operators_;
    s->parenLevel = parenLevel_;
    s->openParenCount = ctx_.state.openParenCount;
}

// Rounds x_ to the fixed decimals and posts the negative and maximum warnings. The limits are
// compared with the rounded value: with two decimals and a maximum of 100, 99.996 counts as 100
// and warns.
void CalcEngine::runChecks()
{
    if (!checksOn_ || !checksActive_)
        return;
    DisplayNumber t = x_;
    t.normalise();
    // Not while typing, or digits would be rounded away in the middle of an entry.
    if (fixedDecimalsOn_ && state_ != Typing) {
        t.roundToDecimals(fixedDecimals_);
        x_ = t;
        showX();
    }
    const double v = t.toDouble();
    if (negativeCheck_) {
        if (v < 0) {
            // The flag gives one warning per crossing; it is set again only after the value has
            // been zero or more.
            if (!negativeWarned_) {
                negativeWarned_ = true;
                ctx_.warnings.post(fillTemplate(res::text(kNegativeWarningId), label_));
            }
        } else {
            negativeWarned_ = false;
        }
    }
    if (maximumCheck_) {
        // The maximum itself already warns. With 100 as the limit, 100 warns, 120 after it stays
        // silent, and 99 arms the warning again.
        if (v >= maximum_) {
            if (!maximumWarned_) {
                maximumWarned_ = true;
                ctx_.warnings.post(fillTemplate(res::text(kMaximumWarningId), label_));
            }
        } else {
            maximumWarned_ = false;
        }
    }
}

// Puts the left operand and its operator on the stacks together, so that evaluatePending can pop
// them as a pair. Must run before x_ is overwritten by the right operand.
void CalcEngine::pushPending()
{
    if (pendingOperator_ != 0)
        operators_.push(pendingOperator_, levelOf(pendingOperator_));
    operands_.push(x_);
}

void CalcEngine::startNumber()
{
    // An operator is pushed only here, when its right operand begins, so pressing + and then ×
    // before a digit simply replaces the +. After Equals the stacks are emptied, but
    // pendingOperator_ and y_ stay for a repeated Equals. After any other result the waiting
    // operators are kept and only x_ is replaced.
    switch (state_) {
    case OperatorPressed:
        pushPending();
        x_.clear();
        break;
    case AfterEquals:
        x_.clear();
        operands_.clear();
        operators_.clear();
        break;
    case ResultShown:
        x_.clear();
        break;
    default:
        // After a close parenthesis x holds the value of the group: a new
        // number replaces it rather than extending its digits.
        if (afterCloseParen_)
            x_.clear();
        break;
    }
    afterCloseParen_ = false;
    state_ = Typing;
}

// Evaluates from the top of the stack down while the waiting operator's level is at least the
// given one; each result becomes the right operand of the next. With × ranked above +, Equals
// after 2 + 3 × 4 pops × for 12, then + for 14. y_ and pendingOperator_ are left at the last step,
// here 12 and +, which is what another Equals repeats.
void CalcEngine::evaluatePending(int level)
{
    bool evaluated = false;
    while (!operators_.empty() && !operands_.empty() && operators_.peek().level >= level) {
        const PendingOperator op = operators_.pop();
        y_ = x_;
        pendingOperator_ = op.code;
        const DisplayNumber a = operands_.pop();
        DisplayNumber result = a;
        if (!applyBinaryOperator(result, y_, op.code)) {
            enterErrorState();
            return;
        }
        x_.assign(result);
        x_.finish();
        evaluated = true;
    }
    if (evaluated)
        showX();
}

void CalcEngine::clearEverythingAfterError()
{
    x_.clear();
    operands_.clear();
    operators_.clear();
    state_ = ResultShown;
    pendingOperator_ = 0;
    y_.clear();
    ctx_.state.openParenCount = 0;
    error_ = false;
}

// ---- keys -----------------------------------------------------------------

void CalcEngine::clearX()
{
    recordUndo();
    x_.clear();
    xChanged();
    showX();
    tape_.addOperation(Key::Clear);
    tape_.addNumber(x_);
}

void CalcEngine::handleClear()
{
    // clearX comes first because it records the undo step while the stacks and the operator are
    // still in place.
    clearX();
    operands_.clear();
    operators_.clear();
    state_ = ResultShown;
    pendingOperator_ = 0;
    parenLevel_ = 0;
    y_.clear();
    ctx_.state.openParenCount = 0;
    entering_ = false;
    afterCloseParen_ = false;
}

// The first operator after a number evaluates what waits at its level or above, and the result
// becomes the left operand. A second operator in a row skips all that and only replaces the first.
void CalcEngine::handleBinaryOperator(KeyCode key)
{
    x_.finish();
    showX();
    takeSnapshot();
    if (state_ != OperatorPressed) {
        // The numbers of a closed group are already on the tape.
        if (!afterCloseParen_)
            tape_.addNumber(x_);
        if (!operators_.empty()) {
            evaluatePending(levelOf(key));
            if (error_)
                return;
        }
        y_ = x_;
        takeSnapshot();
        entering_ = false;
        state_ = OperatorPressed;
    }
    tape_.addOperation(key);
    pendingOperator_ = key;
    afterCloseParen_ = false;
}

void CalcEngine::handleUnaryFunction(KeyCode key)
{
    x_.finish();
    showX();
    takeSnapshot();
    if (!afterCloseParen_)
        tape_.addNumber(x_);
    tape_.addOperation(key);
    // y_ takes the result only on success. Waiting operators stay on the stacks, so the result can
    // serve as their right operand.
    if (applyFunction(key))
        y_ = x_;
    tape_.addNumber(x_);
    state_ = ResultShown;
    entering_ = false;
}

// Takes the percentage of the waiting left operand and carries out the operator at once. With 200
// waiting and 10 typed, + gives 220, - gives 180, × gives 20 and ÷ gives 2000. Without a waiting
// operator x_ is divided by 100.
void CalcEngine::handlePercent()
{
    x_.finish();
    takeSnapshot();
    if (!operators_.empty() && !operands_.empty()) {
        const DisplayNumber a = operands_.pop();
        const PendingOperator op = operators_.pop();
        tape_.addNumber(x_);
        const double u = x_.toDouble();
        const double av = a.toDouble();
        double result;
        switch (op.code) {
        case Key::Add: result = (u * 0.01 + 1) * av; break;
        case Key::Subtract: result = av - u * 0.01 * av; break;
        case Key::Multiply: result = u * 0.01 * av; break;
        case Key::Divide:
            // Division of doubles would give an infinity or a NaN here instead of the error text.
            if (u == 0) {
                enterErrorState();
                return;
            }
            result = av / u * 100;
            break;
        default: result = u * 0.01; break;
        }
        x_.setDouble(result);
    } else {
        DisplayNumber hundred(ctx_.settings);
        hundred.setDouble(100);
        x_.divide(hundred);
    }
    x_.finish();
    state_ = ResultShown;
    y_ = x_;
    // The operator has been used up; left in place, the next Equals would apply it again.
    pendingOperator_ = 0;
    showX();
    tape_.addOperation(Key::Percent);
    tape_.addNumber(x_);
}

// Finishes the calculation, or repeats the last operation when nothing waits: 2 + 3 = shows 5, a
// second = shows 8, and 7 = after that shows 10, because + and 3 are still in pendingOperator_ and
// y_.
void CalcEngine::handleEquals()
{
    x_.finish();
    takeSnapshot();
    if (pendingOperator_ != 0 && !afterCloseParen_) {
        tape_.addOperation(pendingOperator_);
        // A typed right operand is in x_; for a repeated operation it is the one kept in y_.
        tape_.addNumber(state_ == Typing ? x_ : y_);
    }
    bool calculated = false;
    if (!operators_.empty()) {
        y_ = x_;
        // Level 0 takes in every waiting operator, including those of parentheses still open, so 2
        // × (3 + 4 = gives 14.
        evaluatePending(0);
        calculated = true;
    } else if (pendingOperator_ != 0 && !afterCloseParen_) {
        // Repeats the last operation; right after a close parenthesis that
        // operation was the group's own and is already done.
        applyOperator(x_, y_, pendingOperator_);
        calculated = true;
    } else {
        showX();
    }
    if (calculated && !error_) {
        tape_.addOperation(Key::Equals);
        tape_.addEndMark();
        tape_.addNumber(x_);
    }
    entering_ = false;
    afterCloseParen_ = false;
    state_ = AfterEquals;
    parenLevel_ = 0;
    ctx_.state.openParenCount = 0;
}

void CalcEngine::handleCloseParen()
{
    // The count is in the shared EngineState, so the engine's own level is checked as well before
    // five is taken off it.
    if (ctx_.state.openParenCount <= 0 || parenLevel_ < 5)
        return;
    x_.finish();
    takeSnapshot();
    if (!afterCloseParen_)
        tape_.addNumber(x_);
    if (!operators_.empty()) {
        y_ = x_;
        // Evaluates the group's own operators only. In 2 × (3 + 4) the + waits at level 5 or above
        // and is done now, while the × was pushed below 5 and waits for a later key.
        evaluatePending(parenLevel_);
    }
    showX();
    parenLevel_ = static_cast<std::int8_t>(parenLevel_ - 5);
    --ctx_.state.openParenCount;
    tape_.addOperation(Key::CloseParen);
    afterCloseParen_ = true;
    entering_ = false;
}

void CalcEngine::handleKey(KeyCode key)
{
    if (error_) {
        // In the error state other keys are dropped. The key that ends the error is not used up by
        // that and goes on through the steps below.
        if (key != Key::Clear && !(keyHook_ && keyHook_->clearsError(key)))
            return;
        clearEverythingAfterError();
        showX();
    }
    if (keyHook_ && takenByKeyHook(key))
        return;

    // Digits come back Unchecked, so that a half-typed number raises no warnings.
    switch (handleSharedKey(key)) {
    case SharedKey::Checked: runChecks(); return;
    case SharedKey::Unchecked: return;
    case SharedKey::NotShared: break;
    }
    if (isBinaryOperatorKey(key)) {
        handleBinaryOperator(key);
    } else if (isUnaryFunctionKey(key)) {
        handleUnaryFunction(key);
    } else {
        // The keys of Simple and Algebraic logic alone; a refused key runs no checks.
        switch (key) {
        case Key::Clear: handleClear(); break;
        case Key::Percent: handlePercent(); break;
        case Key::Equals: handleEquals(); break;
        case Key::OpenParen:
            if (!handleOpenParen())
                return;
            break;
        case Key::CloseParen: handleCloseParen(); break;
        case Key::SetTaxRate:
            if (!handleSetTaxRate())
                return;
            break;
        case Key::Random: handleRandom(); break;
        default:
            // Keys of other engines, selectors and statistics keys.
            return;
        }
    }
    runChecks();
}

bool CalcEngine::takenByKeyHook(KeyCode key)
{
    // Both flags are reset before the call, so an outcome left from an earlier key cannot be taken
    // for this one.
    keyHook_->hasResult = false;
    keyHook_->error = false;
    if (!keyHook_->filterKey(key, normalisedX()))
        return false;
    if (keyHook_->error)
        enterErrorState();
    else if (keyHook_->hasResult)
        setValueDouble(keyHook_->result);
    // Needed for the error and no-result cases; setValueDouble has already set it for a result.
    state_ = ResultShown;
    return true;
}

CalcEngine::SharedKey CalcEngine::handleSharedKey(KeyCode key)
{
    // A digit key above the highest digit of the current base is not taken here.
    if (key >= Key::Digit0 && key <= ctx_.settings.highestDigitKey) {
        startNumber();
        x_.appendDigit(key - Key::Digit0);
        xChanged();
        showEntry();
        entering_ = true;
        return SharedKey::Unchecked;
    }
    switch (key) {
    case Key::DecimalPoint:
    case Key::Exponent:
    case Key::Backspace:
        return editEntry(key);
    case Key::ChangeSign:
        // state_ stays as it is, so digits pressed afterwards still extend a number being typed.
        x_.changeSign();
        xChanged();
        if (entering_ && state_ == Typing)
            showEntry();
        else
            showX();
        break;
    case Key::ClearEntry:
    case Key::ClearX:
        clearX();
        state_ = ResultShown;
        entering_ = false;
        afterCloseParen_ = false;
        tape_.addOperation(key);
        break;
    case Key::MemoryRecall: memoryRecall(); break;
    case Key::MemoryClear: memoryClear(); break;
    case Key::MemoryAdd: memoryAdd(); break;
    case Key::MemoryStore: memoryStore(); break;
    case Key::AngleDeg:
    case Key::AngleRad:
    case Key::AngleGrad:
        // The unit is the distance from the first key, so the three key codes must stay
        // consecutive and in the order of the units; the same holds for the To keys and the word
        // sizes below.
        ctx_.state.angleUnit = key - Key::AngleDeg;
        break;
    case Key::ToDeg:
    case Key::ToRad:
    case Key::ToGrad:
        ctx_.state.targetAngleUnit = key - Key::ToDeg;
        // With equal units there is nothing to convert, and no undo step is recorded.
        if (ctx_.state.targetAngleUnit != ctx_.state.angleUnit) {
            recordUndo();
            convertAngleUnit();
        }
        break;
    case Key::WordDouble:
    case Key::WordSingle:
    case Key::WordByte:
        ctx_.settings.wordSize = key - Key::WordDouble;
        onWordSizeChanged();
        break;
    case Key::TaxPlus:
    case Key::TaxMinus:
        handleTax(key);
        break;
    default:
        return SharedKey::NotShared;
    }
    return SharedKey::Checked;
}

// Handles the keys that edit a number being typed. The point and the exponent may also start a new
// number; Backspace may not, so a finished result is never shortened digit by digit.
CalcEngine::SharedKey CalcEngine::editEntry(KeyCode key)
{
    if (key == Key::DecimalPoint) {
        // An integer base has no fraction, so the point is ignored before startNumber can clear
        // x_.
        if (ctx_.settings.isIntegerBase())
            return SharedKey::Unchecked;
        startNumber();
        x_.startFraction();
    } else if (key == Key::Exponent) {
        startNumber();
        x_.startExponent();
    } else {
        if (!entering_)
            return SharedKey::Unchecked;
        x_.deleteLastDigit();
    }
    xChanged();
    showEntry();
    entering_ = true;
    return SharedKey::Checked;
}

void CalcEngine::handleRandom()
{
    // Gives nine decimals from 0 to 0.999999999: 1234567890 leaves 234567890 and becomes
    // 0.23456789.
    x_.setDouble(static_cast<double>(ctx_.random.next32() % 1000000000u) * 1e-9);
    showX();
    state_ = ResultShown;
    entering_ = false;
}

bool CalcEngine::handleOpenParen()
{
    // Refused after a typed number or a group; a fresh engine is in the
    // typing state without a number and takes it.
    if ((state_ == Typing && (entering_ || afterCloseParen_)) || parenLevel_ >= kMaxParenLevel)
        return false;
    // The operator before the parenthesis is pushed at the outer level, so this must come before
    // parenLevel_ is raised; otherwise it would be evaluated as part of the group.
    if (state_ == OperatorPressed)
        pushPending();
    state_ = ResultShown;
    // Counted from 0 in fives, the last accepted parenthesis raises the level from 115 to 120; a
    // rank of up to three makes 123, still within the 127 of a signed byte.
    parenLevel_ = static_cast<std::int8_t>(parenLevel_ + 5);
    ++ctx_.state.openParenCount;
    tape_.addOperation(Key::OpenParen);
    return true;
}

bool CalcEngine::handleSetTaxRate()
{
    const bool taken = setTaxRateFromX();
    // The typed rate is finished, taken or refused: the next digit starts
    // the amount instead of extending the rate.
    if (state_ == Typing) {
        state_ = ResultShown;
        entering_ = false;
    }
    return taken;
}

void CalcEngine::handleTax(KeyCode key)
{
    x_.finish();
    // Recorded before applyTax overwrites x_ with the taxed amount.
    recordUndo();
    tape_.addNumber(x_);
    tape_.addOperation(key);
    applyTax(key);
    showX();
    xChanged();
    state_ = resultState();
    tape_.addNumber(x_);
    entering_ = false;
}

// ---- calls from the engine set and the window --------------------------

void CalcEngine::onBaseChanged()
{
    state_ = ResultShown;
    error_ = false;
    EngineState& es = ctx_.state;
    // adaptedBase holds the base of the last adaptation, so a call without a change of base only
    // resets the state and redraws.
    if (ctx_.settings.base != es.adaptedBase) {
        es.adaptedBase = ctx_.settings.base;
        ctx_.settings.recompute();
        x_.adaptToBase();
        y_.adaptToBase();
        ctx_.memory.rebuildIntegers();
        for (DisplayNumber& n : operands_.items())
            n.adaptToBase();
        // The history is adapted along with the live numbers, so that an undo after the change
        // brings back numbers that fit the new base.
        undoHistory_.forEach([](EngineSnapshot& s) {
            s.x.adaptToBase();
            s.y.adaptToBase();
            for (DisplayNumber& n : s.operands.items())
                n.adaptToBase();
        });
        refreshRateText();
    }
    showX();
}

void CalcEngine::onWordSizeChanged()
{
    ctx_.settings.recompute();
    // The decimal base has no word: its mask of 0 would wipe the value.
    if (ctx_.settings.isIntegerBase())
        x_.applyWordMask(ctx_.settings.wordMask);
    state_ = ResultShown;
    showX();
}

void CalcEngine::resetForMode()
{
    error_ = false;
    onBaseChanged();
    state_ = ResultShown;
}

void CalcEngine::convertAngleUnit()
{
    EngineState& es = ctx_.state;
    DisplayNumber factor(ctx_.settings);
    factor.setDouble(EngineState::angleFactorFor(es.angleUnit, es.targetAngleUnit));
    x_.finish();
    x_.multiply(factor);
    x_.finish();
    // The target becomes the current unit, so pressing the same key again does not convert the
    // value twice.
    es.angleUnit = es.targetAngleUnit;
    showX();
    state_ = ResultShown;
}

// Lets a value from outside take the place of a typed number: 5 + followed by a recalled 3 pushes
// 5 and the +, and Equals then gives 8. Must be called while x_ still holds the left operand.
void CalcEngine::prepareForValue()
{
    if (state_ == OperatorPressed)
        pushPending();
    if (checksActive_)
        takeSnapshot();
}

void CalcEngine::acceptValue()
{
    if (ctx_.settings.isIntegerBase())
        x_.adaptToBase();
    // A value from outside is finished: the checks round it even when it
    // arrives during typing.
    state_ = ResultShown;
    runChecks();
    // Copied after runChecks, so that y_ holds the rounded value too.
    y_ = x_;
    entering_ = false;
    afterCloseParen_ = false;
    showX();
}

void CalcEngine::setValue(const DisplayNumber& value)
{
    prepareForValue();
    // The whole value, not only its mantissa field: a finished decimal number
    // keeps its digits in the magnitude.
    x_.assign(value);
    x_.finish();
    acceptValue();
}

void CalcEngine::setValueDouble(double value)
{
    prepareForValue();
    x_.setDouble(value);
    acceptValue();
}

void CalcEngine::refreshDisplay()
{
    if (error_)
        setBufferText(text_, kErrorText);
    else if (state_ == Typing && !afterCloseParen_)
        showEntry();
    else
        showX();
}

void CalcEngine::refreshAll() { refreshDisplay(); }

void CalcEngine::memoryClear()
{
    ctx_.memory.clearCurrent();
    // Ends only the typing state, so the next digit starts a new number. After an operator the
    // state must stay, or the next digit would not push that operator.
    if (state_ == Typing) {
        state_ = ResultShown;
        entering_ = false;
    }
}

// Goes through setValueDouble, so the recalled number can be the right operand of a waiting
// operator.
void CalcEngine::memoryRecall() { setValueDouble(ctx_.memory.recall()); }

void CalcEngine::memoryAdd()
{
    x_.finish();
    ctx_.memory.addTo(x_);
    if (state_ == Typing) {
        state_ = ResultShown;
        entering_ = false;
    }
}

void CalcEngine::memoryStore()
{
    x_.finish();
    ctx_.memory.store(x_);
    if (state_ == Typing) {
        state_ = ResultShown;
        entering_ = false;
    }
}

double CalcEngine::getValue() const { return normalisedX(); }

// This and the two setters below switch the checks on; runChecks also needs checksActive_, which
// setChecksActive can turn off and on without losing the limits.
void CalcEngine::enableNegativeCheck()
{
    checksOn_ = true;
    negativeCheck_ = true;
}

void CalcEngine::setMaximum(double maximum)
{
    checksOn_ = true;
    maximumCheck_ = true;
    maximum_ = maximum;
}

void CalcEngine::setFixedDecimals(int decimals)
{
    checksOn_ = true;
    fixedDecimalsOn_ = true;
    fixedDecimals_ = decimals;
}

void CalcEngine::setLabel(std::u16string_view label)
{
    // A longer label is cut at the capacity; it fills the "%s" of the warnings.
    label_.assign(label.substr(0, kLabelCapacity));
}

// Goes back to the newest snapshot and removes it; with an empty history nothing happens. It also
// ends the error state, which handleKey keeps for most keys.
void CalcEngine::undo()
{
    if (undoHistory_.empty())
        return;
    EngineSnapshot& s = undoHistory_.newest();
    x_ = s.x;
    y_ = s.y;
    pendingOperator_ = s.pendingOperator;
    // A number restored from the middle of typing counts as finished, so the next digit replaces
    // it.
    state_ = s.state == Typing ? static_cast<std::int8_t>(ResultShown) : s.state;
    operands_ = s.operands;
    operators_ = s.operators;
    parenLevel_ = s.parenLevel;
    ctx_.state.openParenCount = s.openParenCount;
    // Only after the last use of s, which refers to this entry.
    undoHistory_.popNewest();
    error_ = false;
    entering_ = false;
    afterCloseParen_ = false;
    runChecks();
    showX();
}

bool CalcEngine::canUndo() const { return !undoHistory_.empty(); }

void CalcEngine::setChecksActive(bool active)
{
    checksActive_ = active;
    // The value may have changed while the checks were off, so it is checked at once.
    if (active)
        runChecks();
}

} // namespace tb
