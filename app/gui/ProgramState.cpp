/*
 * Builds the calculator core and the mode objects, fills them from the settings file and writes
 * them back. The constructor reads the image twice: first for the settings the core is built from,
 * then for the blocks of the objects built on that core. enterMode() creates the unit database or
 * the currency table, and leaveMode() saves and drops them; the choices and swaps in between do
 * nothing while their table is null.
 */
#include "app/gui/ProgramState.h"

#include <optional>

#include "engine/AtomicFile.h"

namespace tb {

namespace {

// The folders "data" and "data/" both give "data/set.dat". An empty folder gives an empty path, so
// nothing lands in the current directory by accident.
std::string joinPath(const std::string& folder, const char* name)
{
    if (folder.empty())
        return {};
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

// The unscrambled image of "set.dat"; nothing when there is no file to read.
std::optional<std::vector<std::uint8_t>> readSettingsImage(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    // The bytes are unscrambled in place. A failed read passes through as an empty optional, which
    // the constructor treats like an image it cannot use.
    auto bytes = readFile(path, SettingsFile::kMaxImageSize);
    if (bytes)
        SettingsFile::scramble(*bytes);
    return bytes;
}

} // namespace

StatePaths StatePaths::inFolder(const std::string& folder)
{
    return {joinPath(folder, "set.dat"), joinPath(folder, UnitDatabase::kStateFileName),
            joinPath(folder, CurrencyTable::kStateFileName)};
}

ProgramState::ProgramState(StatePaths paths, WarningSink& warnings, RandomSource& random)
    : paths_(std::move(paths))
{
    // The core is built from the saved settings, and the blocks are read into
    // objects that live inside it, so the header is taken first.
    const auto image = readSettingsImage(paths_.settings);
    // No blocks are passed, because the objects they would fill do not exist yet. The result
    // decides further down between loading the blocks and setting defaults.
    const bool valid = image && SettingsFile::readImage(*image, settings_, {});

    world_ = std::make_unique<CoreWorld>(settings_, warnings, random);
    SharedTexts& texts = world_->texts();
    const NumberSettings& numbers = world_->numbers();
    unit_ = std::make_unique<UnitConverterMode>(texts, numbers);
    currency_ = std::make_unique<CurrencyConverterMode>(texts, numbers);
    loan_ = std::make_unique<LoanMode>(texts, numbers);
    tip_ = std::make_unique<TipMode>(texts, numbers);
    statistics_ = std::make_unique<StatDataSet>(numbers, texts, warnings, settings_.selectedModel);
    // The numbers 3 to 6 are the mode numbers that enterMode() switches on, so the two places must
    // agree.
    world_->registerModeObject(3, unit_.get());
    world_->registerModeObject(4, currency_.get());
    world_->registerModeObject(5, loan_.get());
    world_->registerModeObject(6, tip_.get());
    // The callback keeps a pointer to this object; the deleted copy operations mean there is no
    // second object it could be confused with.
    world_->registerStatistics(statistics_.get(), [this] { statistics_->writeCountTexts(); });

    const auto all = blocks();
    if (valid) {
        SettingsFile::readImage(*image, settings_, all);
        loadedFromFile_ = true;
    } else {
        SettingsFile::setDefaults(settings_, all);
        if (!paths_.settings.empty())
            SettingsFile::save(paths_.settings, settings_, all);
    }
    // These follow both branches, since they pass on values that were only just loaded or set to
    // defaults. The data set was constructed with the model known before that, so the model is
    // applied again.
    statistics_->applySelectedModel(settings_.selectedModel);
    tipLists_.applyTo(*tip_);
    world_->loadFieldValues();
}

ProgramState::~ProgramState() = default;

// Each entry pairs the writer and the reader of one object, and its place in the list is its place
// in the file. Reordering or inserting an entry changes which object reads which bytes of a file
// already saved. The functions refer to this object and its memory bank, so the list must not
// outlive them.
std::vector<StateBlock> ProgramState::blocks()
{
    MemoryBank& memory = world_->memory();
    return {
        {[&memory](ByteWriter& w) { memory.saveState(w); }, [&memory](ByteReader& r) { memory.loadState(r); }},
        {[this](ByteWriter& w) { unit_->saveState(w); }, [this](ByteReader& r) { unit_->loadState(r); }},
        {[this](ByteWriter& w) { currency_->saveState(w); }, [this](ByteReader& r) { currency_->loadState(r); }},
        {[this](ByteWriter& w) { loan_->saveState(w); }, [this](ByteReader& r) { loan_->loadState(r); }},
        {[this](ByteWriter& w) { tip_->saveState(w); }, [this](ByteReader& r) { tip_->loadState(r); }},
        {[this](ByteWriter& w) { tipLists_.saveState(w); }, [this](ByteReader& r) { tipLists_.loadState(r); }},
        {[this](ByteWriter& w) { constants_.saveState(w); }, [this](ByteReader& r) { constants_.loadState(r); }},
        {[this](ByteWriter& w) { statistics_->saveState(w); }, [this](ByteReader& r) { statistics_->loadState(r); }},
        {[this](ByteWriter& w) { modeList_.saveState(w); }, [this](ByteReader& r) { modeList_.loadState(r); }},
    };
}

void ProgramState::save()
{
    // Comes before the path test, so the state is captured even when no file is written.
    world_->captureState();
    if (paths_.settings.empty())
        return;
    SettingsFile::save(paths_.settings, settings_, blocks());
}

void ProgramState::enterMode(int mode)
{
    world_->enterMode(mode);
    enteredMode_ = mode;
    switch (mode) {
    case 3:
        units_ = std::make_unique<UnitDatabase>(paths_.units);
        units_->create();
        // Needs the database just created, from which it takes the selected units.
        placeConversion();
        break;
    case 4:
        currencies_ = std::make_unique<CurrencyTable>(paths_.currency);
        currencies_->create();
        currency_->useTable(*currencies_);
        break;
    case 5: loan_->recalculate(); break;
    case 6:
        // The lists are applied before the recalculation, so that the results rest on them.
        tipLists_.applyTo(*tip_);
        tip_->recalculate();
        break;
    default: break;
    }
}

void ProgramState::leaveMode()
{
    // The pointers are tested, not the mode number, so leaving a mode without a table, or leaving
    // twice, does no harm. Each table is saved before it is destroyed.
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
    enteredMode_ = -1;
}

void ProgramState::placeConversion()
{
    if (!units_)
        return;
    // List positions, not unit indices. A temperature conversion is handed over as two unit
    // indices, every other one as a single factor.
    const auto [from, to] = units_->fromAndTo();
    if (units_->isTemperatureCategory())
        unit_->setTemperatureUnits(units_->unitIndexAt(from), units_->unitIndexAt(to));
    else
        unit_->setFactor(units_->factor(units_->currentCategoryPosition(), from, to));
}

bool ProgramState::chooseCategory(int position)
{
    // Choosing the current entry again counts as no change. After a real change placeConversion()
    // is left to the caller, unlike in swapUnits(); the same holds for the from and to choices.
    if (!units_ || position == units_->currentCategoryPosition())
        return false;
    units_->selectCategory(position);
    return true;
}

bool ProgramState::chooseUnitFrom(int position)
{
    if (!units_ || position == units_->fromAndTo().first)
        return false;
    units_->setFrom(position);
    return true;
}

bool ProgramState::chooseUnitTo(int position)
{
    if (!units_ || position == units_->fromAndTo().second)
        return false;
    units_->setTo(position);
    return true;
}

void ProgramState::swapUnits()
{
    if (!units_)
        return;
    // Both positions are taken before setFrom() replaces one of them.
    const auto [from, to] = units_->fromAndTo();
    units_->setFrom(to);
    units_->setTo(from);
    placeConversion();
}

bool ProgramState::chooseCurrencyFrom(int position)
{
    if (!currencies_ || position == currencies_->fromPosition())
        return false;
    // The choice goes through the mode object, which is given the table to work on; the unit
    // choices change their table directly.
    currency_->chooseFrom(*currencies_, position);
    return true;
}

bool ProgramState::chooseCurrencyTo(int position)
{
    if (!currencies_ || position == currencies_->toPosition())
        return false;
    currency_->chooseTo(*currencies_, position);
    return true;
}

void ProgramState::swapCurrencies()
{
    if (currencies_)
        currency_->swapCurrencies(*currencies_);
}

} // namespace tb
