#pragma once
// The whole persistent state of one running program and the objects that hold
// it: the settings, the calculator core, the four mode objects, the mode list,
// the statistics data set, the constants library and the tip lists, with the
// three state files of one data folder. The unit database and the currency
// table exist only while their mode is current.
//
// How the window (and tallybrook-keys) drives it:
//   AppState state(folder, warnings, random);   // objects in start-up order
//   state.load();            // "set.dat": settings and every block (a missing or
//                            // foreign file gives the defaults and is written)
//   state.world().setSeparators(computeSeparators(state.settings(), regional));
//   state.enterMode(state.settings().currentMode);   // builds the mode's tables
//   ... keys go to state.world().engines(); list choices to choose*() ...
//   state.switchMode(m);     // Mode menu: nothing when m is current
//   state.shutdown();        // at window destruction: saves "set.dat", leaves
//                            // the mode (which saves its table file)
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/CoreWorld.h"
#include "app/core/ModeList.h"
#include "app/core/Separators.h"
#include "app/core/Settings.h"
#include "app/core/SettingsFile.h"
#include "modes/ConstantLibrary.h"
#include "modes/CurrencyConverterMode.h"
#include "modes/CurrencyRatesFile.h"
#include "modes/CurrencyTable.h"
#include "modes/LoanMode.h"
#include "modes/TipMode.h"
#include "modes/UnitConverterMode.h"
#include "modes/UnitDatabase.h"
#include "statistics/CsvFile.h"
#include "statistics/StatDataSet.h"

namespace tb {

// Full paths of the three state files; an empty path is neither read nor written.
struct StateFilePaths {
    static constexpr const char* kSettingsFileName = "set.dat";
    // The lock whose holder is the one program (window or driver) using the folder.
    static constexpr const char* kLockFileName = "tallybrook.lock";

    std::string settings, units, currency;

    // The files in `folder`; an empty folder gives empty paths.
    static StateFilePaths inFolder(const std::string& folder);
    static std::string lockFileIn(const std::string& folder);
    // Removes the temporaries that writes killed half-way left beside the three
    // files (and beside their link targets); only the lock holder may.
    int removeStaleTemporaries() const;
};

class AppState {
public:
    // Builds the objects with default state; nothing is read yet. An empty
    // folder means no file is ever read or written. The sink and the random
    // source stay owned by the caller and must outlive the state.
    AppState(const std::string& dataFolder, WarningSink& warnings, RandomSource& random,
             const Separators& separators = Separators{});
    AppState(StateFilePaths paths, WarningSink& warnings, RandomSource& random,
             const Separators& separators = Separators{});
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Start-up: reads "set.dat" (header, then memories, mode records, tip
    // lists, constants, statistics data, mode list). A missing or foreign file
    // gives every default and is written at once. True when a file was read.
    // Afterwards the fields hold the mode objects' values; no mode is entered.
    // A "set.dat" that is there but cannot be read is left alone: the defaults
    // stand, the file is never written in this run, and a message says so.
    bool load();
    // Writes "set.dat" with what the engines changed taken back first.
    void save();
    // A run that may not write its data folder (another holds it, or it cannot
    // be locked): every file is read as usual, none is ever written. Set before load.
    void setSavingAllowed(bool allowed) { savingAllowed_ = allowed; }
    bool savingAllowed() const { return savingAllowed_; }
    // How "set.dat" was read.
    StateFileLoad settingsLoad() const { return settingsLoad_; }
    // Message ids.
    static constexpr int kUnreadableFileTextId = 42300;
    // Window destruction: save "set.dat", then leave the current mode.
    void shutdown();

    // Makes `mode` current with its own work: the unit converter creates the
    // unit database and places the conversion, the currency converter creates
    // the currency table and takes its rate, mortgage and tip recalculate. Runs
    // even when `mode` is current (start-up); a mode still entered is left first.
    void enterMode(Mode mode);
    // Leaving the unit converter saves "units_set.dat" and drops the database;
    // leaving the currency converter saves "currency.dat" and drops the table.
    // Nothing when no mode is entered.
    void leaveMode();
    // The texts the state keeps from the string table (mode names, field names) again,
    // after a change of language.
    void reloadTexts();
    // The Mode menu: nothing when `mode` is the one entered; else leave, enter.
    void switchMode(Mode mode);
    // A code as the keypad posts it: swap exchanges the units or currencies, a
    // plain tap on a memory key works on the first register, and every other
    // code goes to the engines. The constants key and the statistics data key
    // open windows; they are the caller's, and false is returned for them.
    bool keypadKey(int code);
    // The mode entered last, nothing when none is.
    std::optional<Mode> enteredMode() const { return enteredMode_; }

    // The unit converter. The choices return true when the conversion changed; the new
    // factor or temperature units are then already given to the mode object
    // and the result recomputed.
    bool chooseCategory(int position);
    bool chooseUnitFrom(int position);
    bool chooseUnitTo(int position);
    void swapUnits();
    // Gives the selected conversion to the mode object and recalculates (also
    // after the Add/remove units dialog rebuilt the database).
    void placeConversion();
    // The Add/remove units dialog reported a change: the database is built
    // anew from the file just written, the selection placed, recomputed.
    void rebuildUnitDatabase();
    // The currency converter, same contract.
    bool chooseCurrencyFrom(int position);
    bool chooseCurrencyTo(int position);
    void swapCurrencies();
    // After the currency edit dialog changed the table.
    void takeCurrencyRate();
    // Currency rates from a file, as the edit dialog's import followed by OK:
    // the table's symbols take the file's rates, the others are added, and the
    // converter takes the rate ("currency.dat" is written when the mode is
    // left). A file that fails as a whole, or a run outside the currency
    // converter, changes nothing.
    struct RatesImport {
        RatesFile file;
        RatesApplied applied;
    };
    RatesImport importRates(const std::string& path);
    // The tip calculator: after the tip-list dialog, or for a choice made on the lists.
    void applyTipLists();
    // The Statistics mode's file commands. Saving: false when the file could
    // not be written (an old file stays as it was). Loading: only a data-set
    // file replaces the data set (and rewrites the count texts); anything else
    // changes nothing.
    bool saveDataSet(const std::string& path) const;
    FileLoad loadDataSet(const std::string& path);
    bool saveSummary(const std::string& path) const;
    // CSV data sets: an import that could be read replaces both lists at once
    // (with the user's decimal separator beside "."); one that could not
    // leaves the data set as it was.
    CsvImport importCsv(const std::string& path);
    bool exportCsv(const std::string& path) const;

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    CoreWorld& world() { return *world_; }
    ModeList& modeList() { return modeList_; }
    StatDataSet& statistics() { return *statistics_; }
    ConstantLibrary& constants() { return constants_; }
    TipLists& tipLists() { return tipLists_; }
    UnitConverterMode& unitMode() { return *unitMode_; }
    CurrencyConverterMode& currencyMode() { return *currencyMode_; }
    LoanMode& loanMode() { return *loanMode_; }
    TipMode& tipMode() { return *tipMode_; }
    // Null unless their mode is entered.
    UnitDatabase* unitDatabase() { return units_.get(); }
    CurrencyTable* currencyTable() { return currencies_.get(); }
    const StateFilePaths& paths() const { return paths_; }

    // The blocks of "set.dat" in their file order (also for tests and fuzzing).
    std::vector<StateBlock> blocks();

private:
    void enterModeWork(Mode mode);
    void makeUnitDatabase();
    // Says once per file that it is there but cannot be read, and is left alone.
    void reportLeftAlone(StateFileLoad outcome, const std::string& path, bool& reported);
    static std::u16string textWithPath(int id, const std::string& path);

    StateFilePaths paths_;
    Settings settings_;
    std::unique_ptr<CoreWorld> world_;
    std::unique_ptr<UnitConverterMode> unitMode_;
    std::unique_ptr<CurrencyConverterMode> currencyMode_;
    std::unique_ptr<LoanMode> loanMode_;
    std::unique_ptr<TipMode> tipMode_;
    ModeList modeList_;
    std::unique_ptr<StatDataSet> statistics_;
    ConstantLibrary constants_;
    TipLists tipLists_;
    std::unique_ptr<UnitDatabase> units_;
    std::unique_ptr<CurrencyTable> currencies_;
    std::optional<Mode> enteredMode_;
    bool savingAllowed_ = true;
    StateFileLoad settingsLoad_ = StateFileLoad::Missing;
    bool settingsReported_ = false, unitsReported_ = false, currencyReported_ = false;
};

} // namespace tb
