/*
 * Keeps the user's settings, the number settings and the engine state in step. An option held in
 * the settings is stored there first, then carried to the number settings or the engine state as
 * far as the current mode needs it, and values that keys changed in the engines flow back before
 * the settings are applied again. Entering a mode follows the same path and ends by attaching the
 * registered mode object as listener. Values out of range are dropped without a message.
 */
#include "app/core/CoreWorld.h"

#include "engine/Paste.h"

namespace tb {

// The initializers depend on the order of the members in the class: texts_ must stand before
// engineState_, and numbers_ before memory_.
CoreWorld::CoreWorld(Settings& settings, WarningSink& warnings, RandomSource& random,
                     const Separators& separators)
    : settings_(settings), warnings_(warnings), random_(random), separators_(separators),
      engineState_(texts_.rateText), memory_(numbers_)
{
    reloadSettings();
    engines_ = std::make_unique<EngineSet>(
        EngineContext{numbers_, engineState_, memory_, warnings_, random_}, texts_);
}

void CoreWorld::reloadSettings()
{
    // The engines are born in the decimal base; entering the mode adapts them.
    settings_.applyTo(numbers_, Mode::Simple);
    // The separators come from separators_, not from the settings, so they are applied separately
    // after them.
    applySeparators(separators_, numbers_);
    engineState_.angleUnit = settings_.angleUnit;
    engineState_.targetAngleUnit = settings_.angleUnit;
    engineState_.storedTaxRate = settings_.taxRate;
    engineState_.adaptedBase = numbers_.base;
}

void CoreWorld::registerModeObject(Mode mode, FieldListener* object)
{
    // Registering an object for another kind of mode has no effect: its slot stays null, and
    // modeObject returns null for it.
    if (isConverterMode(mode))
        modeObjects_[static_cast<std::size_t>(toInt(mode))] = object;
}

FieldListener* CoreWorld::modeObject(Mode mode) const
{
    return isKnown(mode) ? modeObjects_[static_cast<std::size_t>(toInt(mode))] : nullptr;
}

void CoreWorld::registerStatistics(KeyHook* hook, std::function<void()> refreshTexts)
{
    statistics_ = hook;
    engines_->attachStatisticsHook(hook, std::move(refreshTexts));
}

bool CoreWorld::modeAvailable(Mode mode) const
{
    if (tb::isCalculatorMode(mode))
        return true;
    if (mode == Mode::Statistics)
        return statistics_ != nullptr;
    return modeObject(mode) != nullptr;
}

void CoreWorld::loadFieldValues()
{
    engines_->loadFieldValues(modeObject(Mode::Units), modeObject(Mode::Currency), modeObject(Mode::Mortgage),
                              modeObject(Mode::Tip));
}

void CoreWorld::applyNumberSettings()
{
    // Word-size keys change the number settings directly; keep them.
    captureState();
    settings_.applyTo(numbers_, settings_.currentMode);
}

void CoreWorld::captureState()
{
    settings_.wordSize = numbers_.wordSize;
    settings_.angleUnit = engineState_.angleUnit;
    settings_.taxRate = engineState_.storedTaxRate;
}

void CoreWorld::enterMode(Mode mode, const std::function<void()>& modeWork)
{
    if (!isKnown(mode))
        return;
    // Must come before applyNumberSettings, which takes the mode from the settings.
    settings_.currentMode = mode;
    applyNumberSettings();
    engines_->selectMode(mode);
    // No listener is attached while the mode's work runs, so field changes made there do not reach
    // the object of the former mode.
    engines_->setListener(nullptr);
    if (modeWork)
        modeWork();
    // The listener hears the current field's value at once.
    if (FieldListener* object = modeObject(mode))
        engines_->setListener(object);
}

void CoreWorld::setLogic(Logic logic)
{
    if (!isKnown(logic) || logic == settings_.logic)
        return;
    // Worked out before settings_.logic is overwritten, since leaving RPN counts as much as
    // entering it.
    const bool rpnInvolved = logic == Logic::Rpn || settings_.logic == Logic::Rpn;
    settings_.logic = logic;
    numbers_.logic = logic;
    if (!rpnInvolved)
        return; // the algebraic engine keeps its state; only the priorities change
    // The engines hear of a change to or from RPN in every mode, but number settings and texts are
    // renewed only while a calculator mode is shown. Entering one later applies the settings
    // anyway.
    if (isCalculatorMode())
        applyNumberSettings();
    engines_->onLogicChanged();
    if (isCalculatorMode())
        refreshEngines();
}

void CoreWorld::setDisplayFormat(int format)
{
    if (format < 0 || format > 3)
        return;
    settings_.displayMode = format;
    applyNumberSettings();
    refreshEngines();
}

void CoreWorld::setPrecision(int precision)
{
    if (precision < 0 || precision > 12)
        return;
    settings_.precision = precision;
    applyNumberSettings();
    refreshEngines();
}

void CoreWorld::setGrouping(bool on)
{
    settings_.grouping = on;
    numbers_.grouping = on;
    refreshEngines();
}

void CoreWorld::setShowStack(bool on)
{
    settings_.showStack = on;
    applyNumberSettings();
    refreshEngines();
}

void CoreWorld::setSeparators(const Separators& separators)
{
    separators_ = separators;
    applySeparators(separators_, numbers_);
    refreshEngines();
}

void CoreWorld::setEngineeringRadix(int base)
{
    if (base < 0 || base > 3)
        return;
    settings_.engineeringRadix = base;
    if (mode() != Mode::Engineering)
        return; // the other modes run in decimal; entering the Engineering mode adapts
    applyNumberSettings();
    engines_->onBaseChanged();
}

void CoreWorld::setWordSize(int wordSize)
{
    if (wordSize < 0 || wordSize > 2)
        return;
    settings_.wordSize = wordSize;
    // Both copies are needed: applyNumberSettings first copies the word size from numbers_ back
    // into the settings, so a value stored only in the settings would be lost.
    numbers_.wordSize = wordSize;
    // The calculator engines share read-out 0 with the other modes' fields,
    // so they are only told while a calculator mode is shown.
    if (isCalculatorMode())
        engines_->onWordSizeChanged();
    else
        numbers_.recompute();
}

void CoreWorld::setAngleUnit(int angleUnit)
{
    if (angleUnit < 0 || angleUnit > 2)
        return;
    settings_.angleUnit = angleUnit;
    // Set in both places for the same reason as the word size: captureState would otherwise put
    // the old unit back into the settings.
    engineState_.angleUnit = angleUnit;
}

bool CoreWorld::paste(std::u16string_view text) { return pasteText(*engines_, numbers_, text); }

void CoreWorld::refreshEngines()
{
    for (int i = 0; i < engines_->fieldCount(); ++i)
        engines_->field(i)->refreshAll();
}

} // namespace tb
