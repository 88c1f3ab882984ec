/*
 * Checks that a file is replaced as a whole or not at all, and that reading tells a missing file
 * from an empty one. Each test works in its own scratch folder and counts the folder's entries,
 * which shows up a temporary file left by either a successful or a failed write.
 */
#include "engine/AtomicFile.h"
#include "tests/engine/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public tb::test::ScratchFolderTest {
protected:
    AtomicFileTest() : ScratchFolderTest("tb-atomic") {}
};

TEST_F(AtomicFileTest, ReplacesWholeFilesAndLeavesNoTemporaryBehind)
{
    std::string path = dir + "/state.dat";
    const std::vector<std::uint8_t> first(1000, 1), second{9, 8, 7};
    ASSERT_TRUE(tb::writeFileAtomically(path, first));
    ASSERT_TRUE(tb::writeFileAtomically(path, second));
    EXPECT_EQ(tb::readFile(path), second);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // The second argument caps the bytes read: 2 of the 3 stored.
    EXPECT_EQ(tb::readFile(path, 2), (std::vector<std::uint8_t>{9, 8}));
}

TEST_F(AtomicFileTest, FailuresLeaveTheOldFileAndReadsOfNothingGiveNothing)
{
    std::string path = dir + "/state.dat";
    ASSERT_TRUE(tb::writeFileAtomically(path, std::vector<std::uint8_t>{1, 2}));
    // The target is a directory: the rename fails, the temporary is removed.
    fs::create_directory(dir + "/blocked");
    EXPECT_FALSE(tb::writeFileAtomically(dir + "/blocked", std::vector<std::uint8_t>{3}));
    EXPECT_FALSE(tb::writeFileAtomically(dir + "/missing/state.dat", std::vector<std::uint8_t>{3}));
    EXPECT_FALSE(tb::writeFileAtomically("", std::vector<std::uint8_t>{3}));
    EXPECT_EQ(tb::readFile(path), (std::vector<std::uint8_t>{1, 2}));
    // Two entries are state.dat and the blocked directory; a leftover temporary would make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

    EXPECT_FALSE(tb::readFile(dir + "/none.dat"));
    EXPECT_FALSE(tb::readFile(dir + "/blocked"));
    // An empty file reads as an empty vector, not as the missing value that the two failed reads
    // above give.
    ASSERT_TRUE(tb::writeFileAtomically(path, std::vector<std::uint8_t>{}));
    EXPECT_EQ(tb::readFile(path), std::vector<std::uint8_t>{});
}

} // namespace
