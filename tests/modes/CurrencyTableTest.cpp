/*
 * Checks a table of currencies that sorts, hides, edits, converts and stores its records. The
 * tests get their tables from fresh(), which loads the file at path when it holds readable records
 * and otherwise gives the 56 built-in ones. Two kinds of number run through the calls: an index
 * into records(), used for sorting, hiding and editing, and a position among the visible records,
 * used for selecting; the two differ once an earlier record is hidden. save() and a later fresh()
 * on the same path carry the state from one table to another.
 */
#include "modes/CurrencyTable.h"

#include "engine/FileIo.h"
#include "engine/ByteStream.h"
#include "engine/NumberSettings.h"
#include "resources/Resources.h"
#include "tests/engine/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using tb::CurrencyTable;
using tb::Mode;
namespace fs = std::filesystem;

class CurrencyTableTest : public tb::test::ScratchFolderTest {
protected:
    CurrencyTableTest() : ScratchFolderTest("tb-currency") {}

    void SetUp() override
    {
        // The base class sets up first, since the path below is built from its dir.
        ScratchFolderTest::SetUp();
        path = (fs::path(dir) / CurrencyTable::kStateFileName).string();
        settings.mode = Mode::Currency;
        settings.recompute();
    }

    CurrencyTable fresh()
    {
        // create() reads path, so a test that wants stored data writes the file before calling
        // this.
        CurrencyTable t(path);
        t.create();
        return t;
    }
    std::vector<std::u16string> symbols(const CurrencyTable& t)
    {
        std::vector<std::u16string> out;
        for (const auto& r : t.records())
            out.push_back(r.symbol);
        return out;
    }
    // Gives an index into records(), hidden ones included, or -1 if the symbol is absent. Callers
    // that subscript with the result must name a symbol known to be in the table.
    int indexOf(const CurrencyTable& t, std::u16string_view symbol)
    {
        const auto& r = t.records();
        auto it = std::find_if(r.begin(), r.end(), [&](const auto& x) { return x.symbol == symbol; });
        return it == r.end() ? -1 : static_cast<int>(it - r.begin());
    }
    // These refer into the table's own records, so call them anew after a sort, an edit or a
    // removal.
    const tb::CurrencyRecord& from(const CurrencyTable& t) { return t.records()[t.fromIndex()]; }
    const tb::CurrencyRecord& to(const CurrencyTable& t) { return t.records()[t.toIndex()]; }

    std::string path;
    tb::NumberSettings settings;
};

TEST_F(CurrencyTableTest, BuiltInTableSortedBySymbolStartsFromArsToAud)
{
    CurrencyTable t = fresh();
    ASSERT_EQ(t.records().size(), 56u);
    auto s = symbols(t);
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
    EXPECT_EQ(t.visibleCount(), 56);
    EXPECT_EQ(from(t).symbol, u"ARS");
    EXPECT_EQ(to(t).symbol, u"AUD");
    // The rate is the target's divided by the source's: 1.29937 for AUD over 2.919 for ARS, about
    // 0.4451. EXPECT_EQ on doubles is exact, so the table has to do this same division.
    EXPECT_EQ(t.rate(), 1.29937 / 2.919);
    EXPECT_EQ(t.listTexts()[0], u"(ARS) Argentina Pesos");
    EXPECT_EQ(t.records()[indexOf(t, u"XDR")].name, u"IMF Special Drawing Rights");
    EXPECT_EQ(t.records()[indexOf(t, u"GBP")].rate, 0.5319941267848403);
    // The built-in order is the resource's: USD first, ZMK last.
    EXPECT_EQ(t.listLines().size(), 56u);
    CurrencyTable raw;
    ASSERT_TRUE(std::all_of(t.records().begin(), t.records().end(), [](const auto& r) { return r.visible; }));
}

TEST_F(CurrencyTableTest, SortByFollowsTheDirectionRule)
{
    CurrencyTable t = fresh();
    // sortBy() takes a record's index and returns where that record ended up, so a caller can keep
    // its selected row.
    int selected = indexOf(t, u"JPY");
    // Rate: the first tap puts the largest rate first, the second the smallest.
    selected = t.sortBy(CurrencyTable::ByRate, selected);
    EXPECT_EQ(t.records().front().symbol, u"ROL");
    EXPECT_EQ(t.records()[selected].symbol, u"JPY");
    // Direction 0 means the first order of a key, not ascending: for rates it puts the largest on
    // top, and 1 reverses it.
    EXPECT_EQ(t.sortDirection(), 0);
    selected = t.sortBy(CurrencyTable::ByRate, selected);
    EXPECT_EQ(t.records().front().symbol, u"XPT");
    EXPECT_EQ(t.records().back().symbol, u"ROL");
    EXPECT_EQ(t.records()[selected].symbol, u"JPY");
    EXPECT_EQ(t.sortDirection(), 1);
    // A new key starts ascending; names sort A to Z by character code.
    t.sortBy(CurrencyTable::ByName);
    EXPECT_EQ(t.sortKey(), CurrencyTable::ByName);
    EXPECT_EQ(t.sortDirection(), 0);
    EXPECT_EQ(t.records().front().name, u"Algeria Dinars");
    EXPECT_EQ(t.records().back().name, u"Zambia Kwacha");
    t.sortBy(CurrencyTable::ByName);
    EXPECT_EQ(t.records().front().name, u"Zambia Kwacha");
    t.sortBy(CurrencyTable::BySymbol);
    EXPECT_EQ(t.records().front().symbol, u"ARS");
    EXPECT_EQ(t.sortBy(7, 3), 3); // an unknown key changes nothing
}

TEST_F(CurrencyTableTest, SwapAndSelection)
{
    CurrencyTable t = fresh();
    double r = t.rate();
    t.swap();
    EXPECT_EQ(from(t).symbol, u"AUD");
    EXPECT_EQ(t.rate(), 2.919 / 1.29937);
    t.swap();
    // Exact equality holds because the rate comes from the two stored rates again, not from
    // inverting the swapped quotient.
    EXPECT_EQ(t.rate(), r);
    t.setFrom(t.findVisiblePosition(u"USD"));
    t.setTo(t.findVisiblePosition(u"EUR"));
    EXPECT_EQ(t.rate(), 0.7718848656534391);
    t.setTo(1000); // clamped to the last
    EXPECT_EQ(to(t).symbol, u"ZMK");
    EXPECT_EQ(t.fromId(), from(t).id);
}

TEST_F(CurrencyTableTest, FileRoundTripKeepsOrderVisibilityRatesSortAndSelection)
{
    {
        CurrencyTable t = fresh();
        t.sortBy(CurrencyTable::ByName);
        t.sortBy(CurrencyTable::ByName); // descending
        t.setVisible(indexOf(t, u"BGN"), false);
        t.setFrom(t.findVisiblePosition(u"CHF"));
        t.setTo(t.findVisiblePosition(u"SEK"));
        t.add(u"QQQ", u"Test Units", 2.5);
        t.save();
    }
    auto bytes = tb::test::fileBytes(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ((*bytes)[0], 'M');
    // After the tag byte comes the record count, low byte first: 56 built-in records and the added
    // one.
    EXPECT_EQ((*bytes)[1] | ((*bytes)[2] << 8), 57);

    CurrencyTable t = fresh();
    ASSERT_EQ(t.records().size(), 57u);
    EXPECT_EQ(t.sortKey(), CurrencyTable::ByName);
    EXPECT_EQ(t.sortDirection(), 1);
    EXPECT_EQ(t.records().front().name, u"Zambia Kwacha");
    EXPECT_FALSE(t.records()[indexOf(t, u"BGN")].visible);
    EXPECT_EQ(t.visibleCount(), 56);
    EXPECT_EQ(t.records()[indexOf(t, u"QQQ")].rate, 2.5);
    EXPECT_EQ(from(t).symbol, u"CHF");
    EXPECT_EQ(to(t).symbol, u"SEK");
    // Ids are not part of a stored record; they come from its place in the file, and the next free
    // one is then the count, 57.
    for (std::size_t i = 0; i < t.records().size(); ++i)
        EXPECT_EQ(t.records()[i].id, i); // renumbered in file order
    EXPECT_EQ(t.nextId(), 57);
    EXPECT_EQ(t.fileBytes(), *bytes);
}

TEST_F(CurrencyTableTest, DamagedFilesKeepWhatCanBeRead)
{
    CurrencyTable good = fresh();
    std::vector<std::uint8_t> image = good.fileBytes();

    // Not ours, empty or only a header: the built-in table.
    for (std::vector<std::uint8_t> bad : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'X', 1, 0},
                                          std::vector<std::uint8_t>(image.begin(), image.begin() + 15)}) {
        ASSERT_TRUE(tb::writeFileAtomically(path, bad));
        CurrencyTable t = fresh();
        EXPECT_EQ(t.records().size(), 56u);
        EXPECT_EQ(from(t).symbol, u"ARS");
    }
    // Cut inside the third record: two records survive.
    std::size_t third = 15;
    // The records start at byte 15. Each has a length byte and symbol, a length byte and name,
    // eight bytes of rate and a visibility byte. ARS with Argentina Pesos takes 1 + 3 + 1 + 15 + 9
    // = 29 bytes, so the second record starts at 44.
    for (int i = 0; i < 2; ++i)
        third += 1 + image[third] + 1 + image[third + 1 + image[third]] + 9;
    // Four bytes of the third record remain. The header still claims 56 records, so loading must
    // stop where the bytes run out.
    ASSERT_TRUE(tb::writeFileAtomically(path, std::span<const std::uint8_t>(image).first(third + 4)));
    CurrencyTable cut = fresh();
    EXPECT_EQ(cut.records().size(), 2u);
    EXPECT_EQ(cut.visibleCount(), 2);

    // Stored indices beyond the table or at a hidden record: placed as after editing.
    auto patched = image;
    patched[3] = 200; // from index 200
    patched[5] = 0;   // to index 0 (ARS), hidden below
    // The visibility byte is the last of the first record: 15 + 1 + 3 + 1 + 15 + 8 = 43.
    std::size_t flag = 15 + 1 + patched[15] + 1 + patched[15 + 1 + patched[15]] + 8;
    patched[flag] = 0;
    ASSERT_TRUE(tb::writeFileAtomically(path, patched));
    CurrencyTable placed = fresh();
    EXPECT_EQ(from(placed).symbol, u"ZMK");
    // Hidden ARS gives way to the record that takes over its list position 0.
    EXPECT_EQ(to(placed).symbol, u"AUD");
    EXPECT_EQ(placed.toPosition(), 0);
}

TEST_F(CurrencyTableTest, EditOperationsResortAndFollowTheRecord)
{
    CurrencyTable t = fresh();
    int i = t.add(u"AAA", u"Aardvark Shells", 3, u"3");
    // The table is sorted by symbol, so AAA goes to the front, yet its id is 56, the next after
    // the built-in 0 to 55.
    EXPECT_EQ(i, 0);
    EXPECT_EQ(t.records()[0].id, 56);
    EXPECT_EQ(t.records()[0].rateText, u"3");
    EXPECT_EQ(t.nextId(), 57);
    i = t.edit(i, u"ZZZZ", u"Zebra Stripes", 4);
    EXPECT_EQ(t.records()[i].symbol, u"ZZZ"); // cut to three characters
    EXPECT_EQ(i, 56);
    EXPECT_TRUE(t.remove(i));
    EXPECT_EQ(t.records().size(), 56u);
    // The message depends on how many records are left: this one while there are others, 40037 for
    // the last, which cannot be removed.
    EXPECT_EQ(t.removeMessage(), 40107);
    EXPECT_EQ(t.removeQuestion(indexOf(t, u"USD")), u"你真的希望删除 \"United States Dollars\"?");

    // ASSERT_TRUE ends the test at the first refusal; without it the loop would never finish.
    while (t.records().size() > 1)
        ASSERT_TRUE(t.remove(0));
    EXPECT_EQ(t.removeMessage(), 40037);
    EXPECT_FALSE(t.remove(0));
    EXPECT_EQ(t.records().size(), 1u);
}

TEST_F(CurrencyTableTest, CommitPlacesTheSelectionCancelRestores)
{
    CurrencyTable t = fresh();
    t.beginEdit();
    // Hiding the from currency: the one now at the same list position.
    t.setVisible(t.fromIndex(), false);
    // The selection is put right here: with ARS hidden, list position 0 belongs to AUD.
    t.commitEdit();
    EXPECT_EQ(from(t).symbol, u"AUD");
    EXPECT_EQ(t.fromPosition(), 0);

    t.setTo(t.visibleCount() - 1);
    t.beginEdit();
    t.remove(t.toIndex()); // the last one gone: the new last
    t.commitEdit();
    EXPECT_EQ(to(t).symbol, u"ZAR");

    t.beginEdit();
    t.sortBy(CurrencyTable::ByRate);
    t.setAllVisible(false);
    t.add(u"NEW", u"New Units", 1);
    t.cancelEdit();
    // Removing ZMK left 55 records and hiding ARS left 54 visible. Both were committed, so
    // cancelling undoes only what came after the last beginEdit().
    EXPECT_EQ(t.records().size(), 55u);
    EXPECT_EQ(t.sortKey(), CurrencyTable::BySymbol);
    EXPECT_EQ(t.visibleCount(), 54);
    EXPECT_EQ(from(t).symbol, u"AUD");

    t.beginEdit();
    t.setAllVisible(false);
    t.commitEdit();
    // With nothing visible there is no currency to select, so the rate is 0 and the list shows one
    // placeholder line.
    EXPECT_EQ(t.rate(), 0.0);
    EXPECT_EQ(t.fromPosition(), 0);
    EXPECT_EQ(t.listTexts(), std::vector<std::u16string>{u"{空的}"});
}

TEST_F(CurrencyTableTest, RateTextsAndEntryChecks)
{
    CurrencyTable t = fresh();
    t.formatRateTexts(settings);
    EXPECT_EQ(t.records()[indexOf(t, u"IDR")].rateText, u"9200.02"); // no digit grouping
    EXPECT_EQ(t.records()[indexOf(t, u"USD")].rateText, u"1");

    // This is a visible position, as setRateFromText() expects, while records() needs the index
    // from indexOf().
    int p = t.findVisiblePosition(u"JPY");
    EXPECT_TRUE(t.setRateFromText(p, u"110.5", settings));
    EXPECT_EQ(t.records()[indexOf(t, u"JPY")].rate, 110.5);
    EXPECT_EQ(t.records()[indexOf(t, u"JPY")].rateText, u"110.5");
    EXPECT_FALSE(t.setRateFromText(p, u"11x", settings));
    EXPECT_EQ(t.records()[indexOf(t, u"JPY")].rateText, u"110.5");
    EXPECT_FALSE(t.setRateFromText(-1, u"1", settings));

    // field names the faulty entry: 0 symbol, 1 name, 2 rate, -1 none. The checks run in that
    // order, so an entirely empty entry reports its symbol.
    struct Case {
        const char16_t *symbol, *name, *rate;
        int message, field;
    };
    const Case cases[] = {
        {u"", u"", u"", 40043, 0},   {u"ABC", u"", u"", 40044, 1},  {u"ABC", u"Name", u"", 40045, 2},
        {u"ABC", u"Name", u"1.2.3", 40046, 2}, {u"ABC", u"Name", u"1.25", 0, -1},
    };
    for (const Case& c : cases) {
        auto r = CurrencyTable::checkEntry(c.symbol, c.name, c.rate, settings);
        EXPECT_EQ(r.message, c.message) << tb::res::toUtf8(c.rate);
        EXPECT_EQ(r.field, c.field);
    }
    EXPECT_EQ(CurrencyTable::checkEntry(u"A", u"B", u"1.25", settings).rate, 1.25);
}

TEST(CurrencyRecord, ReaderNeverReadsPastTheBytes)
{
    std::vector<std::uint8_t> bytes;
    tb::ByteWriter out(bytes);
    tb::CurrencyRecord{0, u"USD", u"United States Dollars", 1, {}, true}.write(out);
    // Tries each proper prefix, from no bytes to one short of all; success here would mean that an
    // incomplete record was accepted.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        tb::ByteReader in(std::span<const std::uint8_t>(bytes).first(n));
        tb::CurrencyRecord r;
        EXPECT_FALSE(r.read(in)) << n;
    }
    tb::ByteReader in(bytes);
    tb::CurrencyRecord r;
    ASSERT_TRUE(r.read(in));
    EXPECT_EQ(r.name, u"United States Dollars");
    // read() must consume exactly what write() produced, or the next record in a file would start
    // at the wrong byte.
    EXPECT_TRUE(in.atEnd());
}

} // namespace
