#pragma once
// Everything the program keeps between runs and the objects that hold it: the
// settings, the calculator core, the four mode objects, the tip lists, the
// constants library, the statistics data set and the mode list, with "set.dat"
// read at construction and written by save(). The unit database and the
// currency table exist only while their mode is current.
#include <memory>
#include <string>
#include <vector>

#include "app/core/CoreWorld.h"
#include "app/core/ModeList.h"
#include "app/core/Settings.h"
#include "app/core/SettingsFile.h"
#include "modes/ConstantLibrary.h"
#include "modes/CurrencyConverterMode.h"
#include "modes/CurrencyTable.h"
#include "modes/LoanMode.h"
#include "modes/TipMode.h"
#include "modes/UnitConverterMode.h"
#include "modes/UnitDatabase.h"
#include "statistics/StatDataSet.h"

namespace tb {

// Full paths of the three state files; an empty path is neither read nor written.
struct StatePaths {
    std::string settings, units, currency;
    static StatePaths inFolder(const std::string& folder);
};

class ProgramState {
public:
    // Reads "set.dat" (a missing or foreign file gives the defaults and is written
    // at once). The sink and random source stay owned by the caller.
    ProgramState(StatePaths paths, WarningSink& warnings, RandomSource& random);
    ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    // Writes "set.dat" with what the engines changed taken back first.
    void save();

    // The mode's own data and core state: tables made and the conversion placed,
    // results recomputed. leaveMode saves and drops the tables of modes 3 and 4.
    void enterMode(int mode);
    void leaveMode();

    // Mode 3: the factor or the temperature units of the selected conversion.
    void placeConversion();
    // Mode 3 list choices: true when the conversion changed.
    bool chooseCategory(int position);
    bool chooseUnitFrom(int position);
    bool chooseUnitTo(int position);
    void swapUnits();
    // Mode 4.
    bool chooseCurrencyFrom(int position);
    bool chooseCurrencyTo(int position);
    void swapCurrencies();

    Settings& settings() { return settings_; }
    CoreWorld& world() { return *world_; }
    ModeList& modeList() { return modeList_; }
    StatDataSet& statistics() { return *statistics_; }
    ConstantLibrary& constants() { return constants_; }
    TipLists& tipLists() { return tipLists_; }
    UnitConverterMode& unitMode() { return *unit_; }
    CurrencyConverterMode& currencyMode() { return *currency_; }
    LoanMode& loanMode() { return *loan_; }
    TipMode& tipMode() { return *tip_; }
    // Null unless their mode is current.
    UnitDatabase* unitDatabase() { return units_.get(); }
    CurrencyTable* currencyTable() { return currencies_.get(); }
    const StatePaths& paths() const { return paths_; }
    bool loadedFromFile() const { return loadedFromFile_; }

    // The blocks of "set.dat" in their file order.
    std::vector<StateBlock> blocks();

private:
    StatePaths paths_;
    Settings settings_;
    std::unique_ptr<CoreWorld> world_;
    std::unique_ptr<UnitConverterMode> unit_;
    std::unique_ptr<CurrencyConverterMode> currency_;
    std::unique_ptr<LoanMode> loan_;
    std::unique_ptr<TipMode> tip_;
    ModeList modeList_;
    std::unique_ptr<StatDataSet> statistics_;
    ConstantLibrary constants_;
    TipLists tipLists_;
    std::unique_ptr<UnitDatabase> units_;
    std::unique_ptr<CurrencyTable> currencies_;
    int enteredMode_ = -1;
    bool loadedFromFile_ = false;
};

} // namespace tb
