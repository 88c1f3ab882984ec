// "preferences.ini": defaults for a missing or damaged file, unknown keys kept
// across a rewrite, the size limit, and an unreadable file never replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/core/Preferences.h"
#include "tests/engine/ScratchFolderTest.h"

namespace tb {
namespace {

// Each test works on the preferences file inside the scratch folder. The path comes from
// Preferences::pathIn, so the tests never spell out the file name themselves.
class PreferencesTest : public test::ScratchFolderTest {
protected:
    PreferencesTest() : ScratchFolderTest("tb-prefs") {}
    std::string path() const { return Preferences::pathIn(dir); }
    void write(const std::string& text)
    {
        // Binary mode keeps the bytes exactly as given. The stream is a temporary, so it is closed
        // by the end of the statement and the text can be read at once.
        std::ofstream(path(), std::ios::binary) << text;
    }
    std::string read() const
    {
        const auto bytes = test::fileBytes(path());
        // A file that cannot be read gives an empty string.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string{};
    }
};

TEST_F(PreferencesTest, MissingFileGivesEmptyDefaultsAndSaveCreatesIt)
{
    Preferences p(path());
    EXPECT_EQ(p.load(), ReadStatus::Missing);
    EXPECT_EQ(p.skinInfoAddress(), "");
    EXPECT_EQ(p.skinInfoPage(), "");
    EXPECT_EQ(p.uninstaller(), "");
    ASSERT_TRUE(p.setSkinInfoAddress("skins.example.org"));
    ASSERT_TRUE(p.save());

    // A second object has to get the address from the disk, not from the memory of the first.
    Preferences again(path());
    EXPECT_EQ(again.load(), ReadStatus::Ok);
    EXPECT_EQ(again.skinInfoAddress(), "skins.example.org");
}

TEST_F(PreferencesTest, RewriteKeepsUnknownSectionsKeysAndComments)
{
    // The spaces around "=" in infoPage are deliberate: the value is read without them, but the
    // untouched line must be written back with them.
    write("; by hand\n[window]\nx=12\n[skins]\ninfoPage = https://example.org/skins\nfuture=1\n");
    Preferences p(path());
    ASSERT_EQ(p.load(), ReadStatus::Ok);
    EXPECT_EQ(p.skinInfoPage(), "https://example.org/skins");
    ASSERT_TRUE(p.setUninstaller("/opt/tb/tallybrook-skin"));
    ASSERT_TRUE(p.save());
    const std::string text = read();
    for (const char* kept : {"; by hand", "[window]", "x=12", "future=1", "infoPage = https://example.org/skins",
                             "uninstaller=/opt/tb/tallybrook-skin"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
}

TEST_F(PreferencesTest, OverTheLimitOrUnreadableGivesDefaultsAndIsLeftAlone)
{
    // The key stands before the filler, so reading only up to the limit would still find "a". The
    // empty address below shows that nothing is taken from a file that is too large.
    const std::string big = "[skins]\ninfoAddress=a\n;" + std::string(Preferences::kMaxFileSize, 'x') + "\n";
    write(big);
    Preferences p(path());
    EXPECT_EQ(p.load(), ReadStatus::TooLarge);
    EXPECT_EQ(p.skinInfoAddress(), "");
    // Changing a value does not lift the block: after a load that failed this way, save refuses
    // and the old bytes stay.
    p.setSkinInfoAddress("b");
    EXPECT_FALSE(p.save());
    EXPECT_EQ(read(), big);

    // A folder where the file should be.
    std::filesystem::remove(path());
    std::filesystem::create_directory(path());
    Preferences q(path());
    EXPECT_EQ(q.load(), ReadStatus::NotRegular);
    EXPECT_FALSE(q.save());
}

TEST_F(PreferencesTest, DamagedTextReadsWhatItCanAndNoPathWritesNothing)
{
    static const char kDamaged[] = "\x00\xff[skins\ninfoAddress\n[skins]\nuninstaller=/x\n";
    // The text starts with a zero byte, so the length must be passed; a plain conversion would
    // stop there and give an empty string. The 1 taken off is the closing zero of the literal.
    write(std::string(kDamaged, sizeof kDamaged - 1));
    Preferences p(path());
    // Damaged lines are not an error. The broken header and the key without "=" are passed over,
    // and the proper [skins] section after them is still read.
    EXPECT_EQ(p.load(), ReadStatus::Ok);
    EXPECT_EQ(p.uninstaller(), "/x");
    EXPECT_EQ(p.skinInfoAddress(), "");

    // Built without a path, so there is nothing to load and nowhere to save.
    Preferences none;
    EXPECT_EQ(none.load(), ReadStatus::Missing);
    EXPECT_FALSE(none.save());
}

} // namespace
} // namespace tb
