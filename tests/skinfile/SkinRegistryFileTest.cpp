// The skin registry file: read by the window and edited by tallybrook-skin
// through one reader with a size limit.
#include "skin/format/SkinRegistryFile.h"
#include "tests/engine/ChildProcess.h"
#include "tests/engine/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using tb::SkinRegistryFile;
using Edit = tb::SkinRegistryFile::Edit;

class SkinRegistryFileTest : public tb::test::ScratchFolderTest {
protected:
    SkinRegistryFileTest() : ScratchFolderTest("tb-registry") {}
    // The path comes from the class under test, so the file changed here is the one it reads.
    std::string registry() const { return SkinRegistryFile::filePath(dir); }
    void writeText(const std::string& text)
    {
        ASSERT_TRUE(tb::writeFileAtomically(registry(), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
    }
};

TEST_F(SkinRegistryFileTest, EditsKeepWhatTheyDoNotKnow)
{
    EXPECT_EQ(SkinRegistryFile::read(dir).status, tb::ReadStatus::Missing);
    ASSERT_TRUE(SkinRegistryFile::createWhenMissing(dir));
    EXPECT_EQ(SkinRegistryFile::read(dir).status, tb::ReadStatus::Ok);
    // This holds what an edit could lose or mistake: a comment, a name given twice, an entry
    // without a path and a section of another kind.
    writeText("; mine\n[Skins]\nBlue=/s/blue.skin\nBlue=/s/other.skin\nNone=\n[Later]\nx=1\n");
    ASSERT_EQ(SkinRegistryFile::add(dir, "Green Sky", "/s/green sky.skin"), Edit::Done);
    ASSERT_EQ(SkinRegistryFile::remove(dir, "Blue"), Edit::Done);
    ASSERT_EQ(SkinRegistryFile::add(dir, "Red", "/s/red.skin"), Edit::Done);
    const auto read = SkinRegistryFile::read(dir);
    // Removing Blue took out both of its lines. None has no path, so it is not listed as a skin,
    // yet its line stays in the text.
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[0].name, "Green Sky");
    EXPECT_EQ(read.items[0].path, "/s/green sky.skin");
    EXPECT_EQ(read.items[1].name, "Red");
    const auto text = tb::readWholeFile(registry()).bytes;
    // New entries go to the end of the [Skins] section, ahead of [Later], and not to the end of
    // the file.
    EXPECT_EQ(std::string(text.begin(), text.end()),
              "; mine\n[Skins]\nNone=\nGreen Sky=/s/green sky.skin\nRed=/s/red.skin\n[Later]\nx=1\n");
    // The first = on a line ends the name, so a name that contains one could not be read back.
    EXPECT_EQ(SkinRegistryFile::add(dir, "a=b", "/x"), Edit::BadEntry);
    EXPECT_EQ(SkinRegistryFile::add(dir, "Empty", ""), Edit::BadEntry);
}

// A registry over 1 MiB (a sparse 10 GB file costs nothing to make) is taken as
// empty without being read, and no edit replaces it.
TEST_F(SkinRegistryFileTest, ARegistryOverTheLimitIsEmptyAndLeftAlone)
{
    writeText("[Skins]\nBlue=/s/blue.skin\n");
    std::filesystem::resize_file(registry(), SkinRegistryFile::kMaxFileSize + 1);
    auto read = SkinRegistryFile::read(dir);
    EXPECT_EQ(read.status, tb::ReadStatus::TooLarge);
    EXPECT_TRUE(read.items.empty());
    std::filesystem::resize_file(registry(), 10ull << 30);
    EXPECT_EQ(SkinRegistryFile::read(dir).status, tb::ReadStatus::TooLarge);
    // An edit rewrites the file from what was read, so it must refuse when nothing was read, or
    // the old entries would be lost.
    EXPECT_EQ(SkinRegistryFile::add(dir, "Red", "/s/red.skin"), Edit::Unreadable);
    EXPECT_EQ(SkinRegistryFile::remove(dir, "Blue"), Edit::Unreadable);
    // True here means that a registry is present, even one too large to read. The size check below
    // shows that it was not replaced.
    EXPECT_TRUE(SkinRegistryFile::createWhenMissing(dir));
    EXPECT_EQ(std::filesystem::file_size(registry()), 10ull << 30);

    // Shrinking keeps the start of the file, so the Blue entry is still there, followed by zero
    // bytes.
    std::filesystem::resize_file(registry(), SkinRegistryFile::kMaxFileSize);
    EXPECT_EQ(SkinRegistryFile::read(dir).items.size(), 1u); // at the limit: read
}

TEST_F(SkinRegistryFileTest, AFifoRegistryIsNotWaitedFor)
{
    ASSERT_EQ(::mkfifo(registry().c_str(), 0600), 0);
    // The calls run in a child process, so one that waited on the FIFO would not block this test.
    // The function returns 0 only when all three refuse.
    const int rc = tb::test::runInChild(
        [&] {
            const bool read = SkinRegistryFile::read(dir).status == tb::ReadStatus::NotRegular;
            const bool create = !SkinRegistryFile::createWhenMissing(dir);
            const bool add = SkinRegistryFile::add(dir, "Red", "/s/red.skin") == Edit::Unreadable;
            return read && create && add ? 0 : 1;
        },
        5);
    EXPECT_EQ(rc, 0);
    // Neither creating nor adding may put a regular file in the place of the FIFO.
    EXPECT_TRUE(std::filesystem::is_fifo(registry()));
}

} // namespace
