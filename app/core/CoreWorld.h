#pragma once
// The calculator core of one running program: the number settings, the
// shared read-out texts, the engine state, the memory bank and the engine set,
// built from the user's Settings, with the mode and option changes that the
// window and the tallybrook-keys driver both perform. The mode objects of
// the converter modes and the statistics object are registered here by their owners.
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "app/core/Separators.h"
#include "app/core/Settings.h"
#include "engine/CalcEngine.h"
#include "engine/EngineSet.h"
#include "engine/EngineState.h"
#include "engine/FieldListener.h"
#include "engine/MemoryBank.h"
#include "engine/NumberSettings.h"
#include "engine/RandomSource.h"
#include "engine/SharedTexts.h"
#include "engine/WarningSink.h"

namespace tb {

class CoreWorld {
public:
    // The settings, sink and random source stay owned by the caller. Nothing
    // is entered yet: call enterMode (usually with settings.currentMode).
    CoreWorld(Settings& settings, WarningSink& warnings, RandomSource& random,
              const Separators& separators = Separators{});
    CoreWorld(const CoreWorld&) = delete;
    CoreWorld& operator=(const CoreWorld&) = delete;

    Settings& settings() { return settings_; }
    NumberSettings& numbers() { return numbers_; }
    const NumberSettings& numbers() const { return numbers_; }
    SharedTexts& texts() { return texts_; }
    const SharedTexts& texts() const { return texts_; }
    EngineState& engineState() { return engineState_; }
    MemoryBank& memory() { return memory_; }
    EngineSet& engines() { return *engines_; }
    const EngineSet& engines() const { return *engines_; }
    WarningSink& warnings() { return warnings_; }

    // The mode object of a converter mode (not owned), the listener of its
    // fields from the next enterMode on.
    void registerModeObject(Mode mode, FieldListener* object);
    FieldListener* modeObject(Mode mode) const;
    // The statistics object (not owned) and how it rewrites its count texts.
    void registerStatistics(KeyHook* hook, std::function<void()> refreshTexts);
    bool modeAvailable(Mode mode) const;
    // The fields take the stored values of the registered mode objects.
    void loadFieldValues();

    Mode mode() const { return settings_.currentMode; }
    bool isCalculatorMode() const { return tb::isCalculatorMode(mode()); }
    bool isRpn() const { return settings_.logic == Logic::Rpn; }
    // The RPN stack panels are on screen.
    bool stackShown() const { return isCalculatorMode() && isRpn() && settings_.showStack; }

    // Makes `mode` current: number settings for the mode, the engines of its
    // fields, its mode object as listener. Runs even when it is current.
    // `modeWork` runs after the engines are selected and before the mode
    // object becomes the listener (its owner builds tables, takes rates).
    void enterMode(Mode mode, const std::function<void()>& modeWork = {});
    // The settings were replaced after construction (a settings file was
    // read): the number settings and the engine state take them again.
    void reloadSettings();
    // The Options-menu and Settings changes.
    void setLogic(Logic logic);
    void setDisplayFormat(int format);
    void setPrecision(int precision);
    void setGrouping(bool on);
    void setShowStack(bool on);
    void setSeparators(const Separators& separators);
    // The Engineering base; the engines adapt when the Engineering mode is current.
    void setEngineeringRadix(int base);
    void setWordSize(int wordSize);
    void setAngleUnit(int angleUnit);

    // Paste of a text in the current base into the current field (false when
    // it is not a number; nothing changes then).
    bool paste(std::u16string_view text);

    // Rewrites every text of the current mode's fields.
    void refreshEngines();
    // Copies what the engines changed (angle unit, word size, tax rate) back
    // into the settings, before they are saved.
    void captureState();

private:
    void applyNumberSettings();

    Settings& settings_;
    WarningSink& warnings_;
    RandomSource& random_;
    Separators separators_;
    NumberSettings numbers_;
    SharedTexts texts_;
    EngineState engineState_;
    MemoryBank memory_;
    std::unique_ptr<EngineSet> engines_;
    std::array<FieldListener*, kModeCount> modeObjects_{};
    KeyHook* statistics_ = nullptr;
};

} // namespace tb
