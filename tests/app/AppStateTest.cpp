// The whole program state through its files: "set.dat" with every block, and
// the table files of the unit and currency converters.
#include "app/core/AppState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "engine/FileIo.h"
#include "engine/KeyCode.h"
#include "tests/engine/ChildProcess.h"
#include "tests/engine/ScratchFolderTest.h"

#include <sys/stat.h>

using namespace tb;
namespace fs = std::filesystem;

namespace {

// Always the same number, so chance cannot make two saved images differ.
struct FixedRandom final : RandomSource {
    std::uint32_t next32() override { return 0; }
};

// Keeps a copy of each message, as the view may not outlive the call; liveOnce returns how many
// there are.
struct CountingSink final : WarningSink {
    std::vector<std::u16string> texts;
    void post(std::u16string_view text, MessageKind) override { texts.emplace_back(text); }
};

// Opens program states on the test's folder. The sink and the random source belong to the fixture
// and are handed to each state by reference or address of the same objects, so they outlive the
// states a test body holds.
class AppStateFiles : public test::ScratchFolderTest {
protected:
    AppStateFiles() : ScratchFolderTest("tbappstate") {}

    std::unique_ptr<AppState> open()
    {
        // What load answers is not looked at; the tests judge by the contents and by the files.
        auto state = std::make_unique<AppState>(dir, sink, random);
        state->load();
        return state;
    }
    std::string file(const char* name) const { return dir + "/" + name; }
    // The plain bytes, before scramble; a file on disk holds the scrambled form.
    std::vector<std::uint8_t> image(AppState& s) { return SettingsFile::buildImage(s.settings(), s.blocks()); }

    // Offset of each block in the image, in file order, and the image's end.
    static std::vector<std::size_t> blockStarts(AppState& s)
    {
        // The blocks are saved one after another into one buffer, and the size before each save,
        // plus the header, is that block's start. The end is added last, so ten blocks give eleven
        // entries.
        std::vector<std::size_t> starts;
        std::vector<std::uint8_t> bytes;
        ByteWriter w(bytes);
        for (const StateBlock& b : s.blocks()) {
            starts.push_back(SettingsFile::kHeaderSize + bytes.size());
            b.save(w);
        }
        starts.push_back(SettingsFile::kHeaderSize + bytes.size());
        return starts;
    }

    // Every setting and every block away from its default.
    void fill(AppState& s)
    {
        Settings& t = s.settings();
        t.currentMode = Mode::Mortgage;
        t.startupMode = Settings::kLastUsedMode;
        t.displayMode = 3;
        t.startupDisplayMode = Settings::kLastUsedDisplayMode;
        t.logic = Logic::Rpn;
        t.showStack = false;
        t.grouping = false;
        t.engineeringRadix = 1;
        t.angleUnit = 2;
        t.wordSize = 1;
        t.precision = 7;
        t.selectedModel = 3;
        t.keyClick = false;
        t.regional = false;
        t.decimalSeparator = 1;
        t.groupSeparator = 3;
        t.colourScheme = 2;
        t.functionPage = false;
        t.statisticsPage = false;
        t.taxRate = 8.25;
        t.skinId = 42;
        // The fields above were set directly, so the world has to read the settings again before
        // the keys are sent.
        s.world().reloadSettings();

        // Types 4, 2 and memory store, which puts the 42 into memory that the tests look for
        // later.
        s.enterMode(Mode::Simple);
        EngineSet& keys = s.world().engines();
        for (KeyCode k : {Key::Digit4, Key::Digit2, Key::MemoryStore})
            keys.routeKey(k);

        s.unitMode().setInput(0, 12.5);
        s.currencyMode().setInput(0, 2);
        s.currencyMode().setInput(1, 250);
        // Gives the inputs 1000 to 5000, each different, so a mix-up of fields would show; input 4
        // holds the 5000 read back as the annual insurance.
        for (int i = 0; i < 5; ++i)
            s.loanMode().setInput(i, 1000.0 * (i + 1));
        s.tipMode().setInput(0, 80);

        TipLists& lists = s.tipLists();
        // The default list has three entries, as the header-only case checks; 12 sorts to the end,
        // at index 3, and is selected there.
        lists.persons.add(12);
        lists.persons.sort();
        lists.persons.select(3);
        lists.tax.select(2);
        // The list is emptied first, so 15 alone must come back: defaults merged in on loading
        // would show.
        lists.tip.clear();
        lists.tip.add(15);
        lists.tip.select(0);
        lists.basis = TipMode::AfterTax;

        ConstantLibrary& constants = s.constants();
        if (constants.count() > 0)
            constants.setFavourite(0, true);
        // A failed assertion ends fill, not the test that called it; such assertions also require
        // fill to return void.
        ASSERT_TRUE(constants.add(u"Answer", u"42.5", 42.5, true));

        // More values than a record's count byte can hold.
        std::vector<double> xs(300), ys(260);
        // X runs from 1 to 300 and Y from -5 to 254. Both are longer than 255, so both lists need
        // the extension, and their different lengths tell them apart.
        std::iota(xs.begin(), xs.end(), 1.0);
        std::iota(ys.begin(), ys.end(), -5.0);
        s.statistics().addValues(xs, ys);

        // The order is reversed, so mode 6 comes first. Modes 2 and 4 are hidden while 3 between
        // them stays shown, which catches flags that slip by one place.
        ASSERT_TRUE(s.modeList().setOrder({6, 5, 4, 3, 2, 1, 0}));
        s.modeList().setShown(2, false);
        s.modeList().setShown(4, false);
        // Returns to the mode set at the top, after the visit to Simple for the keys.
        s.enterMode(Mode::Mortgage);
    }

    NullWarningSink sink;
    FixedRandom random;
};

TEST_F(AppStateFiles, FullStateRoundTripsThroughTheSettingsFile)
{
    std::vector<std::uint8_t> saved;
    {
        // The first state is destroyed at the end of this block, so the second has nothing but the
        // file to work from.
        auto a = open();
        fill(*a);
        a->shutdown();
        // Taken after shutdown, so changes made while closing are part of the expected bytes.
        saved = image(*a);
        const auto starts = blockStarts(*a);
        // The extension of the data set's long lists after the last block.
        const std::uint8_t tags[] = {0xFF, 0xDE, 0xDF, 0xE0, 0xE1, 0xFD, 0xFA, 0x4D, 0x63, 0xE8};
        // One start for each tag and the end of the image. With the count and the end checked
        // first, the loop reads inside the image.
        ASSERT_EQ(starts.size(), std::size(tags) + 1);
        ASSERT_EQ(starts.back(), saved.size());
        for (std::size_t i = 0; i < std::size(tags); ++i)
            EXPECT_EQ(saved[starts[i]], tags[i]) << "block " << i;
    }
    auto b = open();
    // Loading and building again must give the same bytes, which covers fields that have no check
    // of their own below.
    EXPECT_EQ(image(*b), saved);

    // The same image could come from two empty states; look at the contents.
    EXPECT_EQ(b->settings().currentMode, Mode::Mortgage);
    EXPECT_EQ(b->settings().skinId, 42);
    EXPECT_EQ(b->settings().taxRate, 8.25);
    EXPECT_EQ(b->world().engineState().storedTaxRate, 8.25);
    EXPECT_EQ(b->world().numbers().wordSize, 1);
    EXPECT_TRUE(b->world().memory().isInUse());
    EXPECT_EQ(b->world().memory().decimalValue(0), 42);
    EXPECT_EQ(b->unitMode().value(), 12.5);
    EXPECT_EQ(b->currencyMode().amount(), 250);
    EXPECT_EQ(b->loanMode().annualInsurance(), 5000);
    EXPECT_EQ(b->tipMode().amount(), 80);
    EXPECT_EQ(b->tipLists().persons.selectedValue(), 12);
    EXPECT_EQ(b->tipLists().tip.values(), std::vector<double>{15});
    EXPECT_EQ(b->tipLists().basis, TipMode::AfterTax);
    // The tip calculator already computes with the restored lists.
    EXPECT_EQ(b->tipMode().persons(), 12);
    EXPECT_EQ(b->tipMode().basis(), TipMode::AfterTax);
    const auto& records = b->constants().records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().name, u"Answer");
    EXPECT_EQ(records.back().value, 42.5);
    EXPECT_TRUE(records.back().favourite);
    EXPECT_EQ(b->statistics().currentModelIndex(), 3);
    // Every value, the record's 255 and the extension's rest.
    EXPECT_EQ(b->statistics().nX(), 300u);
    EXPECT_EQ(b->statistics().nY(), 260u);
    // Index 254 is the last value a count of 255 reaches, -5 + 254 = 249; index 259 comes from the
    // extension, -5 + 259 = 254.
    EXPECT_EQ(b->statistics().yValues()[254], 249);
    EXPECT_EQ(b->statistics().yValues()[259], 254);
    EXPECT_EQ(b->statistics().xValues()[299], 300);
    EXPECT_EQ(b->modeList().modeAt(0), 6);
    EXPECT_FALSE(b->modeList().shown(2));
    EXPECT_TRUE(b->modeList().shown(3));
    // The fields were loaded from the restored mode objects.
    b->enterMode(Mode::Mortgage);
    EXPECT_EQ(b->world().engines().field(4)->getValue(), 5000);
}

TEST_F(AppStateFiles, MissingOrEmptyFileGivesDefaultsAndIsWrittenAtOnce)
{
    std::vector<std::uint8_t> defaults;
    {
        // The expected image is taken from a freshly loaded state, not written out here, so the
        // test follows the defaults when they change.
        AppState fresh(std::string(), sink, random);
        fresh.load();
        defaults = image(fresh);
    }
    for (bool emptyFile : {false, true}) {
        SCOPED_TRACE(emptyFile ? "empty file" : "no file");
        fs::remove(file("set.dat"));
        // The temporary stream creates a file of zero bytes and closes it at once.
        if (emptyFile)
            std::ofstream(file("set.dat"), std::ios::binary);
        auto s = open();
        EXPECT_EQ(image(*s), defaults);
        // Read while the state is still open and before any shutdown, which shows that loading
        // itself wrote the file.
        auto bytes = test::fileBytes(file("set.dat"));
        ASSERT_TRUE(bytes);
        // scramble undoes itself: here it turns file bytes into plain ones, and in writeCut plain
        // ones into file bytes.
        SettingsFile::scramble(*bytes);
        EXPECT_EQ(*bytes, defaults);
    }
}

// A file cut short at `length` bytes of `image` (positions in the scrambled
// file match the unscrambled image's).
void writeCut(const std::string& path, std::vector<std::uint8_t> image, std::size_t length)
{
    // Works on its own copy, so the caller's full image can be cut again for the next case.
    image.resize(length);
    SettingsFile::scramble(image);
    ASSERT_TRUE(writeFileAtomically(path, image));
}

TEST_F(AppStateFiles, CutOrDamagedFileKeepsWhatCanBeRead)
{
    std::vector<std::uint8_t> full;
    std::vector<std::uint8_t> defaults;
    std::size_t statisticsAt = 0;
    std::size_t constantsAt = 0;
    {
        auto a = open();
        fill(*a);
        // Built in memory without a shutdown; the cases below write their own set.dat over
        // whatever the folder holds.
        full = image(*a);
        const auto starts = blockStarts(*a);
        // Blocks are picked by their place in the file, counted from 0. The two tag checks below
        // stop the test if that order changes, before a cut lands in the wrong block.
        constantsAt = starts[6];
        statisticsAt = starts[7];
    }
    {
        AppState fresh(std::string(), sink, random);
        fresh.load();
        defaults = image(fresh);
    }
    ASSERT_EQ(full[constantsAt], ConstantLibrary::kBlockTag);
    ASSERT_EQ(full[statisticsAt], StatDataSet::kRecordMarker);

    {
        SCOPED_TRACE("cut inside the statistics record");
        // 'M', the two counts, the first ten X values and half of the next.
        writeCut(file("set.dat"), full, statisticsAt + 3 + 10 * 8 + 4);
        auto s = open();
        EXPECT_EQ(s->world().memory().decimalValue(0), 42);
        EXPECT_EQ(s->loanMode().annualInsurance(), 5000);
        EXPECT_EQ(s->tipLists().persons.selectedValue(), 12);
        EXPECT_EQ(s->constants().records().back().name, u"Answer");
        EXPECT_EQ(s->statistics().nX(), 10u);
        EXPECT_EQ(s->statistics().nY(), 0u);
        // What was read before the cut stays, but the mode order falls back to its default: fill
        // had put 6 first and hidden mode 2.
        EXPECT_EQ(s->modeList().modeAt(0), 0);
        EXPECT_TRUE(s->modeList().shown(2));
    }
    {
        SCOPED_TRACE("header only");
        writeCut(file("set.dat"), full, SettingsFile::kHeaderSize);
        auto s = open();
        // The settings lie in the header and survive; what the blocks hold goes back to defaults.
        EXPECT_EQ(s->settings().skinId, 42);
        EXPECT_EQ(s->settings().precision, 7);
        EXPECT_FALSE(s->world().memory().isInUse());
        EXPECT_EQ(s->tipLists().persons.count(), 3);
        EXPECT_EQ(s->statistics().nX(), 0u);
        EXPECT_EQ(s->modeList().modeAt(0), 0);
    }
    {
        SCOPED_TRACE("damaged constants tag");
        auto damaged = full;
        // Without its tag the block cannot be recognised and reading ends there, so the statistics
        // behind it are lost too, though their bytes are intact.
        damaged[constantsAt] = 0x00;
        writeCut(file("set.dat"), damaged, damaged.size());
        auto s = open();
        EXPECT_EQ(s->tipMode().amount(), 80);
        EXPECT_EQ(s->tipLists().tip.values(), std::vector<double>{15});
        // A list may be empty or hold other constants; what matters is that the one added by fill
        // is missing.
        EXPECT_TRUE(s->constants().records().empty() || s->constants().records().back().name != u"Answer");
        EXPECT_EQ(s->statistics().nX(), 0u);
    }
    {
        SCOPED_TRACE("foreign first byte");
        auto foreign = full;
        // A wrong first byte rejects the whole file, including header settings that would still be
        // readable.
        foreign[0] = 0xAE;
        writeCut(file("set.dat"), foreign, foreign.size());
        auto s = open();
        EXPECT_EQ(image(*s), defaults);
    }
}

TEST_F(AppStateFiles, LeavingTheConvertersWritesTheirTableFiles)
{
    auto s = open();
    s->enterMode(Mode::Units);
    ASSERT_NE(s->unitDatabase(), nullptr);
    // Position 2 is chosen next, so at least three categories must be visible.
    ASSERT_GT(s->unitDatabase()->visibleCategoryCount(), 2);
    EXPECT_TRUE(s->chooseCategory(2));
    // Choosing what is already chosen answers false, so the return value tells of a change.
    EXPECT_FALSE(s->chooseCategory(2));
    EXPECT_TRUE(s->chooseUnitTo(0));
    const double factor = s->unitMode().factor();
    fs::remove(file("units_set.dat")); // written when the database was created

    // Leaving the units converter writes its file and drops the database. As the file was removed
    // just before, its presence afterwards proves the write.
    s->switchMode(Mode::Currency);
    EXPECT_EQ(s->unitDatabase(), nullptr);
    ASSERT_TRUE(fs::exists(file("units_set.dat")));
    ASSERT_NE(s->currencyTable(), nullptr);
    ASSERT_GT(s->currencyTable()->visibleCount(), 3);
    EXPECT_TRUE(s->chooseCurrencyFrom(3));
    const double rate = s->currencyMode().rate();
    // The calculator and the table must agree on the rate after a choice.
    EXPECT_EQ(rate, s->currencyTable()->rate());
    fs::remove(file("currency.dat"));

    // Here the shutdown, not a change of mode, is what writes the currency file and drops the
    // table.
    s->shutdown();
    EXPECT_EQ(s->currencyTable(), nullptr);
    ASSERT_TRUE(fs::exists(file("currency.dat")));
    // The first state is gone before the next one opens the same folder.
    s.reset();

    // The next run starts in the currency converter with the same choice.
    auto t = open();
    EXPECT_EQ(t->settings().currentMode, Mode::Currency);
    t->enterMode(t->settings().currentMode);
    EXPECT_EQ(t->currencyTable()->fromPosition(), 3);
    EXPECT_EQ(t->currencyMode().rate(), rate);
    t->switchMode(Mode::Units);
    EXPECT_EQ(t->unitDatabase()->currentCategoryPosition(), 2);
    // Category and target unit come back from units_set.dat, so the factor matches the one noted
    // before the switch.
    EXPECT_EQ(t->unitMode().factor(), factor);
}

TEST_F(AppStateFiles, WithoutAFolderNothingIsWritten)
{
    AppState s(std::string(), sink, random);
    EXPECT_FALSE(s.load());
    // Both converters and the shutdown are run through because these are the steps that write
    // files in the tests above.
    s.enterMode(Mode::Units);
    s.switchMode(Mode::Currency);
    s.shutdown();
    EXPECT_TRUE(fs::is_empty(dir));
}

// Runs the program's whole life on the folder: start, a change in every file's
// owner, the two converter modes, the end. Returns how many messages it gave.
int liveOnce(const std::string& folder)
{
    // Declared before the state, so they are destroyed after it and can still take a message while
    // it closes.
    CountingSink messages;
    FixedRandom random;
    AppState state(folder, messages, random);
    state.load();
    state.keypadKey(Key::Digit4);
    state.keypadKey(Key::MemoryStore);
    state.enterMode(Mode::Units);
    state.enterMode(Mode::Currency);
    // The second visit to the units gives their file another chance to be reported, so a repeated
    // message would push the count above one per file.
    state.enterMode(Mode::Units);
    state.shutdown();
    return int(messages.texts.size());
}

// A state file that is there but cannot be read (no permission, a FIFO, a
// folder) is never replaced by defaults, and each is reported once.
TEST_F(AppStateFiles, UnreadableFilesAreLeftAloneAndReportedOnce)
{
    const std::vector<std::uint8_t> mine{0xAF, 1, 2, 3};
    const char* names[] = {"set.dat", "units_set.dat", "currency.dat"};
    ::chmod(dir.c_str(), 0777);
    for (const char* name : names) {
        ASSERT_TRUE(writeFileAtomically(file(name), mine));
        ::chmod(file(name).c_str(), 0);
    }
    // As an ordinary user (root reads everything): the folder is writable, so a
    // save would replace the files.
    EXPECT_EQ(test::runInChild([&] { return liveOnce(dir); }, 20, true), 3);
    for (const char* name : names) {
        ::chmod(file(name).c_str(), 0600);
        // The permissions were put back just above, so that the test itself can read the bytes.
        EXPECT_EQ(test::fileBytes(file(name)), mine) << name;
        // Unreadable is not the same as damaged, so no copy may appear beside the file.
        EXPECT_FALSE(fs::exists(file(name) + std::string(".damaged")));
    }

    for (const char* name : names) {
        fs::remove(file(name));
        // Opening a FIFO for reading normally waits for a writer, so a plain open would block for
        // ever. The child process keeps such a hang from stopping the whole test run.
        ASSERT_EQ(::mkfifo(file(name).c_str(), 0600), 0);
    }
    EXPECT_EQ(test::runInChild([&] { return liveOnce(dir); }, 20), 3) << "-1: a FIFO hung the start";
    for (const char* name : names)
        EXPECT_TRUE(fs::is_fifo(file(name))) << name;
}

// A file that reads but is not valid gets the defaults, after its bytes are
// kept beside it; the user's choice of permissions stays.
TEST_F(AppStateFiles, DamagedFilesAreKeptBesideThem)
{
    const std::vector<std::uint8_t> damaged{'n', 'o', 't', ' ', 'o', 'u', 'r', 's'};
    for (const char* name : {"set.dat", "units_set.dat", "currency.dat"}) {
        ASSERT_TRUE(writeFileAtomically(file(name), damaged));
        ::chmod(file(name).c_str(), 0600);
    }
    // Replacing damaged files gives no message; the copies beside them are the trace.
    EXPECT_EQ(liveOnce(dir), 0);
    for (const char* name : {"set.dat", "units_set.dat", "currency.dat"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(test::fileBytes(file(name) + ".damaged"), damaged);
        const auto now = test::fileBytes(file(name));
        ASSERT_TRUE(now);
        EXPECT_NE(*now, damaged);
        // The file was set to 0600 above, and its replacement must carry the same bits. The mask
        // removes the file type from st_mode.
        struct stat st {};
        ::stat(file(name).c_str(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    auto again = open();
    // Differing from the damaged bytes is not enough: the new file must also load as a valid one.
    EXPECT_EQ(again->settingsLoad(), StateFileLoad::Read);
}

} // namespace
