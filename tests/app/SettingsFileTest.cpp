/*
 * Checks how settings become a byte image and come back, and how the mode list and the number
 * separators are worked out from them. A Settings object goes through buildImage to a fixed header
 * followed by the given state blocks, and readImage reverses this with the blocks in the same
 * order. Several tests change, cut or leave out bytes between the two steps, to show that bad
 * parts fall back to defaults while the rest is kept. The file tests do the same through save and
 * load in a scratch folder, where the load status tells a usable file from a damaged one.
 */
#include "app/core/ModeList.h"
#include "app/core/Separators.h"
#include "app/core/SettingsFile.h"
#include "resources/Resources.h"
#include "tests/engine/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace tb;

namespace {

// A block of one tagged byte, to see how blocks are found and skipped.
struct TaggedByte {
    std::uint8_t tag;
    std::uint8_t value = 0;
    // Differs from every value the tests store, so reading 7 back shows that the defaults were
    // taken.
    std::uint8_t defaultValue = 7;
    // Returns the writer and reader for this byte. Both hold a pointer to this object, so it must
    // outlive the block.
    StateBlock block()
    {
        return {[this](ByteWriter& w) { w.u8(tag); w.u8(value); },
                [this](ByteReader& r) {
                    std::uint8_t t;
                    // Reading goes through a copy, and r moves on only when the tag matches and
                    // both bytes are there. Otherwise r stays put, and the next block can still
                    // find its own tag at that place.
                    ByteReader b = r;
                    std::uint8_t v;
                    if (r.peek(t) && t == tag && b.u8(t) && b.u8(v)) {
                        value = v;
                        r.setPosition(b.position());
                    } else {
                        value = defaultValue;
                    }
                }};
    }
};

} // namespace

TEST(SettingsFile, ScramblingTwiceGivesTheSameBytes)
{
    std::vector<std::uint8_t> image(3000);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7);
    auto scrambled = image;
    SettingsFile::scramble(scrambled);
    // Without this check a scramble that did nothing would pass the round trip.
    EXPECT_NE(scrambled, image);
    SettingsFile::scramble(scrambled);
    EXPECT_EQ(scrambled, image);
}

TEST(SettingsFile, HeaderLayoutAndRoundTripOfEverySetting)
{
    Settings s;
    s.currentMode = Mode::Currency; s.startupMode = 7; s.displayMode = 2; s.startupDisplayMode = 4;
    s.logic = Logic::Rpn; s.showStack = false; s.grouping = false; s.engineeringRadix = 3;
    s.angleUnit = 2; s.wordSize = 1; s.precision = 5; s.selectedModel = 3; s.keyClick = false;
    s.regional = false; s.decimalSeparator = 1; s.groupSeparator = 2; s.colourScheme = 3;
    s.functionPage = false; s.statisticsPage = false; s.taxRate = 8.25; s.skinId = 4242;
    auto img = SettingsFile::buildImage(s, {});
    // No blocks were given, so the image is the header alone.
    ASSERT_EQ(img.size(), SettingsFile::kHeaderSize);
    EXPECT_EQ(img[0], 0xAF);
    EXPECT_EQ(img[1], 4);
    EXPECT_EQ(img[14], 2);
    EXPECT_EQ(img[32], 1);
    // The skin id takes two bytes, low byte first: 4242 is 0x1092, so byte 54 is 0x92 and byte 55
    // is 0x10.
    EXPECT_EQ(img[54] | img[55] << 8, 4242);

    Settings back;
    ASSERT_TRUE(SettingsFile::readImage(img, back, {}));
    // Building a second image compares the whole header at once. A setting that readImage failed
    // to take over would keep its default and show up as a different byte.
    EXPECT_EQ(SettingsFile::buildImage(back, {}), img);
}

TEST(SettingsFile, StartupChoicesOverrideTheSavedModeAndFormat)
{
    struct Case { int startupMode; Mode savedMode, expectMode; int startupFormat, savedFormat, expectFormat; };
    // In the first case both startup choices mean "as last used" (format 4 does so for the
    // display), and the saved Mortgage and 2 come back. In the second, startup mode 3 gives Units
    // in place of Mortgage, and format 1 wins over the saved 2.
    for (auto c : {Case{Settings::kLastUsedMode, Mode::Mortgage, Mode::Mortgage, 4, 2, 2},
                   Case{3, Mode::Mortgage, Mode::Units, 1, 2, 1}}) {
        Settings s;
        s.startupMode = c.startupMode; s.currentMode = c.savedMode;
        s.startupDisplayMode = c.startupFormat; s.displayMode = c.savedFormat;
        Settings back;
        ASSERT_TRUE(SettingsFile::readImage(SettingsFile::buildImage(s, {}), back, {}));
        EXPECT_EQ(back.currentMode, c.expectMode);
        EXPECT_EQ(back.displayMode, c.expectFormat);
    }
}

TEST(SettingsFile, OutOfRangeHeaderValuesKeepTheirDefaults)
{
    // Starts from a valid image and spoils four single bytes. readImage must still succeed, as a
    // bad value costs only its own setting.
    auto img = SettingsFile::buildImage(Settings{}, {});
    img[1] = 99;   // current mode
    img[14] = 9;   // logic
    img[28] = 200; // precision
    img[40] = 77;  // colour scheme
    Settings back;
    ASSERT_TRUE(SettingsFile::readImage(img, back, {}));
    EXPECT_EQ(back.currentMode, Mode::Simple);
    EXPECT_EQ(back.logic, Logic::Simple);
    EXPECT_EQ(back.precision, 12);
    EXPECT_EQ(back.colourScheme, 0);

    // Separators that cannot both stand: the same character, or one out of
    // range leaving its default equal to the other.
    const std::int32_t pairs[][2] = {{2, 2}, {1, 1}, {1, 9}};
    // For {1, 9} the 9 is out of range, so the group falls back to its default 1 and now equals
    // the decimal. Both then return to their defaults, 0 and 1, as for the plainly equal pairs.
    for (const auto& p : pairs) {
        Settings own;
        own.regional = false;
        own.decimalSeparator = p[0];
        own.groupSeparator = p[1];
        ASSERT_TRUE(SettingsFile::readImage(SettingsFile::buildImage(own, {}), back, {}));
        EXPECT_EQ(back.decimalSeparator, 0) << p[0] << " " << p[1];
        EXPECT_EQ(back.groupSeparator, 1) << p[0] << " " << p[1];
    }
    // The defaults swapped round. The two differ, so the pair must be kept as it is.
    Settings comma;
    comma.decimalSeparator = 1;
    comma.groupSeparator = 0;
    ASSERT_TRUE(SettingsFile::readImage(SettingsFile::buildImage(comma, {}), back, {}));
    EXPECT_EQ(back.decimalSeparator, 1);
    EXPECT_EQ(back.groupSeparator, 0);
}

TEST(SettingsFile, MissingBlockGivesDefaultsWithoutDisturbingTheNext)
{
    TaggedByte a{0xFF, 1}, b{0xDE, 2}, c{0x63, 3};
    auto img = SettingsFile::buildImage(Settings{}, {a.block(), c.block()}); // b absent
    // Cleared so that the values checked below can only come from the image or from the defaults.
    a.value = b.value = c.value = 0;
    Settings s;
    // After a is read, the reader of b meets the tag 0x63 where it wants 0xDE. It takes its
    // default 7 and leaves the position alone, so c still finds its byte.
    ASSERT_TRUE(SettingsFile::readImage(img, s, {a.block(), b.block(), c.block()}));
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(b.value, 7);
    EXPECT_EQ(c.value, 3);

    // Header only: every block takes its defaults.
    std::vector<std::uint8_t> header(img.begin(), img.begin() + SettingsFile::kHeaderSize);
    ASSERT_TRUE(SettingsFile::readImage(header, s, {a.block(), b.block(), c.block()}));
    EXPECT_EQ(a.value, 7);
    EXPECT_EQ(c.value, 7);
}

class SettingsFileScratch : public test::ScratchFolderTest {
protected:
    SettingsFileScratch() : ScratchFolderTest("tb-settings") {}
};

TEST_F(SettingsFileScratch, ForeignOrMissingFileGivesDefaultsAndIsRewritten)
{
    const std::string path = dir + "/set.dat";
    {
        // The inner scope closes the stream, so the text is on disk before load opens the file.
        std::ofstream f(path, std::ios::binary);
        f << "not a settings file";
    }
    TaggedByte a{0xFF, 9};
    Settings s;
    // Neither this 3 nor the 9 in the block is a default, so the checks below show that load
    // resets settings and blocks when the file is damaged.
    s.precision = 3;
    EXPECT_EQ(SettingsFile::load(path, s, {a.block()}), StateFileLoad::Damaged);
    EXPECT_EQ(s.precision, 12);
    EXPECT_EQ(a.value, 7);

    s.precision = 4;
    a.value = 5;
    // Writes over the foreign file; the load that follows must accept the result.
    SettingsFile::save(path, s, {a.block()});
    Settings back;
    // Cleared so that the 5 can only come from the file.
    a.value = 0;
    EXPECT_EQ(SettingsFile::load(path, back, {a.block()}), StateFileLoad::Read);
    EXPECT_EQ(back.precision, 4);
    EXPECT_EQ(a.value, 5);

    // An empty file is as good as none.
    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
    EXPECT_EQ(SettingsFile::load(path, back, {a.block()}), StateFileLoad::Damaged);
}

TEST(ModeList, BlockRoundTripAndDamagedOrder)
{
    ModeList m;
    EXPECT_EQ(m.name(2), u"统计");
    m.setShown(1, false);
    ASSERT_TRUE(m.setOrder({6, 5, 4, 3, 2, 1, 0}));
    // Mode 0 stands twice and 6 is missing, so this is no full ordering. It is refused and the
    // reversed order set before it stays, as modeAt(0) shows further down.
    EXPECT_FALSE(m.setOrder({0, 0, 1, 2, 3, 4, 5}));
    std::vector<std::uint8_t> buf;
    ByteWriter w(buf);
    m.saveState(w);
    // One leading byte, seven shown flags, then seven order entries of four bytes each: 36 in all.
    ASSERT_EQ(buf.size(), 1u + 7 + 28);

    ModeList back;
    ByteReader r(buf);
    back.loadState(r);
    EXPECT_EQ(r.position(), buf.size());
    EXPECT_FALSE(back.shown(1));
    EXPECT_EQ(back.modeAt(0), 6);

    // Offset 8 is where the first order entry begins, after the leading byte and the seven flags.
    buf[8] = 42; // order entry out of range: flags kept, order back to default
    ModeList damaged;
    ByteReader r2(buf);
    damaged.loadState(r2);
    EXPECT_FALSE(damaged.shown(1));
    EXPECT_EQ(damaged.modeAt(0), 0);

    buf.resize(10); // cut short: defaults, position unchanged
    ModeList cut;
    ByteReader r3(buf);
    cut.loadState(r3);
    // The ten bytes left still contain all seven flags, yet mode 1 is shown again: a block that is
    // cut short is not used in part.
    EXPECT_TRUE(cut.shown(1));
    EXPECT_EQ(r3.position(), 0u);
}

TEST(Separators, RegionalAndOwnChoices)
{
    Settings s;
    RegionalInfo fr{u",", u"\u00A0", 8};
    auto sep = computeSeparators(s, fr);
    // The no-break space of the region becomes a plain space in the result.
    EXPECT_EQ(sep.decimal, u',');
    EXPECT_EQ(sep.group, u' ');
    EXPECT_EQ(sep.negativeMoneyStyle, 0);

    // With no regional data at all, the decimal falls back to a point and the group to a comma.
    auto unreadable = computeSeparators(s, RegionalInfo{});
    EXPECT_EQ(unreadable.decimal, u'.');
    EXPECT_EQ(unreadable.group, u',');

    // From here the indexes in the settings count and not the region: 1 gives the comma and 2 the
    // space.
    s.regional = false;
    s.decimalSeparator = 1;
    s.groupSeparator = 2;
    sep = computeSeparators(s, fr);
    EXPECT_EQ(sep.decimal, u',');
    EXPECT_EQ(sep.group, u' ');
}

TEST(Separators, RegionalGroupIsDrawableAndDiffersFromTheDecimal)
{
    struct Case {
        const char16_t *decimal, *thousands;
        char16_t group;
    };
    // Two rules are at work. The special spaces turn into a plain space, and a group that is empty
    // or equal to the decimal is replaced by the other one of point and comma. So a comma for both
    // keeps the decimal and makes the group a point.
    const Case cases[] = {
        {u",", u"\u202F", u' '}, // fr_FR, ru_RU
        {u",", u"\u2009", u' '},
        {u".", u"\u2007", u' '},
        {u",", u"", u'.'},       // pt_PT, bg_BG: no grouping character
        {u".", u"", u','},
        {u",", u",", u'.'},
        {u".", u".", u','},
        {u",", u".", u'.'},      // de_DE as it stands
    };
    Settings s;
    for (const Case& c : cases) {
        auto sep = computeSeparators(s, RegionalInfo{c.decimal, c.thousands, 1});
        EXPECT_EQ(sep.decimal, c.decimal[0]) << res::toUtf8(c.thousands);
        EXPECT_EQ(sep.group, c.group) << res::toUtf8(c.decimal) << " / " << res::toUtf8(c.thousands);
    }
}

TEST(Separators, NegativeMoneyStyleFromTheCurrencyFormat)
{
    // The index is the regional currency format, from 0 to 15, and the entry is the style it must
    // map to. Format 8, used for the French example above, gives style 0; formats 0, 4, 14 and 15
    // give 2.
    const int expected[16] = {2, 0, 0, 1, 2, 0, 1, 1, 0, 0, 1, 1, 0, 1, 2, 2};
    for (int f = 0; f < 16; ++f)
        EXPECT_EQ(moneyStyleFromFormat(f), expected[f]) << f;
    // Formats just outside the table on either side fall back to style 0.
    EXPECT_EQ(moneyStyleFromFormat(16), 0);
    EXPECT_EQ(moneyStyleFromFormat(-1), 0);
}
