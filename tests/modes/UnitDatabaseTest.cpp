/*
 * Runs the unit database against its built-in table, against damaged tables handed to create, and
 * against a state file in a scratch folder. A typical test builds a database over that file,
 * changes the selection or the visible flags, and builds a second one over the same file to see
 * what was kept. Two kinds of number run side by side: positions count only what is visible and
 * are used for selecting and converting, while table indices stay put when something is hidden and
 * are used for pending flags and in the state file.
 */
#include "modes/UnitDatabase.h"

#include "engine/FileIo.h"
#include "resources/Resources.h"
#include "tests/engine/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using tb::UnitDatabase;
namespace fs = std::filesystem;

class UnitDatabaseTest : public tb::test::ScratchFolderTest {
protected:
    UnitDatabaseTest() : ScratchFolderTest("tb-units") {}

    void SetUp() override
    {
        // The base class goes first because dir, which the path is built from, belongs to it.
        ScratchFolderTest::SetUp();
        path = (fs::path(dir) / UnitDatabase::kStateFileName).string();
    }

    // Builds a database over the test's state file and loads the built-in table. Calling it a
    // second time in one test stands for a restart: whatever the new object knows of earlier
    // changes came from the file.
    UnitDatabase fresh()
    {
        UnitDatabase db(path);
        db.create();
        return db;
    }
    int categoryPosition(const UnitDatabase& db, std::u16string_view name)
    {
        int p = db.findCategoryPosition(name);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one. The caller therefore still receives -1 after a
        // failure.
        EXPECT_GE(p, 0) << tb::res::toUtf8(name);
        return p;
    }
    int unitIndex(const UnitDatabase& db, int category, std::u16string_view name)
    {
        const auto& units = db.categories()[category].units;
        for (std::size_t i = 0; i < units.size(); ++i)
            if (units[i].name == name)
                return static_cast<int>(i);
        ADD_FAILURE() << "no unit " << tb::res::toUtf8(name);
        return -1;
    }
    // Factor from one unit to another of a category, by table names.
    double convert(UnitDatabase& db, std::u16string_view category, std::u16string_view from, std::u16string_view to)
    {
        // The category has to be selected before the lookups, since findUnitPosition takes only a
        // unit name and searches the current category. The selection stays changed after the call.
        db.selectCategory(categoryPosition(db, category));
        int f = db.findUnitPosition(from), t = db.findUnitPosition(to);
        EXPECT_GE(f, 0) << tb::res::toUtf8(from);
        EXPECT_GE(t, 0) << tb::res::toUtf8(to);
        return db.factor(db.currentCategoryPosition(), f, t);
    }

    std::string path;
};

// What one category of the table must look like. base is the index of the unit whose factor is 1,
// and baseName must be found at that index, so units that moved are noticed even when their count
// is still right.
struct CategoryRow {
    const char16_t* name;
    int units;
    int base;
    const char16_t* baseName;
};

// Read off the table source, resources/tables/units.txt: each "category NAME | COUNT |
// BASE INDEX | BASE NAME" line. Update it with the source.
const CategoryRow kCategories[] = {
    {u"Acceleration", 21, 0, u"centigal"},
    {u"Angle", 14, 13, u"second"},
    {u"Area", 122, 15, u"centiare"},
    {u"Astronomical", 6, 3, u"meters"},
    {u"Computer", 7, 0, u"Bit"},
    {u"Cooking", 70, 14, u"cubic decimeter"},
    {u"Density", 68, 9, u"gram/cubic decimeter"},
    {u"Energy", 87, 41, u"joule"},
    {u"Flow Rates (mass)", 36, 9, u"kilogram/hour"},
    {u"Flow Rates (Volume)", 168, 69, u"cubic meter/hour"},
    {u"Force", 38, 12, u"joule/meter"},
    {u"Frequency", 17, 0, u"1/second"},
    {u"Illuminance", 8, 0, u"Footcandle"},
    {u"Length and Distance", 308, 168, u"meter"},
    {u"Luminance", 8, 3, u"Candela/m²"},
    {u"Mole Based Flow", 20, 17, u"mole/hour"},
    {u"Power", 71, 38, u"joule/second"},
    {u"Pressure", 98, 39, u"kilogram-force/square meter"},
    {u"Speed and Velocity", 70, 0, u"benz"},
    {u"Temperature", 5, 0, u"degree Celsius"},
    {u"Time", 14, 10, u"second"},
    {u"Torque", 18, 0, u"centimeter gram-force"},
    {u"Viscosity Dinamic", 23, 7, u"kilogram/meter second"},
    {u"Viscosity Dynamic (Oil and Water)", 16, 0, u"Centipoise"},
    {u"Viscosity Kinematic", 28, 19, u"m²/hour"},
    {u"Volume", 80, 19, u"cubic decimeter"},
    {u"Weight and Mass", 192, 77, u"kilogram"},
};

TEST_F(UnitDatabaseTest, BuiltInTableHasTheCategoriesCountsAndBaseUnits)
{
    UnitDatabase db = fresh();
    // Stops the test on a mismatch, because the loop uses the same index for both lists and would
    // run past the end of kCategories if the table had more categories.
    ASSERT_EQ(db.categoryCount(), std::size(kCategories));
    std::size_t units = 0;
    for (std::size_t i = 0; i < db.categoryCount(); ++i) {
        const tb::UnitCategory& c = db.categories()[i];
        const CategoryRow& row = kCategories[i];
        SCOPED_TRACE(tb::res::toUtf8(row.name));
        EXPECT_EQ(c.name, row.name);
        EXPECT_EQ(c.unitCount(), row.units);
        EXPECT_EQ(c.baseUnit, row.base);
        EXPECT_EQ(c.units[row.base].name, row.baseName);
        EXPECT_EQ(c.factorOf(row.base), 1.0);
        std::vector<std::u16string> names;
        for (const auto& u : c.units)
            names.push_back(u.name);
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
        // adjacent_find compares neighbours only; it proves that no name occurs twice because the
        // names were just found to be sorted.
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "duplicate name";
        for (double f : c.factors)
            EXPECT_GT(f, 0);
        units += c.units.size();
    }
    EXPECT_EQ(units, 1613u);
    EXPECT_EQ(db.stateSize(), UnitDatabase::kStateFileSize);
    // The headers end where the first unit block begins.
    auto raw = tb::res::raw(UnitDatabase::kResourceId);
    ASSERT_GT(raw.size(), 805u);
    EXPECT_EQ(raw[28] | (raw[29] << 8), 804); // offset of "Acceleration"
}

TEST_F(UnitDatabaseTest, TimeComputerAndTemperatureAreAsListed)
{
    UnitDatabase db = fresh();
    struct Row {
        int category;
        std::vector<std::pair<std::u16string, double>> units;
    };
    // Factors count in the base unit, here seconds and bits. A year is 365 x 86400 = 31536000 and
    // a month a twelfth of that, 2628000; a kilobyte is 1024 x 8 = 8192. The numbers on the left
    // are table indices, so a category inserted before them shifts both.
    const Row rows[] = {
        {20,
         {{u"century", 3153600000}, {u"day", 86400}, {u"decade", 315360000}, {u"fortnight", 1209600},
          {u"hour", 3600}, {u"millennium", 31536000000}, {u"millisecond", 0.001}, {u"minute", 60},
          {u"month", 2628000}, {u"quarter", 7884000}, {u"second", 1}, {u"shake", 1e-8}, {u"week", 604800},
          {u"year", 31536000}}},
        {4,
         {{u"Bit", 1}, {u"Byte", 8}, {u"Gigabyte (GB)", 8589934592}, {u"Kilobyte (KB)", 8192},
          {u"Megabyte (MB)", 8388608}, {u"Petabyte", 9007199254740992}, {u"Terabyte", 8796093022208}}},
    };
    for (const Row& row : rows) {
        const tb::UnitCategory& c = db.categories()[row.category];
        ASSERT_EQ(c.units.size(), row.units.size());
        for (std::size_t i = 0; i < row.units.size(); ++i) {
            EXPECT_EQ(c.units[i].name, row.units[i].first);
            EXPECT_EQ(c.factorOf(i), row.units[i].second) << tb::res::toUtf8(row.units[i].first);
        }
    }
    // Only names and their order are checked: these scales have different zero points, so a single
    // factor cannot convert between them.
    const char16_t* temperature[] = {u"degree Celsius", u"degree Fahrenheit", u"degree Rankine", u"degree Reaumur",
                                     u"kelvin"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(db.categories()[19].units[i].name, temperature[i]);
}

TEST_F(UnitDatabaseTest, FactorsAreExactFromTheirDefinitions)
{
    UnitDatabase db = fresh();
    struct Case {
        const char16_t *category, *from, *to;
        double factor;
    };
    // Exact decimal results must come out as the nearest double, bit for bit.
    const Case exact[] = {
        {u"Length and Distance", u"foot", u"meter", 0.3048},
        {u"Length and Distance", u"mile", u"foot", 5280},
        {u"Length and Distance", u"nautical mile", u"meter", 1852},
        {u"Length and Distance", u"inch", u"millimeter", 25.4},
        {u"Weight and Mass", u"pound", u"kilogram", 0.45359237},
        {u"Weight and Mass", u"ounce", u"gram", 28.349523125},
        {u"Volume", u"gallon (US)", u"liter", 3.785411784},
        {u"Volume", u"gallon (UK)", u"liter", 4.54609},
        {u"Area", u"acre", u"square meter", 4046.8564224},
        {u"Flow Rates (Volume)", u"gallon (US)/minute", u"cubic meter/hour", 0.22712470704},
        {u"Speed and Velocity", u"mile/hour", u"meter/second", 0.44704},
        {u"Acceleration", u"centigal", u"centimeter/second²", 0.01},
        {u"Computer", u"Kilobyte (KB)", u"Byte", 1024},
        {u"Energy", u"kilowatt hour", u"joule", 3.6e6},
        {u"Energy", u"Btu", u"joule", 1055.05585262},
        {u"Pressure", u"pascal", u"kilogram-force/square meter", 1 / 9.80665},
        {u"Force", u"pound-force", u"newton", 4.4482216152605},
        {u"Time", u"week", u"day", 7},
    };
    // The factor is that of the from unit divided by that of the to unit. With the base unit as
    // target the divisor is 1 and nothing is rounded again: foot to meter is 0.3048 / 1.
    for (const Case& c : exact)
        EXPECT_EQ(convert(db, c.category, c.from, c.to), c.factor)
            << tb::res::toUtf8(c.from) << " -> " << tb::res::toUtf8(c.to);
    // Between two units that are not decimals of the base unit, the quotient
    // of their factors rounds once more.
    EXPECT_DOUBLE_EQ(convert(db, u"Pressure", u"atmosphere (standard)", u"pascal"), 101325);
    // EXPECT_DOUBLE_EQ accepts a difference of up to four units in the last place, which covers
    // that extra rounding.
    EXPECT_DOUBLE_EQ(convert(db, u"Angle", u"radian", u"degree"), 180 / 3.141592653589793);
    EXPECT_DOUBLE_EQ(convert(db, u"Power", u"horsepower (mechanical)", u"watt"), 745.69987158227022);
}

TEST_F(UnitDatabaseTest, FreshStartSelectsAccelerationAndWritesTheDefaults)
{
    UnitDatabase db = fresh();
    EXPECT_EQ(db.currentCategory(), 0);
    EXPECT_EQ(db.fromAndTo(), std::make_pair(0, 1));
    EXPECT_EQ(db.unitListTexts()[0], u"centigal");
    EXPECT_EQ(db.unitListTexts()[1], u"centimeter/second²");
    // A centigal is a hundredth of a centimeter/second², so the factor is 0.01 and a hundred times
    // it compares equal to 1.
    EXPECT_EQ(db.factor(0, 0, 1) * 100, 1.0);
    EXPECT_FALSE(db.isTemperatureCategory());

    auto bytes = tb::test::fileBytes(path);
    ASSERT_TRUE(bytes);
    // One byte for the category, then for each category two bytes for from, two for to and one
    // flag byte per unit: 1 + 27 x 4 + 1613 = 1722. Adding a unit or a category to the table
    // changes this size.
    ASSERT_EQ(bytes->size(), 1722u);
    EXPECT_EQ((*bytes)[0], 0);
    EXPECT_EQ((*bytes)[1] | ((*bytes)[2] << 8), 0); // from
    EXPECT_EQ((*bytes)[3] | ((*bytes)[4] << 8), 1); // to
    // The 21 flags of Acceleration follow its from and to, in bytes 5 to 25; a 1 means visible.
    EXPECT_TRUE(std::all_of(bytes->begin() + 5, bytes->begin() + 5 + 21, [](auto b) { return b == 1; }));
}

TEST_F(UnitDatabaseTest, StateRoundTripsThroughTheFile)
{
    {
        // The inner block destroys the first database before the second is built, so the two share
        // nothing but the file.
        UnitDatabase db = fresh();
        db.selectCategory(categoryPosition(db, u"Weight and Mass"));
        db.setFrom(db.findUnitPosition(u"pound"));
        db.setTo(db.findUnitPosition(u"kilogram"));
        std::vector<bool> flags(10, false); // hides the first ten units of Area
        db.setPending(2, flags);
        // The last change before the block ends, so the file read below has to hold the selection
        // as well as the flags.
        ASSERT_TRUE(db.applyPending());
    }
    UnitDatabase again = fresh();
    EXPECT_EQ(again.categories()[again.currentCategory()].name, u"Weight and Mass");
    EXPECT_EQ(again.factor(again.currentCategoryPosition(), again.fromAndTo().first, again.fromAndTo().second),
              0.45359237);
    // Ten flags were given for 122 units; the others kept theirs, which leaves 112 visible.
    EXPECT_EQ(again.categories()[2].visibleCount(), 112);
    auto bytes = tb::test::fileBytes(path);
    ASSERT_TRUE(bytes);
    // The file equals what the second database would write, so loading it neither lost nor altered
    // a value.
    EXPECT_EQ(*bytes, again.stateBytes());
}

TEST_F(UnitDatabaseTest, HiddenSelectionMovesDownTheTableOrToTheLastVisible)
{
    UnitDatabase db = fresh();
    // Time: hide "minute" (7) while it is the from unit; then hide everything after "hour" (4).
    db.selectCategory(categoryPosition(db, u"Time"));
    db.setFrom(7);
    db.setTo(13);
    std::vector<bool> flags(14, true);
    flags[7] = false;
    db.setPending(20, flags);
    db.applyPending();
    // The reference is read again after the second applyPending, so the test relies on the
    // categories staying where they are in memory.
    const tb::UnitCategory& time = db.categories()[20];
    EXPECT_EQ(time.fromUnit, 8); // month
    EXPECT_EQ(time.toUnit, 13);

    for (int i = 5; i < 14; ++i)
        flags[i] = false;
    db.setPending(20, flags);
    // From is now at 8 and to at 13, both hidden, and no visible unit follows either. The search
    // therefore turns back to the last visible one, 4, and both ends meet there.
    db.applyPending();
    EXPECT_EQ(time.fromUnit, 4); // hour, the last visible
    EXPECT_EQ(time.toUnit, 4);
    // Positions and table indices agree here because units 0 to 4 are all visible.
    EXPECT_EQ(db.fromAndTo(), std::make_pair(4, 4));
    EXPECT_EQ(db.factor(db.currentCategoryPosition(), 4, 4), 1.0);
}

TEST_F(UnitDatabaseTest, HidingAWholeCategoryMovesToTheNextVisibleOneAndStoresItsId)
{
    UnitDatabase db = fresh();
    db.selectCategory(categoryPosition(db, u"Cooking"));
    // Pending flags are kept per category, so both changes wait for the one applyPending. With 5
    // and 6 hidden together, the selection has to skip two categories in one move.
    db.setPending(5, std::vector<bool>(70, false));
    db.setPending(6, std::vector<bool>(68, false));
    db.applyPending();
    EXPECT_EQ(db.currentCategory(), 7); // Energy
    EXPECT_EQ(db.findCategoryPosition(u"Cooking"), -1);
    EXPECT_EQ(db.categoryListTexts().size(), 25u);
    // The file stores the table index. Energy's position in the visible list is only 5 now, and a
    // stored position would point elsewhere as soon as a category was shown or hidden.
    EXPECT_EQ((*tb::test::fileBytes(path))[0], 7);

    // The last category hidden while selected: the last visible one before it.
    db.selectCategory(categoryPosition(db, u"Weight and Mass"));
    db.setPending(26, std::vector<bool>(192, false));
    db.applyPending();
    // Nothing follows category 26, so the selection goes back to 25, Volume.
    EXPECT_EQ(db.currentCategory(), 25);
}

TEST_F(UnitDatabaseTest, NothingVisibleShowsTheEmptyTextAndConvertsToZero)
{
    UnitDatabase db = fresh();
    for (std::size_t i = 0; i < db.categoryCount(); ++i)
        db.setPending(static_cast<int>(i), std::vector<bool>(db.categories()[i].units.size(), false));
    db.applyPending();
    EXPECT_EQ(db.visibleCategoryCount(), 0);
    EXPECT_EQ(db.currentCategory(), -1);
    EXPECT_EQ(db.currentCategoryPosition(), -1);
    // An empty list still yields one row, this placeholder. The number of rows therefore cannot
    // tell that nothing is visible; visibleCategoryCount can.
    const std::vector<std::u16string> empty{u"{空的}"};
    EXPECT_EQ(db.categoryListTexts(), empty);
    EXPECT_EQ(db.unitListTexts(), empty);
    // With no current category the lookups answer zero for any position asked here, so a caller
    // needs no check of its own.
    EXPECT_EQ(db.factor(0, 0, 0), 0.0);
    EXPECT_EQ(db.unitIndexAt(3), 0);
    EXPECT_EQ(db.fromAndTo(), std::make_pair(0, 0));
    EXPECT_FALSE(db.isTemperatureCategory());
    // Selecting has no effect while nothing is visible: the current category stays -1.
    db.selectCategory(0);
    db.setFrom(1);
    EXPECT_EQ(db.currentCategory(), -1);
    // Stored as 0xFF, which reads back as a damaged id: category 0, all hidden.
    UnitDatabase again = fresh();
    EXPECT_EQ(again.visibleCategoryCount(), 0);
}

TEST_F(UnitDatabaseTest, TemperatureIsRecognisedByItsTableName)
{
    UnitDatabase db = fresh();
    db.selectCategory(categoryPosition(db, u"Temperature"));
    EXPECT_TRUE(db.isTemperatureCategory());
    db.setFrom(db.findUnitPosition(u"degree Fahrenheit"));
    db.setTo(db.findUnitPosition(u"kelvin"));
    // unitIndexAt turns a position in the visible list into a table index. The two are equal here
    // only because no unit is hidden.
    EXPECT_EQ(db.unitIndexAt(db.fromAndTo().first), 1);
    EXPECT_EQ(db.unitIndexAt(db.fromAndTo().second), 4);
    EXPECT_EQ(db.unitIndexAt(99), 4); // clamped
    db.selectCategory(categoryPosition(db, u"Time"));
    EXPECT_FALSE(db.isTemperatureCategory());
}

TEST_F(UnitDatabaseTest, BadStateFilesGiveDefaultsForWhatCannotBeRead)
{
    // Building this database writes the default file, and its state bytes are the model that the
    // cases below are cut from and compared with.
    UnitDatabase reference = fresh();
    std::vector<std::uint8_t> good = reference.stateBytes();

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // True when the file is too short to use and must be replaced by the defaults; false when
        // its length suffices, so that it is read value by value and left on disk.
        bool rewritten;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, true});
    cases.push_back({"one byte short", std::vector<std::uint8_t>(good.begin(), good.end() - 1), true});
    auto damaged = good;
    damaged[0] = 200;              // no such category
    damaged[1] = 0xFF;             // Acceleration from 65535
    damaged[2] = 0xFF;
    damaged[3] = 21;               // Acceleration to 21 (one past the end)
    damaged[5] = 2;                // a flag other than 1 hides the unit
    cases.push_back({"indices outside the table", damaged, false});
    auto longer = good;
    // 278 bytes more than the 1722 needed; the surplus must be ignored.
    longer.resize(2000, 7);
    cases.push_back({"longer", longer, false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites what the previous one left, so the cases do not depend on their
        // order.
        ASSERT_TRUE(tb::writeFileAtomically(path, c.bytes));
        UnitDatabase db = fresh();
        EXPECT_EQ(db.currentCategory(), 0);
        auto after = tb::test::fileBytes(path);
        ASSERT_TRUE(after);
        if (c.rewritten) {
            EXPECT_EQ(*after, good);
            EXPECT_EQ(db.fromAndTo(), std::make_pair(0, 1));
        } else {
            EXPECT_EQ(after->size(), c.bytes.size()); // taken, not rewritten
        }
    }
    // The damaged case: from falls back to 0 (now hidden, so the next visible),
    // to falls back to 1.
    ASSERT_TRUE(tb::writeFileAtomically(path, damaged));
    UnitDatabase db = fresh();
    EXPECT_FALSE(db.categories()[0].units[0].visible);
    EXPECT_EQ(db.categories()[0].fromUnit, 1);
    EXPECT_EQ(db.categories()[0].toUnit, 1);
}

TEST_F(UnitDatabaseTest, MissingOrCutTableLeavesAnEmptyOrPartialDatabase)
{
    ASSERT_TRUE(tb::writeFileAtomically(path, std::vector<std::uint8_t>{1, 2, 3}));
    UnitDatabase db(path);
    // Passing an empty span stands for a table that could not be found. The three-byte file is too
    // short and would be replaced by defaults if a table were there; without one it must not be
    // touched.
    db.create(std::span<const std::uint8_t>{});
    EXPECT_EQ(db.categoryCount(), 0u);
    EXPECT_EQ(db.categoryListTexts(), std::vector<std::u16string>{u"{空的}"});
    EXPECT_EQ(db.factor(0, 0, 1), 0.0);
    EXPECT_EQ(tb::test::fileBytes(path)->size(), 3u); // the user's file is left alone

    auto raw = tb::res::raw(UnitDatabase::kResourceId);
    std::size_t categoriesSeen = 0;
    // The cuts fall inside the headers, exactly at their end (804, where the first unit block
    // begins), inside the unit blocks and one byte before the end of the table.
    for (std::size_t cutAt : {std::size_t(1), std::size_t(100), std::size_t(804), std::size_t(5000), raw.size() - 1}) {
        UnitDatabase partial;
        partial.create(raw.first(cutAt));
        EXPECT_LT(partial.categoryCount(), 27u) << cutAt;
        for (const auto& c : partial.categories())
            EXPECT_EQ(c.factors.size(), c.units.size());
        // Added up over all cuts, because a cut in the headers may leave no category. Without the
        // check after the loop, the comparison of factors and units could pass without ever
        // running.
        categoriesSeen += partial.categoryCount();
    }
    EXPECT_GT(categoriesSeen, 0u) << "no cut kept a whole category";
}

// Category offsets that point at or past the end of a damaged table give no
// category from there on, and nothing is read outside the table.
TEST_F(UnitDatabaseTest, OffsetsPastTheTableEndReadNothing)
{
    // Six bytes here, two for the offset, low byte first, and two zeros make a table of ten bytes.
    // The smallest offset tried is 12, which already lies beyond it.
    std::vector<std::uint8_t> table{1, 2, 'A', 0, 3, 0};
    for (std::uint16_t offset : {std::uint16_t(12), std::uint16_t(13), std::uint16_t(500), std::uint16_t(0xFFFF)}) {
        auto t = table;
        t.push_back(std::uint8_t(offset & 0xFF));
        t.push_back(std::uint8_t(offset >> 8));
        t.insert(t.end(), {0, 0});
        UnitDatabase db;
        db.create(t);
        EXPECT_EQ(db.categoryCount(), 0u) << offset;
    }
}

// A damaged table whose only category has no units shows no category; its
// state still writes an index that reads back as written.
TEST_F(UnitDatabaseTest, AStateWithNoShownCategoryReadsBackAsWritten)
{
    // The offset, 10, equals the length of the table. That is accepted here because there are no
    // units to read, so the category exists but has nothing to show.
    const std::vector<std::uint8_t> table{1, 2, 'A', 0, 0, 0, 10, 0, 0, 0};
    UnitDatabase db;
    db.create(table);
    ASSERT_EQ(db.categoryCount(), 1u);
    EXPECT_EQ(db.currentCategory(), -1);
    // This database was given no path, so its state is passed on as bytes instead of through a
    // file.
    const auto state = db.stateBytes();
    EXPECT_EQ(state[0], 0);
    ASSERT_TRUE(db.applyStateBytes(state));
    EXPECT_EQ(db.stateBytes(), state);
}

TEST_F(UnitDatabaseTest, PendingFlagsStayUntilAppliedOrDiscarded)
{
    UnitDatabase db = fresh();
    std::vector<bool> flags(14, true);
    flags[0] = false;
    db.setPending(1, flags);
    db.setPending(20, {false, false}); // short: the rest keep their flags
    EXPECT_TRUE(db.hasPending());
    // copyUnits answers with the pending flags laid over the table, while categories() keeps
    // showing the applied ones until applyPending runs.
    EXPECT_FALSE(db.copyUnits(1)[0].visible);
    EXPECT_TRUE(db.categories()[1].units[0].visible);
    EXPECT_EQ(db.copyUnits(20).size(), 14u);
    EXPECT_TRUE(db.copyUnits(20)[2].visible);

    db.discardPending();
    EXPECT_FALSE(db.hasPending());
    EXPECT_TRUE(db.copyUnits(1)[0].visible);
    // Returns false because nothing is pending after the discard.
    EXPECT_FALSE(db.applyPending());

    db.setPending(1, flags);
    EXPECT_TRUE(db.applyPending());
    EXPECT_FALSE(db.hasPending());
    // A new database sees the hidden unit, so applyPending also wrote the file.
    UnitDatabase again = fresh();
    EXPECT_FALSE(again.categories()[1].units[0].visible);
}

TEST_F(UnitDatabaseTest, ListingLinesGiveShortestFactors)
{
    UnitDatabase db = fresh();
    auto lines = db.unitLines(13);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "foot\t0.3048"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "meter\t1"), lines.end());
    EXPECT_EQ(db.unitLines(20)[6], "millisecond\t0.001");
    EXPECT_EQ(db.categoryLines().size(), 27u);
    EXPECT_EQ(db.categoryLines()[14], "Luminance");
    // Valid indices end at 26; one past them gives an empty list.
    EXPECT_TRUE(db.unitLines(27).empty());
}

} // namespace
