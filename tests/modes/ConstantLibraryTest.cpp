/*
 * Checks a library of named constants, some of them ticked as favourites, from which the user
 * picks one. Records hold a name, the value as text, the value as a double and the favourite flag;
 * the selection counts favourites only, so it is not a record index once a tick is missing. The
 * tests save the library to bytes and load it again, which also brings old built-in values up to
 * date. Edits between beginEdit and cancelEdit are undone, and entry checks return message numbers
 * for the caller to show.
 */
#include "modes/ConstantLibrary.h"

#include "engine/ByteStream.h"
#include "engine/NumberSettings.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>

namespace {

using tb::ConstantLibrary;

ConstantLibrary builtIn()
{
    ConstantLibrary lib;
    lib.loadBuiltIn();
    return lib;
}

// The library as its saved bytes. Tests compare these to cover names, texts, values and ticks in
// one step.
std::vector<std::uint8_t> saved(const ConstantLibrary& lib)
{
    std::vector<std::uint8_t> bytes;
    tb::ByteWriter out(bytes);
    lib.saveState(out);
    return bytes;
}

TEST(ConstantLibrary, BuiltInTableOffersEveryConstantAsFavourite)
{
    ConstantLibrary lib = builtIn();
    ASSERT_EQ(lib.count(), 14u);
    EXPECT_EQ(lib.favouriteCount(), 14);
    EXPECT_EQ(lib.records()[0].name, u"Avogadro number [1/mol], 'NA'");
    EXPECT_EQ(lib.records()[13].name, u"Speed of light in vacua  [m/s], 'C'");
    for (const auto& r : lib.records()) {
        std::string text = tb::res::toUtf8(r.valueText);
        double v = 0;
        // from_chars ignores the locale, so the decimal point is read the same on each machine.
        // The comparison is exact: the stored double must be what its own text parses to.
        std::from_chars(text.data(), text.data() + text.size(), v);
        EXPECT_EQ(r.value, v) << text;
    }
    lib.selectFavourite(12);
    EXPECT_EQ(lib.records()[12].name, u"Pi");
    EXPECT_EQ(lib.selectedValue(), 3.141592653589793);
    // A position past the end is limited to the last favourite, here 13 of 0 to 13.
    lib.selectFavourite(99);
    EXPECT_EQ(lib.selectedFavourite(), 13);
    // A list line is the name, a tab and the value text.
    EXPECT_EQ(lib.listLines()[13], "Speed of light in vacua  [m/s], 'C'\t299792458");
}

TEST(ConstantLibrary, RecordsAre176BytesAtTheirOffsets)
{
    ConstantLibrary lib;
    // An empty table gives an empty library, so the single record added below is the only one in
    // the block.
    lib.loadBuiltIn(std::span<const std::uint8_t>{});
    EXPECT_EQ(lib.count(), 0u);
    // The name is longer than its space. The name takes 100 bytes, or 50 UTF-16 units, of which
    // the last must stay free for the terminator.
    lib.add(std::u16string(60, u'n'), u"1.5e3", 1500, true);
    auto bytes = saved(lib);
    ASSERT_EQ(bytes.size(), 2u + 176u);
    EXPECT_EQ(bytes[0], 0xFA);
    EXPECT_EQ(bytes[1], 1);
    const std::uint8_t* r = bytes.data() + 2;
    EXPECT_EQ(r[2 * 48], 'n');
    // Joining the two bytes of a character with OR gives 0 only if both are 0, so this one check
    // covers the whole terminator.
    EXPECT_EQ(r[2 * 49] | r[2 * 49 + 1], 0); // cut to 49 characters, terminated
    EXPECT_EQ(r[100], '1');
    // The value text starts at byte 100 and "1.5e3" has five characters, so its terminator stands
    // at byte 110.
    EXPECT_EQ(r[100 + 2 * 5] | r[100 + 2 * 5 + 1], 0);
    double v;
    // Copied with memcpy because the bytes at this place need not be aligned for a double.
    std::memcpy(&v, r + 160, 8);
    EXPECT_EQ(v, 1500);
    EXPECT_EQ(r[168], 1);
    // The bytes after the flag fill the record up to 176 and must be zero, so that equal libraries
    // save to equal bytes.
    for (int i = 169; i < 176; ++i)
        EXPECT_EQ(r[i], 0) << i;
}

TEST(ConstantLibrary, LoadStateTakesTheBlockOrTheBuiltInTable)
{
    ConstantLibrary lib = builtIn();
    lib.setFavourite(3, false);
    lib.add(u"Answer", u"42", 42, false);
    auto bytes = saved(lib);
    bytes.push_back(0x77); // the next block

    ConstantLibrary back;
    tb::ByteReader in(bytes);
    back.loadState(in);
    // Loading stops right after its own block and leaves the extra byte for the next reader.
    EXPECT_EQ(in.position(), bytes.size() - 1);
    ASSERT_EQ(back.count(), 15u);
    EXPECT_EQ(back.records()[14].name, u"Answer");
    EXPECT_FALSE(back.records()[3].favourite);
    EXPECT_EQ(back.favouriteCount(), 13);
    // The selection is not restored from the block; it starts again at the first favourite.
    EXPECT_EQ(back.selectedFavourite(), 0);
    EXPECT_EQ(saved(back), std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1));

    // A foreign tag: the built-in table, position unchanged.
    std::vector<std::uint8_t> foreign{0xFB, 1, 2};
    tb::ByteReader other(foreign);
    // The library still holds the 15 records from before. The fallback replaces them and does not
    // add to them.
    back.loadState(other);
    EXPECT_EQ(other.position(), 0u);
    EXPECT_EQ(back.count(), 14u);

    // A block cut short keeps the whole records.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 2 + 176 * 2 + 100);
    // The count byte still says 15, but only two whole records and 100 bytes of a third follow.
    // The part record is dropped.
    tb::ByteReader short_(cut);
    back.loadState(short_);
    EXPECT_EQ(back.count(), 2u);
}

TEST(ConstantLibrary, StoredOldBuiltInValuesTakeTheCurrentOnes)
{
    // A library saved with the table from before the 2019 SI: untouched
    // entries take the current values, edited and added ones stay as they are.
    ConstantLibrary old;
    // Starts without built-in records, so that the old table can be entered by hand in a known
    // order.
    old.loadBuiltIn(std::span<const std::uint8_t>{});
    old.add(u"Avogadro number [1/mol], 'NA'", u"6.022045e23", 6.022045e23, false);  // as shipped, unticked
    old.add(u"Boltzmann's constant [J/K], 'K'", u"1.38e-23", 1.38e-23, true);       // value edited
    old.add(u"Plank's constant [J*S], 'h'", u"6.626176e-34", 6.6e-34, true);        // value edited, text kept
    old.add(u"Planck [J*s]", u"6.626176e-34", 6.626176e-34, true);                  // renamed
    old.add(u"Magnetic permeability [H/m], 'µ0'", u"0.012566370614", 0.012566370614, true);
    old.add(u"Dielectric constant [F/m], 'E0'", u"8.854187817e-12", 8.854187817e-12, true);
    old.add(u"Mass of electron [kg], 'me'", u"9.109534e-31", 9.109534e-31, true);
    old.add(u"Answer", u"42", 42, true);
    const auto bytes = saved(old);

    ConstantLibrary lib;
    tb::ByteReader in(bytes);
    lib.loadState(in);
    ASSERT_EQ(lib.count(), 8u);
    const auto& r = lib.records();
    // Checks text and value together, as an update that changed only one of them would leave the
    // entry showing a number it does not use.
    auto expect = [&](std::size_t i, std::u16string_view text, double value) {
        EXPECT_EQ(r[i].valueText, text) << i;
        EXPECT_EQ(r[i].value, value) << i;
    };
    expect(0, u"6.02214076e23", 6.02214076e23);
    // The update touches the text and the value but keeps the user's tick.
    EXPECT_FALSE(r[0].favourite);
    expect(1, u"1.38e-23", 1.38e-23);
    // Here the text is still the old built-in one and only the double differs. That is enough to
    // count as edited, so neither is replaced.
    expect(2, u"6.626176e-34", 6.6e-34);
    // The text and value match an old entry but the name does not, so this too belongs to the
    // user.
    expect(3, u"6.626176e-34", 6.626176e-34);
    expect(4, u"1.25663706212e-6", 1.25663706212e-6);
    expect(5, u"8.8541878128e-12", 8.8541878128e-12);
    expect(6, u"9.1093837015e-31", 9.1093837015e-31);
    expect(7, u"42", 42);
    EXPECT_EQ(r[3].name, u"Planck [J*s]");

    // The current table reads back unchanged.
    ConstantLibrary current = builtIn();
    // Loading must not alter a library that is already current, otherwise saving and loading would
    // change it each time.
    const auto now = saved(current);
    tb::ByteReader again(now);
    lib.loadState(again);
    EXPECT_EQ(saved(lib), now);
}

TEST(ConstantLibrary, BuiltInValuesAreCodata2018)
{
    const ConstantLibrary lib = builtIn();
    const double expected[14] = {6.02214076e23, 1.380649e-23, 8.8541878128e-12, 1.602176634e-19,
                                 8.31446261815324, 9.80665, 6.67430e-11, 22.41396954e-3,
                                 1.25663706212e-6, 1.66053906660e-27, 9.1093837015e-31,
                                 6.62607015e-34, 3.141592653589793, 299792458};
    ASSERT_EQ(lib.count(), 14u);
    // The comparison is exact, so the table must hold the double nearest to each literal and not a
    // rounded form of it.
    for (std::size_t i = 0; i < 14; ++i)
        EXPECT_EQ(lib.records()[i].value, expected[i]) << i;
    // The gas constant is the product of the exact Avogadro and Boltzmann values.
    EXPECT_DOUBLE_EQ(lib.records()[4].value, lib.records()[0].value * lib.records()[1].value);
}

TEST(ConstantLibrary, FavouritesAndSelection)
{
    ConstantLibrary lib = builtIn();
    lib.selectFavourite(12);
    // The selection stays at position 12, but without Pi that position now belongs to record 13,
    // whose value is expected below.
    lib.setFavourite(12, false); // Pi leaves the picker but stays in the library
    EXPECT_EQ(lib.favouriteCount(), 13);
    EXPECT_EQ(lib.count(), 14u);
    EXPECT_EQ(lib.selectedValue(), lib.records()[13].value);
    for (std::size_t i = 0; i < lib.count(); ++i)
        lib.setFavourite(i, false);
    EXPECT_EQ(lib.favouriteCount(), 0);
    // With no favourites left there is nothing to pick, and the result is an empty optional and
    // not 0.
    EXPECT_FALSE(lib.selectedValue().has_value());
    // Record 5 becomes the only favourite and so the selected one, without a new call to
    // selectFavourite.
    lib.toggleFavourite(5);
    EXPECT_EQ(lib.selectedValue(), 9.80665);
}

TEST(ConstantLibrary, CancelRestoresEveryChangeSinceBeginEdit)
{
    ConstantLibrary lib = builtIn();
    // Taken before beginEdit as the reference. The four kinds of edit below, add, replace, remove
    // and toggle, must be undone down to the same bytes.
    auto before = saved(lib);
    lib.beginEdit();
    lib.add(u"New", u"1", 1, true);
    lib.replace(0, u"Renamed", u"2", 2);
    lib.remove(4);
    lib.toggleFavourite(7);
    lib.cancelEdit();
    EXPECT_EQ(saved(lib), before);
    EXPECT_EQ(lib.favouriteCount(), 14);
    EXPECT_FALSE(lib.editing());

    // A second edit after a cancelled one must work normally, and commitEdit keeps its removal: 14
    // records become 13.
    lib.beginEdit();
    lib.remove(0);
    lib.commitEdit();
    EXPECT_EQ(lib.count(), 13u);
}

TEST(ConstantLibrary, RemoveKeepsAtLeastOneAndAddStopsAt255)
{
    ConstantLibrary lib = builtIn();
    lib.selectFavourite(13);
    // The message number depends on whether a record may go: 40038 while there are several, 40037
    // once only one is left.
    EXPECT_EQ(lib.removeMessage(), 40038);
    lib.remove(13);
    // The last favourite was selected and removed, so the selection steps back from 13 to 12.
    EXPECT_EQ(lib.selectedFavourite(), 12);
    while (lib.count() > 1)
        ASSERT_TRUE(lib.remove(0));
    EXPECT_EQ(lib.removeMessage(), 40037);
    EXPECT_FALSE(lib.remove(0));
    EXPECT_FALSE(lib.remove(7));

    while (lib.canAdd())
        lib.add(u"x", u"1", 1, false);
    EXPECT_EQ(lib.count(), 255u);
    EXPECT_FALSE(lib.add(u"y", u"2", 2, false));
    // The count is stored in one byte and 255 is the largest number it holds, hence the limit.
    EXPECT_EQ(saved(lib)[1], 255);
}

TEST(ConstantLibrary, EntryChecksReturnTheMessageToShow)
{
    tb::NumberSettings s;
    // The field says where the bad entry is: 0 for the name, 1 for the value text, and -1 when the
    // entry is accepted and the message is 0.
    struct Case {
        const char16_t *name, *text, *originalText;
        int message, field;
    };
    const Case cases[] = {
        {u"", u"1", u"1", 40039, 0},
        {u"c", u"", u"1", 40040, 1},
        {u"c", u"1e", u"1", 40152, 1},
        {u"c", u"1..2", u"", 40152, 1},
        {u"c", u"6.02e23", u"6.022045e23", 0, -1},
    };
    for (const Case& c : cases) {
        // The arguments are the new name and text, then the original name, text and value. The
        // original value 7 deliberately does not fit its text, so the result tells whether the
        // text was parsed.
        auto r = ConstantLibrary::checkEntry(c.name, c.text, u"c", c.originalText, 7, s);
        EXPECT_EQ(r.message, c.message) << tb::res::toUtf8(c.text);
        EXPECT_EQ(r.field, c.field);
    }
    auto changed = ConstantLibrary::checkEntry(u"c", u"6.02e23", u"c", u"6.022045e23", 7, s);
    EXPECT_DOUBLE_EQ(changed.value, 6.02e23);
    EXPECT_TRUE(changed.changed);
    // An unchanged text is not parsed again: the stored value stays.
    auto same = ConstantLibrary::checkEntry(u"renamed", u"6.022045e23", u"c", u"6.022045e23", 7, s);
    EXPECT_EQ(same.message, 0);
    EXPECT_EQ(same.value, 7);
    // A new name alone counts as a change, even though the value was carried over.
    EXPECT_TRUE(same.changed);
    EXPECT_FALSE(ConstantLibrary::checkEntry(u"c", u"1", u"c", u"1", 1, s).changed);
}

} // namespace
