#pragma once
// Owner of every engine of the program, one per numeric field of every mode,
// and router of keys and values to the current field. It tells the current
// mode object (the FieldListener) after each change and keeps the undo
// indicator in step.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/CalcEngine.h"
#include "engine/CalcTape.h"
#include "engine/FieldListener.h"
#include "engine/Mode.h"
#include "engine/RpnEngine.h"
#include "engine/SharedTexts.h"

namespace tb {

// The window's undo button: enabled exactly when the current field can undo.
class UndoIndicator {
public:
    virtual ~UndoIndicator() = default;
    virtual void setUndoEnabled(bool enabled) = 0;
};

class EngineSet {
public:
    static constexpr int kMaxFields = 5;
    // The calculator slot follows context.settings.logic.
    EngineSet(const EngineContext& context, SharedTexts& texts);
    EngineSet(const EngineSet&) = delete;
    EngineSet& operator=(const EngineSet&) = delete;

    void selectMode(Mode mode);
    // The field names of the range warnings again from the string table (after a
    // change of language).
    void reloadLabels();
    void selectField(int index);
    void setListener(FieldListener* listener);
    void setUndoIndicator(UndoIndicator* indicator);
    // The statistics object (not owned) sees the statistics field's keys first;
    // refreshTexts is run when the Statistics mode is selected.
    void attachStatisticsHook(KeyHook* hook, std::function<void()> refreshTexts = {});

    void routeKey(KeyCode key);
    void setCurrentValue(double value);
    void setFieldValue(int index, double value);

    // Memory actions of the memory window on the current field. Only recall
    // changes the value, so only it notifies the listener.
    void memoryRecall();
    void memoryClear();
    void memoryAdd();
    void memoryStore();

    // Reach the engine in the calculator slot.
    void onBaseChanged();
    void onWordSizeChanged();
    void convertAngle();

    void onLogicChanged();
    void undo();
    bool canUndo() const;

    // Lines of the recent-calculations list: every field of the current mode.
    void buildRecentList(TapeLineList& lines) const;
    void clearTapes();

    // Start-up: each field takes the stored value of its mode object (any may
    // be null).
    void loadFieldValues(FieldListener* units, FieldListener* currency,
                         FieldListener* mortgage, FieldListener* tip);

    // Nothing before the first known mode is selected.
    std::optional<Mode> mode() const { return mode_; }
    int currentIndex() const { return index_; }
    int fieldCount() const { return count_; }
    CalcEngine* currentEngine() { return current_; }
    const CalcEngine* currentEngine() const { return current_; }
    // Field i of the current mode; null outside 0..count-1.
    CalcEngine* field(int index);
    FieldListener* listener() const { return listener_; }

    // The engines, for the window and tests.
    CalcEngine& calculator() { return *calculatorSlot_; }
    CalcEngine& algebraicEngine() { return *algebraic_; }
    RpnEngine& rpnEngine() { return *rpn_; }
    CalcEngine& statisticsEngine() { return *statistics_; }
    CalcEngine& unitEngine() { return *unit_; }
    CalcEngine& currencyEngine(int i) { return *currency_[static_cast<std::size_t>(i)]; }
    CalcEngine& mortgageEngine(int i) { return *mortgage_[static_cast<std::size_t>(i)]; }
    CalcEngine& tipEngine() { return *tip_; }

private:
    void notify();
    void refreshUndoIndicator();
    void setList(CalcEngine* const* engines, int count, int index);
    bool isRpnLogic() const { return ctx_.settings.logic == Logic::Rpn; }
    // Brings a calculator engine to the base in force, whatever base it last
    // adapted to (the two calculator engines may lag behind each other).
    void resetCalculatorEngine(int which);

    EngineContext ctx_;
    std::unique_ptr<CalcEngine> algebraic_;
    std::unique_ptr<RpnEngine> rpn_;
    std::unique_ptr<CalcEngine> statistics_;
    std::unique_ptr<CalcEngine> unit_;
    std::array<std::unique_ptr<CalcEngine>, 2> currency_;
    std::array<std::unique_ptr<CalcEngine>, 5> mortgage_;
    std::unique_ptr<CalcEngine> tip_;

    CalcEngine* calculatorSlot_ = nullptr;
    std::array<int, 2> calculatorBase_{}; // base each calculator engine last adapted to
    std::function<void()> refreshStatisticsTexts_;

    std::optional<Mode> mode_;
    std::array<CalcEngine*, kMaxFields> list_{};
    int count_ = 0;
    int index_ = 0;
    CalcEngine* current_ = nullptr;
    int currencyIndex_ = 1;
    int mortgageIndex_ = 0;
    FieldListener* listener_ = nullptr;
    UndoIndicator* undoIndicator_ = nullptr;
};

} // namespace tb
