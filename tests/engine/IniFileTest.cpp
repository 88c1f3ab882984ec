/*
 * Feeds INI text to the parser, edits the result with set and remove, and reads the bytes it gives
 * back, so reading and writing are checked against each other. The first three tests stay in
 * memory; the last goes through saveIniFile and loadIniFile inside a scratch folder. The edits in
 * the rewrite test build on one another, so its expected text holds for that order of calls.
 */
#include "engine/IniFile.h"
#include "tests/engine/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tb::IniFile;

IniFile parse(std::string_view text)
{
    return IniFile::parse({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::string text(const IniFile& f)
{
    // The bytes are kept in a local so that begin and end belong to the same container.
    const auto b = f.bytes();
    return {b.begin(), b.end()};
}

TEST(IniFileTest, ReadsSectionsKeysCommentsAndQuotes)
{
    // The text starts with a UTF-8 byte order mark, which must not become part of the key "top".
    // Line ends mix CRLF and LF, and the last line has none.
    const IniFile f = parse("\xEF\xBB\xBF"
                            "top=1\r\n"
                            "; a comment=not a key\n"
                            "# another=neither\n"
                            "[Skins]\n"
                            "  Blue Sky = /home/u/blue sky.skn  \n"
                            "Quoted=\"  padded  \"\n"
                            "empty=\n"
                            "=no key\n"
                            "no equals sign\n"
                            "Blue Sky=second\n"
                            "[ Other ]\n"
                            "k=v=w\n"
                            "[Skins]\n"
                            "Later=x");
    EXPECT_EQ(*f.value("", "top"), "1");
    EXPECT_EQ(f.value("", "; a comment"), nullptr);
    // "Blue Sky" stands twice in the section: value gives the first, while entries lists both.
    EXPECT_EQ(*f.value("Skins", "Blue Sky"), "/home/u/blue sky.skn");
    EXPECT_EQ(*f.value("Skins", "Quoted"), "  padded  ");
    EXPECT_EQ(*f.value("Skins", "empty"), "");
    EXPECT_EQ(*f.value("Other", "k"), "v=w");
    EXPECT_EQ(f.value("skins", "Blue Sky"), nullptr); // names are exact
    const auto all = f.entries("Skins");
    // The five are Blue Sky, Quoted, empty, the second Blue Sky and Later. Later comes from the
    // second [Skins] block, which continues the first.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[3], (std::pair<std::string, std::string>{"Blue Sky", "second"}));
    EXPECT_EQ(all[4].first, "Later");
}

TEST(IniFileTest, RewritesKeepEveryLineNotChanged)
{
    IniFile f = parse("; written by hand\n[Skins]\nA=1\nUnknown=keep me\n\n; trailer\n[Other]\nz=9\n");
    ASSERT_TRUE(f.set("Skins", "A", "2"));
    ASSERT_TRUE(f.set("Skins", "B", " spaced "));
    ASSERT_TRUE(f.set("New", "n", "1"));
    EXPECT_TRUE(f.remove("Other", "z"));
    EXPECT_FALSE(f.remove("Other", "z"));
    // B goes in before the blank line that ends [Skins], and gets quotes because its outer spaces
    // would otherwise be trimmed on reading. [Other] keeps its header although its last key is
    // gone.
    EXPECT_EQ(text(f), "; written by hand\n[Skins]\nA=2\nUnknown=keep me\nB=\" spaced \"\n\n; trailer\n[Other]\n"
                       "[New]\nn=1\n");
    const IniFile back = IniFile::parse(f.bytes());
    EXPECT_EQ(*back.value("Skins", "B"), " spaced ");
    EXPECT_EQ(*back.value("Skins", "Unknown"), "keep me");
}

TEST(IniFileTest, RefusesWhatWouldNotReadBack)
{
    IniFile f;
    for (const char* key : {"", "a=b", "[x", ";x", "#x", " x", "x ", "a\nb"})
        EXPECT_FALSE(f.set("S", key, "v")) << key;
    EXPECT_FALSE(f.set("S", "k", "line\nbreak"));
    EXPECT_FALSE(f.set("S]", "k", "v"));
    EXPECT_EQ(text(f), "");
    for (const char* value : {"\"", "\"\"", "\"a", "a\"", " ", "=;#[]"}) {
        ASSERT_TRUE(f.set("S", "k", value));
        EXPECT_EQ(*IniFile::parse(f.bytes()).value("S", "k"), value) << value;
    }
}

class IniFileIoTest : public tb::test::ScratchFolderTest {
protected:
    IniFileIoTest() : ScratchFolderTest("tb-ini") {}
};

TEST_F(IniFileIoTest, FilesOverTheLimitReadAsNothing)
{
    const std::string path = dir + "/a.ini";
    EXPECT_EQ(tb::loadIniFile(path).status, tb::ReadStatus::Missing);
    IniFile f;
    ASSERT_TRUE(f.set("S", "k", std::string(100, 'x')));
    ASSERT_TRUE(tb::saveIniFile(path, f));
    EXPECT_EQ(tb::loadIniFile(path).file.value("S", "k")->size(), 100u);
    // The value alone has 100 characters, so a limit of 50 must give an empty file, not the first
    // 50 bytes.
    const tb::IniLoad big = tb::loadIniFile(path, 50);
    EXPECT_EQ(big.status, tb::ReadStatus::TooLarge);
    EXPECT_TRUE(big.file.entries("S").empty());
}

} // namespace
