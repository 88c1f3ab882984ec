/*
 * Wires the calculator core, the mode objects, the statistics and the lists into one program
 * state, and moves that state to and from the data folder. Loading passes each block of the
 * settings file to its owner, then carries the result outward: number settings first, tip lists
 * into the tip mode, field values last. Entering a mode first leaves the former one, so at most
 * one of the unit database and the currency table exists, and the unit and currency calls test for
 * theirs before they act. Writing is held back by the run's saving permission and by a file that
 * could not be read.
 */
#include "app/core/AppState.h"

#include "statistics/SummaryFile.h"

#include "resources/Resources.h"

namespace tb {

namespace {

// An empty folder gives an empty path, not a bare file name, which would land in the working
// directory. The slash is added only where it lacks: "data" and "data/" both give "data/set.dat".
std::string joinPath(const std::string& folder, const char* name)
{
    if (folder.empty())
        return {};
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

} // namespace

StateFilePaths StateFilePaths::inFolder(const std::string& folder)
{
    return {joinPath(folder, kSettingsFileName), joinPath(folder, UnitDatabase::kStateFileName),
            joinPath(folder, CurrencyTable::kStateFileName)};
}

std::string StateFilePaths::lockFileIn(const std::string& folder) { return joinPath(folder, kLockFileName); }

int StateFilePaths::removeStaleTemporaries() const
{
    // The tb:: prefix is needed: inside this member the plain name finds the member itself, which
    // takes no argument.
    return tb::removeStaleTemporaries(settings) + tb::removeStaleTemporaries(units)
        + tb::removeStaleTemporaries(currency);
}

AppState::AppState(const std::string& dataFolder, WarningSink& warnings, RandomSource& random,
                   const Separators& separators)
    : AppState(StateFilePaths::inFolder(dataFolder), warnings, random, separators)
{
}

AppState::AppState(StateFilePaths paths, WarningSink& warnings, RandomSource& random,
                   const Separators& separators)
    : paths_(std::move(paths))
{
    // The core keeps a reference to settings_, which is declared before world_ and so is destroyed
    // after it. The objects below are built on the core's texts and numbers, hence the core comes
    // first.
    world_ = std::make_unique<CoreWorld>(settings_, warnings, random, separators);
    SharedTexts& texts = world_->texts();
    const NumberSettings& numbers = world_->numbers();
    unitMode_ = std::make_unique<UnitConverterMode>(texts, numbers);
    currencyMode_ = std::make_unique<CurrencyConverterMode>(texts, numbers);
    loanMode_ = std::make_unique<LoanMode>(texts, numbers);
    tipMode_ = std::make_unique<TipMode>(texts, numbers);
    // The mode list is a member and already stands; the statistics object comes after it.
    statistics_ = std::make_unique<StatDataSet>(numbers, texts, warnings, settings_.selectedModel);

    // The core keeps these raw pointers, so the objects made above must not be replaced while it
    // is in use.
    world_->registerModeObject(Mode::Units, unitMode_.get());
    world_->registerModeObject(Mode::Currency, currencyMode_.get());
    world_->registerModeObject(Mode::Mortgage, loanMode_.get());
    world_->registerModeObject(Mode::Tip, tipMode_.get());
    StatDataSet* statistics = statistics_.get();
    world_->registerStatistics(statistics, [statistics] { statistics->writeCountTexts(); });

    // Until a file is read every owner holds its defaults.
    SettingsFile::setDefaults(settings_, blocks());
    // The core copied the settings in its constructor, before the defaults were set, so it has to
    // take them again. The field values come last because they are read from the mode objects, and
    // the tip lists act on one of those.
    world_->reloadSettings();
    tipLists_.applyTo(*tipMode_);
    world_->loadFieldValues();
}

AppState::~AppState() = default;

// Each entry pairs the writer and the reader of one owner, and their order is the layout of the
// file: moving or inserting an entry would hand the records of existing files to the wrong owner.
// The lambdas capture this object or a reference into the core, so the vector must not outlive the
// state.
std::vector<StateBlock> AppState::blocks()
{
    MemoryBank& memory = world_->memory();
    return {
        {[&memory](ByteWriter& w) { memory.saveState(w); }, [&memory](ByteReader& r) { memory.loadState(r); }},
        {[this](ByteWriter& w) { unitMode_->saveState(w); }, [this](ByteReader& r) { unitMode_->loadState(r); }},
        {[this](ByteWriter& w) { currencyMode_->saveState(w); },
         [this](ByteReader& r) { currencyMode_->loadState(r); }},
        {[this](ByteWriter& w) { loanMode_->saveState(w); }, [this](ByteReader& r) { loanMode_->loadState(r); }},
        {[this](ByteWriter& w) { tipMode_->saveState(w); }, [this](ByteReader& r) { tipMode_->loadState(r); }},
        {[this](ByteWriter& w) { tipLists_.saveState(w); }, [this](ByteReader& r) { tipLists_.loadState(r); }},
        {[this](ByteWriter& w) { constants_.saveState(w); }, [this](ByteReader& r) { constants_.loadState(r); }},
        // The header is read by now: the saved model is current before the
        // data set empties itself and reads its record.
        {[this](ByteWriter& w) { statistics_->saveState(w); },
         [this](ByteReader& r) {
             statistics_->applySelectedModel(settings_.selectedModel);
             statistics_->loadState(r);
         }},
        {[this](ByteWriter& w) { modeList_.saveState(w); }, [this](ByteReader& r) { modeList_.loadState(r); }},
        // The values beyond the record's 255, after the last block so that a
        // reader of the older layout never meets them.
        {[this](ByteWriter& w) { statistics_->saveExtensionState(w); },
         [this](ByteReader& r) { statistics_->loadExtensionState(r); }},
    };
}

bool AppState::load()
{
    const auto all = blocks();
    // With an empty settings path the outcome stays Missing, and load returns false although the
    // defaults are in place.
    settingsLoad_ = StateFileLoad::Missing;
    if (paths_.settings.empty())
        SettingsFile::setDefaults(settings_, all);
    else
        settingsLoad_ = SettingsFile::load(paths_.settings, settings_, all, savingAllowed_);
    reportLeftAlone(settingsLoad_, paths_.settings, settingsReported_);
    // The same three steps as in the constructor, needed again because the blocks have just
    // replaced the values.
    world_->reloadSettings();
    tipLists_.applyTo(*tipMode_);
    world_->loadFieldValues();
    return settingsLoad_ == StateFileLoad::Read;
}

// Only the first "%s" is replaced, and a "%s" inside the path itself stays as it is. A text
// without the mark comes back unchanged, without the path.
std::u16string AppState::textWithPath(int id, const std::string& path)
{
    std::u16string text(res::text(id));
    const auto at = text.find(u"%s");
    if (at != std::u16string::npos)
        text.replace(at, 2, res::fromUtf8(path));
    return text;
}

// The flag belongs to the caller, one for each file. The unit and currency files are read again at
// every entry into their mode, so without it the message would return with each visit.
void AppState::reportLeftAlone(StateFileLoad outcome, const std::string& path, bool& reported)
{
    if (outcome != StateFileLoad::LeftAlone || reported)
        return;
    reported = true;
    world_->warnings().post(textWithPath(kUnreadableFileTextId, path), MessageKind::Information);
}

void AppState::save()
{
    // Runs even when nothing is written, so the settings in memory still take over the word size,
    // angle unit and tax rate held by the core.
    world_->captureState();
    // After LeftAlone the settings hold defaults, and writing them would destroy the contents of
    // the file that could not be read.
    if (savingAllowed_ && settingsLoad_ != StateFileLoad::LeftAlone && !paths_.settings.empty())
        SettingsFile::save(paths_.settings, settings_, blocks());
}

void AppState::shutdown()
{
    save();
    leaveMode();
}

void AppState::enterMode(Mode mode)
{
    // An unknown mode is refused before anything is torn down, so the present mode stays entered.
    if (!isKnown(mode))
        return;
    leaveMode();
    world_->enterMode(mode, [this, mode] { enterModeWork(mode); });
    // Set last: while the mode's work runs above, enteredMode_ is still empty and must not be
    // relied on there.
    enteredMode_ = mode;
}

void AppState::enterModeWork(Mode mode)
{
    switch (mode) {
    case Mode::Units:
        makeUnitDatabase();
        break;
    case Mode::Currency:
        currencies_ = std::make_unique<CurrencyTable>(paths_.currency);
        // The ban on writing is set before create(), so it already covers whatever create() does.
        // The read outcome is asked for only afterwards.
        if (!savingAllowed_)
            currencies_->setReadOnly();
        currencies_->create();
        reportLeftAlone(currencies_->stateLoad(), paths_.currency, currencyReported_);
        currencyMode_->useTable(*currencies_);
        break;
    case Mode::Mortgage: loanMode_->recalculate(); break;
    case Mode::Tip: tipMode_->recalculate(); break;
    default: break;
    }
}

// Each table is saved before it is destroyed. No test of savingAllowed_ is needed, because a table
// made in a run without saving was set read-only when it was created.
void AppState::leaveMode()
{
    if (units_) {
        units_->save();
        units_->destroy();
        units_.reset();
    }
    if (currencies_) {
        currencies_->save();
        currencies_->destroy();
        currencies_.reset();
    }
    enteredMode_.reset();
}

void AppState::switchMode(Mode mode)
{
    // An empty enteredMode_ compares unequal to every mode, so a first call before any entry does
    // enter.
    if (mode == enteredMode_)
        return;
    enterMode(mode);
}

void AppState::placeConversion()
{
    if (!units_)
        return;
    const auto [from, to] = units_->fromAndTo();
    // Temperature scales differ in their zero point as well as their step (0 °C is 32 °F), so one
    // factor cannot express the conversion. The mode object gets the two unit indexes instead,
    // looked up from the list positions.
    if (units_->isTemperatureCategory())
        unitMode_->setTemperatureUnits(units_->unitIndexAt(from), units_->unitIndexAt(to));
    else
        unitMode_->setFactor(units_->factor(units_->currentCategoryPosition(), from, to));
}

void AppState::rebuildUnitDatabase()
{
    if (!units_)
        return;
    // Destroyed without save(): the file already holds the user's edit, and saving the old
    // database would overwrite it.
    units_->destroy();
    makeUnitDatabase();
}

void AppState::makeUnitDatabase()
{
    units_ = std::make_unique<UnitDatabase>(paths_.units);
    if (!savingAllowed_)
        units_->setReadOnly();
    units_->create();
    reportLeftAlone(units_->stateLoad(), paths_.units, unitsReported_);
    placeConversion();
}

bool AppState::chooseCategory(int position)
{
    if (!units_ || position == units_->currentCategoryPosition())
        return false;
    units_->selectCategory(position);
    placeConversion();
    return true;
}

bool AppState::chooseUnitFrom(int position)
{
    if (!units_ || position == units_->fromAndTo().first)
        return false;
    units_->setFrom(position);
    placeConversion();
    return true;
}

bool AppState::chooseUnitTo(int position)
{
    if (!units_ || position == units_->fromAndTo().second)
        return false;
    units_->setTo(position);
    placeConversion();
    return true;
}

bool AppState::keypadKey(int code)
{
    switch (code) {
    case WindowKey::Swap:
        // Swap counts as handled in every mode, also where neither branch applies.
        if (enteredMode_ == Mode::Units)
            swapUnits();
        else if (enteredMode_ == Mode::Currency)
            swapCurrencies();
        return true;
    case WindowKey::Constants:
    case WindowKey::DataPage:
        return false;
    case Key::MemoryRecall:
    case Key::MemoryClear:
    case Key::MemoryAdd:
    case Key::MemoryStore:
        // Set before falling through, because the current register may still be another one from
        // an earlier choice when the key reaches the engines.
        world_->memory().setCurrent(0);
        [[fallthrough]];
    default:
        world_->engines().routeKey(code);
        return true;
    }
}

void AppState::swapUnits()
{
    if (!units_)
        return;
    // Both positions are taken before either is written: from 2 and to 5 become from 5 and to 2.
    // The conversion is placed once, after both calls, so the passing state of 5 to 5 never
    // reaches the mode object.
    const auto [from, to] = units_->fromAndTo();
    units_->setFrom(to);
    units_->setTo(from);
    placeConversion();
}

bool AppState::chooseCurrencyFrom(int position)
{
    if (!currencies_ || position == currencies_->fromPosition())
        return false;
    // Unlike a unit choice, this goes through the mode object, which is handed the table, so no
    // separate placing step follows.
    currencyMode_->chooseFrom(*currencies_, position);
    return true;
}

bool AppState::chooseCurrencyTo(int position)
{
    if (!currencies_ || position == currencies_->toPosition())
        return false;
    currencyMode_->chooseTo(*currencies_, position);
    return true;
}

void AppState::swapCurrencies()
{
    if (currencies_)
        currencyMode_->swapCurrencies(*currencies_);
}

void AppState::takeCurrencyRate()
{
    if (currencies_)
        currencyMode_->useTable(*currencies_);
}

AppState::RatesImport AppState::importRates(const std::string& path)
{
    RatesImport result{readRatesFile(path, world().numbers().decimalSeparator), {}};
    // A readable file outside the currency converter returns ok() with applied still at its
    // default. A caller that must tell this from a real import has to check currencyTable() first.
    if (!result.file.ok() || !currencies_)
        return result;
    currencies_->beginEdit();
    result.applied = currencies_->applyRates(result.file.rates, true, world().numbers());
    currencies_->commitEdit();
    // The rate is taken after the commit, so the converter works with the finished table.
    takeCurrencyRate();
    return result;
}

void AppState::applyTipLists() { tipLists_.applyTo(*tipMode_); }

bool AppState::saveDataSet(const std::string& path) const { return statistics_->saveFile(path); }

FileLoad AppState::loadDataSet(const std::string& path)
{
    const FileLoad result = statistics_->loadFile(path);
    if (result == FileLoad::Loaded)
        statistics_->writeCountTexts();
    return result;
}

bool AppState::saveSummary(const std::string& path) const
{
    return saveSummaryFile(path, statistics_->summaryText());
}

CsvImport AppState::importCsv(const std::string& path)
{
    CsvImport result = readCsvFile(path, world().numbers().decimalSeparator);
    if (result.ok()) {
        // Both lists go over in one call, so x and y come from the same file. The count texts are
        // rewritten afterwards to match.
        statistics_->replaceValues(result.x, result.y);
        statistics_->writeCountTexts();
    }
    return result;
}

bool AppState::exportCsv(const std::string& path) const
{
    return writeCsvFile(path, statistics_->xValues(), statistics_->yValues());
}

void AppState::reloadTexts()
{
    modeList_.reloadNames();
    world_->engines().reloadLabels();
}

} // namespace tb
