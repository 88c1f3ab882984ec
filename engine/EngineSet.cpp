/*
 * Builds the engines for all modes and keeps a short list of those that belong to the selected
 * mode, with one of them as the current field. A key, a value, an undo or a memory recall goes to
 * the current engine first, then to the listener, which takes the new value and recalculates, and
 * last to the undo indicator. The two calculator engines share one slot that follows the logic
 * setting. Both also share the adapted base in the engine state, so the base each one last adapted
 * to is recorded separately and put back before that engine is reset or converted. Until a known
 * mode is selected there is no current engine, and keys and values are ignored.
 */
#include "engine/EngineSet.h"

#include "resources/Resources.h"

namespace tb {

namespace {

// Field labels of the string table.
constexpr int kCommissionLabel = 40062;
constexpr int kValueLabel = 40063;
constexpr int kMortgageLabels[5] = {40064, 40065, 40066, 40067, 40068};
constexpr int kTotalCheckLabel = 40069;

} // namespace

EngineSet::EngineSet(const EngineContext& context, SharedTexts& texts) : ctx_(context)
{
    // Engines of different modes are given the same text objects: t[0] goes to both calculator
    // engines, statistics, units, tip and the first currency and mortgage fields. An engine that
    // comes into use therefore needs a refreshAll(), as selectMode() and onLogicChanged() do.
    auto& t = texts.fieldText;
    algebraic_ = std::make_unique<CalcEngine>(ctx_, t[0]);
    rpn_ = std::make_unique<RpnEngine>(ctx_, t[0], texts.stackText);
    statistics_ = std::make_unique<CalcEngine>(ctx_, t[0]);
    unit_ = std::make_unique<CalcEngine>(ctx_, t[0]);
    for (std::size_t i = 0; i < currency_.size(); ++i)
        currency_[i] = std::make_unique<CalcEngine>(ctx_, t[i]);
    for (std::size_t i = 0; i < mortgage_.size(); ++i)
        mortgage_[i] = std::make_unique<CalcEngine>(ctx_, t[i]);
    tip_ = std::make_unique<CalcEngine>(ctx_, t[0]);

    // The first currency field carries the commission label and is limited to 100; the second gets
    // neither a maximum nor the negative check.
    currency_[0]->setFixedDecimals(2);
    currency_[0]->enableNegativeCheck();
    currency_[0]->setMaximum(100);
    currency_[1]->setFixedDecimals(2);
    for (std::size_t i = 0; i < mortgage_.size(); ++i) {
        mortgage_[i]->setFixedDecimals(2);
        mortgage_[i]->enableNegativeCheck();
    }
    mortgage_[2]->setMaximum(100);
    tip_->setFixedDecimals(2);
    tip_->enableNegativeCheck();
    reloadLabels();

    calculatorSlot_ = isRpnLogic() ? static_cast<CalcEngine*>(rpn_.get()) : algebraic_.get();
    // Index 0 is the algebraic engine and index 1 the RPN engine, here and in
    // resetCalculatorEngine().
    calculatorBase_ = {ctx_.state.adaptedBase, ctx_.state.adaptedBase};
}

void EngineSet::reloadLabels()
{
    currency_[0]->setLabel(res::text(kCommissionLabel));
    currency_[1]->setLabel(res::text(kValueLabel));
    for (std::size_t i = 0; i < mortgage_.size(); ++i)
        mortgage_[i]->setLabel(res::text(kMortgageLabels[i]));
    tip_->setLabel(res::text(kTotalCheckLabel));
}

// Entries past count become null, and an index outside the list falls back to 0, so index 2 with
// count 2 selects field 0. The count must not exceed kMaxFields. current_ is left alone, so the
// caller has to set it afterwards.
void EngineSet::setList(CalcEngine* const* engines, int count, int index)
{
    list_.fill(nullptr);
    for (int i = 0; i < count; ++i)
        list_[static_cast<std::size_t>(i)] = engines[i];
    count_ = count;
    index_ = index >= 0 && index < count ? index : 0;
}

void EngineSet::resetCalculatorEngine(int which)
{
    CalcEngine& e = which == 1 ? static_cast<CalcEngine&>(*rpn_) : *algebraic_;
    EngineState& es = ctx_.state;
    // adaptedBase is shared, so it may describe the other engine. It is set to this engine's own
    // last base for the reset, and then both records move to the base in force. With settings at
    // 16 and this engine last at 10, resetForMode() runs with 10 and both end at 16.
    es.adaptedBase = calculatorBase_[static_cast<std::size_t>(which)];
    e.resetForMode();
    calculatorBase_[static_cast<std::size_t>(which)] = ctx_.settings.base;
    es.adaptedBase = ctx_.settings.base;
}

void EngineSet::selectMode(Mode mode)
{
    // The slot still names the outgoing calculator engine here; the switch below may repoint it,
    // so its checks must go off first.
    calculatorSlot_->setChecksActive(false);
    unit_->setChecksActive(false);
    for (auto& e : currency_)
        e->setChecksActive(false);
    for (auto& e : mortgage_)
        e->setChecksActive(false);
    tip_->setChecksActive(false);

    switch (mode) {
    case Mode::Simple:
    case Mode::Engineering: {
        // Both engines are reset whatever the logic is, so neither lags behind in base when the
        // slot is chosen.
        resetCalculatorEngine(1);
        resetCalculatorEngine(0);
        calculatorSlot_ = isRpnLogic() ? static_cast<CalcEngine*>(rpn_.get()) : algebraic_.get();
        setList(&calculatorSlot_, 1, 0);
        break;
    }
    case Mode::Statistics: {
        CalcEngine* e = statistics_.get();
        setList(&e, 1, 0);
        if (refreshStatisticsTexts_)
            refreshStatisticsTexts_();
        // Without this the previous mode's object would go on receiving the values typed in
        // Statistics, because notify() calls whatever listener is set.
        listener_ = nullptr;
        break;
    }
    case Mode::Units: {
        CalcEngine* e = unit_.get();
        setList(&e, 1, 0);
        break;
    }
    case Mode::Tip: {
        CalcEngine* e = tip_.get();
        setList(&e, 1, 0);
        break;
    }
    case Mode::Currency: {
        CalcEngine* e[2] = {currency_[0].get(), currency_[1].get()};
        // The field last used in this mode is selected again; at first that is index 1, the value
        // field.
        setList(e, 2, currencyIndex_);
        break;
    }
    case Mode::Mortgage: {
        CalcEngine* e[5];
        for (int i = 0; i < 5; ++i)
            e[i] = mortgage_[static_cast<std::size_t>(i)].get();
        setList(e, 5, mortgageIndex_);
        break;
    }
    default:
        break; // an unknown mode keeps the fields it had
    }
    if (isKnown(mode))
        mode_ = mode;
    // True only when an unknown mode comes before the first known one. Later, an unknown mode
    // finds the old list intact, and the loops below turn its checks on again.
    if (count_ == 0)
        return;
    current_ = list_[static_cast<std::size_t>(index_)];

    for (int i = 0; i < count_; ++i)
        list_[static_cast<std::size_t>(i)]->setChecksActive(true);
    for (int i = 0; i < count_; ++i)
        list_[static_cast<std::size_t>(i)]->refreshAll();
    if (listener_)
        listener_->writeResultText();
    refreshUndoIndicator();
}

void EngineSet::selectField(int index)
{
    if (index < 0 || index >= count_)
        return;
    // The choice is also kept per mode for Currency and Mortgage, so selectMode() can return to
    // it. No value changes here, so the listener is not told.
    index_ = index;
    current_ = list_[static_cast<std::size_t>(index)];
    if (mode_ == Mode::Currency)
        currencyIndex_ = index;
    else if (mode_ == Mode::Mortgage)
        mortgageIndex_ = index;
    refreshUndoIndicator();
}

void EngineSet::setListener(FieldListener* listener)
{
    // A new listener at once gets the current field's value and recalculates; null just detaches
    // the old one.
    listener_ = listener;
    notify();
}

void EngineSet::setUndoIndicator(UndoIndicator* indicator)
{
    undoIndicator_ = indicator;
    refreshUndoIndicator();
}

void EngineSet::attachStatisticsHook(KeyHook* hook, std::function<void()> refreshTexts)
{
    statistics_->attachKeyHook(hook);
    refreshStatisticsTexts_ = std::move(refreshTexts);
}

void EngineSet::notify()
{
    if (listener_ && current_) {
        listener_->setInput(index_, current_->getValue());
        listener_->recalculate();
    }
}

void EngineSet::refreshUndoIndicator()
{
    if (undoIndicator_)
        undoIndicator_->setUndoEnabled(canUndo());
}

bool EngineSet::canUndo() const { return current_ && current_->canUndo(); }

void EngineSet::routeKey(KeyCode key)
{
    if (!current_)
        return;
    current_->handleKey(key);
    notify();
    refreshUndoIndicator();
}

void EngineSet::setCurrentValue(double value)
{
    if (!current_)
        return;
    current_->setValueDouble(value);
    notify();
    refreshUndoIndicator();
}

void EngineSet::setFieldValue(int index, double value)
{
    // The field need not be the current one, so notify(), which sends the current field's value,
    // cannot be used here.
    CalcEngine* e = field(index);
    if (!e)
        return;
    e->setValueDouble(value);
    if (listener_) {
        listener_->setInput(index, e->getValue());
        listener_->recalculate();
    }
    if (index == index_)
        refreshUndoIndicator();
}

CalcEngine* EngineSet::field(int index)
{
    if (index < 0 || index >= count_)
        return nullptr;
    return list_[static_cast<std::size_t>(index)];
}

void EngineSet::memoryRecall()
{
    if (!current_)
        return;
    current_->memoryRecall();
    notify();
    refreshUndoIndicator();
}

void EngineSet::memoryClear()
{
    if (current_)
        current_->memoryClear();
}

void EngineSet::memoryAdd()
{
    if (current_)
        current_->memoryAdd();
}

void EngineSet::memoryStore()
{
    if (current_)
        current_->memoryStore();
}

void EngineSet::onBaseChanged()
{
    // Only the engine in the slot is converted; the other keeps its old base on record. Going from
    // 10 to 16 with the algebraic engine in the slot leaves {16, 10}, and a later switch to RPN
    // sees 10 differ from 16 and resets that engine.
    const int which = calculatorSlot_ == rpn_.get() ? 1 : 0;
    ctx_.state.adaptedBase = calculatorBase_[static_cast<std::size_t>(which)];
    calculatorSlot_->onBaseChanged();
    calculatorBase_[static_cast<std::size_t>(which)] = ctx_.settings.base;
}

void EngineSet::onWordSizeChanged() { calculatorSlot_->onWordSizeChanged(); }

void EngineSet::convertAngle()
{
    calculatorSlot_->convertAngleUnit();
    refreshUndoIndicator();
}

void EngineSet::onLogicChanged()
{
    const int which = isRpnLogic() ? 1 : 0;
    CalcEngine* previous = calculatorSlot_;
    calculatorSlot_ = which == 1 ? static_cast<CalcEngine*>(rpn_.get()) : algebraic_.get();
    // Outside the calculator modes only the slot changes; the fields on show stay, and
    // selectMode() picks up the new engine later.
    if (!mode_ || !isCalculatorMode(*mode_))
        return;
    previous->setChecksActive(false);
    calculatorSlot_->setChecksActive(true);
    // The engine coming back may still hold values of an earlier base.
    if (calculatorBase_[static_cast<std::size_t>(which)] != ctx_.settings.base)
        resetCalculatorEngine(which);
    setList(&calculatorSlot_, 1, 0);
    current_ = calculatorSlot_;
    current_->refreshAll();
    refreshUndoIndicator();
}

void EngineSet::undo()
{
    if (!current_)
        return;
    // An undo changes the value just as a key does, so the listener has to recalculate from the
    // restored value.
    current_->undo();
    notify();
    refreshUndoIndicator();
}

void EngineSet::buildRecentList(TapeLineList& lines) const
{
    for (int i = 0; i < count_; ++i) {
        const CalcEngine* e = list_[static_cast<std::size_t>(i)];
        e->tape().buildLines(lines, e->label(), ctx_.settings);
    }
}

void EngineSet::clearTapes()
{
    for (int i = 0; i < count_; ++i)
        list_[static_cast<std::size_t>(i)]->tape().clear();
}

void EngineSet::loadFieldValues(FieldListener* units, FieldListener* currency,
                                FieldListener* mortgage, FieldListener* tip)
{
    // Values go straight into the engines without notify(), since the mode objects are their
    // source. The input index of a mode object equals the engine's index in its array.
    if (units)
        unit_->setValueDouble(units->getInput(0));
    if (currency)
        for (std::size_t i = 0; i < currency_.size(); ++i)
            currency_[i]->setValueDouble(currency->getInput(static_cast<std::int32_t>(i)));
    if (mortgage)
        for (std::size_t i = 0; i < mortgage_.size(); ++i)
            mortgage_[i]->setValueDouble(mortgage->getInput(static_cast<std::int32_t>(i)));
    if (tip)
        tip_->setValueDouble(tip->getInput(0));
}

} // namespace tb
