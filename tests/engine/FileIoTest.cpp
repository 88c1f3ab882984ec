/*
 * Checks the file helpers against a real file system: atomic replacement, bounded reads with a
 * status, clean-up of temporaries, the process lock and the sorting of state files. The tests work
 * in the scratch folder dir from the fixture's base class, and counts of its entries show whether
 * a temporary was left behind. Whatever could block, or needs a second process or another user,
 * runs in a child process that reports back to the test. Permissions, links and special files are
 * made with POSIX calls, so the expectations follow POSIX rules.
 */
#include "engine/FileIo.h"
#include "tests/engine/ChildProcess.h"
#include "tests/engine/ScratchFolderTest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

class FileIoTest : public tb::test::ScratchFolderTest {
protected:
    FileIoTest() : ScratchFolderTest("tb-fileio") {}
};

TEST_F(FileIoTest, ReplacesWholeFilesAndLeavesNoTemporaryBehind)
{
    std::string path = dir + "/state.dat";
    // The second content is shorter on purpose: if the file were overwritten in place without
    // truncation, old bytes would follow the 9, 8, 7.
    const std::vector<std::uint8_t> first(1000, 1), second{9, 8, 7};
    ASSERT_TRUE(tb::writeFileAtomically(path, first));
    ASSERT_TRUE(tb::writeFileAtomically(path, second));
    EXPECT_EQ(tb::readWholeFile(path).bytes, second);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // With three bytes in the file and a limit of two, readWholeFile refuses, whereas readFileHead
    // cuts and returns the first two.
    EXPECT_EQ(tb::readWholeFile(path, 2).status, tb::ReadStatus::TooLarge);
    EXPECT_EQ(tb::readFileHead(path, 2).bytes, (std::vector<std::uint8_t>{9, 8}));
}

TEST_F(FileIoTest, FailuresLeaveTheOldFileAndReadsOfNothingGiveNothing)
{
    std::string path = dir + "/state.dat";
    ASSERT_TRUE(tb::writeFileAtomically(path, std::vector<std::uint8_t>{1, 2}));
    // The target is a directory: the rename fails, the temporary is removed.
    fs::create_directory(dir + "/blocked");
    EXPECT_FALSE(tb::writeFileAtomically(dir + "/blocked", std::vector<std::uint8_t>{3}));
    EXPECT_FALSE(tb::writeFileAtomically(dir + "/missing/state.dat", std::vector<std::uint8_t>{3}));
    EXPECT_FALSE(tb::writeFileAtomically("", std::vector<std::uint8_t>{3}));
    EXPECT_EQ(tb::readWholeFile(path).bytes, (std::vector<std::uint8_t>{1, 2}));
    // The two entries are state.dat and blocked, so none of the three failed writes left anything
    // here.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

    EXPECT_EQ(tb::readWholeFile(dir + "/none.dat").status, tb::ReadStatus::Missing);
    EXPECT_EQ(tb::readWholeFile(dir + "/blocked").status, tb::ReadStatus::NotRegular);
    // Empty content is a valid file: it reads as Ok with no bytes, which callers can tell from
    // Missing.
    ASSERT_TRUE(tb::writeFileAtomically(path, std::vector<std::uint8_t>{}));
    EXPECT_EQ(tb::readWholeFile(path).status, tb::ReadStatus::Ok);
    EXPECT_EQ(tb::readWholeFile(path).bytes, std::vector<std::uint8_t>{});
}

using tb::ReadStatus;
using Bytes = std::vector<std::uint8_t>;

// The mask drops the file type and keeps the permission, set-id and sticky bits. stat follows
// links, so for a link this is the mode of its target.
mode_t modeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Special files in place of a file read as "not a regular file" at once: a
// FIFO with no writer would block a plain open for ever.
TEST_F(FileIoTest, SpecialFilesAreRefusedWithoutWaiting)
{
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A blocked read would stop the whole test program, hence the child. It ends with 0 when both
    // reads refuse the FIFO and with 1 when either gives another status.
    const int rc = tb::test::runInChild(
        [&] {
            const bool whole = tb::readWholeFile(fifo).status == ReadStatus::NotRegular;
            const bool head = tb::readFileHead(fifo, 10).status == ReadStatus::NotRegular;
            return whole && head ? 0 : 1;
        },
        5);
    EXPECT_EQ(rc, 0) << "-1: the read of a FIFO hung";
    // Neither device could be told by its content: /dev/zero has no end and /dev/null would pass
    // for an empty file. The type has to decide.
    EXPECT_EQ(tb::readWholeFile("/dev/zero").status, ReadStatus::NotRegular);
    EXPECT_EQ(tb::readWholeFile("/dev/null").status, ReadStatus::NotRegular);
    EXPECT_EQ(tb::readWholeFile(dir).status, ReadStatus::NotRegular);
    // A write does not replace a special file either.
    EXPECT_FALSE(tb::writeFileAtomically(fifo, Bytes{1}));
    struct stat st {};
    // lstat looks at the entry itself, which shows that the refused write left the FIFO in place.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FileIoTest, ReadsTellMissingFromUnreadableFromTooLarge)
{
    const std::string path = dir + "/state.dat";
    EXPECT_EQ(tb::readWholeFile(path).status, ReadStatus::Missing);
    // A missing folder on the way and a link to nothing both count as Missing, like a missing
    // file.
    EXPECT_EQ(tb::readWholeFile(dir + "/no/such/file").status, ReadStatus::Missing);
    ASSERT_EQ(::symlink((dir + "/gone").c_str(), (dir + "/dangling").c_str()), 0);
    EXPECT_EQ(tb::readWholeFile(dir + "/dangling").status, ReadStatus::Missing);

    ASSERT_TRUE(tb::writeFileAtomically(path, Bytes(100, 5)));
    // The limit is inclusive: 100 bytes fail against 99 but pass against 100. On refusal bytes
    // stays empty while fileSize still tells the real size.
    const tb::FileRead big = tb::readWholeFile(path, 99);
    EXPECT_EQ(big.status, ReadStatus::TooLarge);
    EXPECT_EQ(big.fileSize, 100u);
    EXPECT_TRUE(big.bytes.empty());
    EXPECT_EQ(tb::readWholeFile(path, 100).bytes.size(), 100u);

    // Without read permission (as an ordinary user: root reads everything).
    ::chmod(dir.c_str(), 0755);
    ::chmod(path.c_str(), 0);
    // The folder was opened to 0755 so that the other user can reach the file. Otherwise the
    // failure would come from the folder and not from the file's mode 0.
    const int rc = tb::test::runInChild(
        [&] {
            const tb::FileRead f = tb::readWholeFile(path);
            return f.status == ReadStatus::Unreadable && f.existsButUnusable() ? 0 : 1;
        },
        5, true);
    EXPECT_EQ(rc, 0);
}

TEST_F(FileIoTest, WritesKeepTheModeAndNewFilesFollowTheUmask)
{
    const std::string path = dir + "/state.dat";
    // The umask belongs to the whole process, so the old one is kept and put back before the later
    // checks.
    const mode_t old = ::umask(027);
    ASSERT_TRUE(tb::writeFileAtomically(path, Bytes{1}));
    // New files start from 0666: without the bits of 027 that leaves 0640, and with a umask of 0
    // it stays 0666.
    EXPECT_EQ(modeOf(path), 0640u);
    ::umask(0);
    ASSERT_TRUE(tb::writeFileAtomically(dir + "/open.dat", Bytes{1}));
    EXPECT_EQ(modeOf(dir + "/open.dat"), 0666u);
    ::umask(old);

    ::chmod(path.c_str(), 0600);
    ASSERT_TRUE(tb::writeFileAtomically(path, Bytes{2}));
    EXPECT_EQ(modeOf(path), 0600u);
    ::chmod(path.c_str(), 0664);
    ASSERT_TRUE(tb::writeFileAtomically(path, Bytes{3}));
    // A replacement takes over the mode of the old file. With a common umask of 022 a new file
    // would have got 0644 and lost the group's write permission.
    EXPECT_EQ(modeOf(path), 0664u);
}

TEST_F(FileIoTest, WritesGoThroughSymbolicLinksToTheirTarget)
{
    fs::create_directory(dir + "/real");
    const std::string target = dir + "/real/state.dat";
    ASSERT_TRUE(tb::writeFileAtomically(target, Bytes{1}));
    ::chmod(target.c_str(), 0600);
    // A relative link target counts from the folder of the link, not from the working directory.
    // Together with the absolute link2.dat this makes a chain of two links.
    ASSERT_EQ(::symlink("real/state.dat", (dir + "/link.dat").c_str()), 0);
    ASSERT_EQ(::symlink((dir + "/link.dat").c_str(), (dir + "/link2.dat").c_str()), 0);

    ASSERT_TRUE(tb::writeFileAtomically(dir + "/link2.dat", Bytes{7, 7}));
    // A rename onto the given path would have turned a link into a plain file, so the write has to
    // find the end of the chain first.
    EXPECT_TRUE(fs::is_symlink(dir + "/link.dat"));
    EXPECT_TRUE(fs::is_symlink(dir + "/link2.dat"));
    EXPECT_EQ(tb::readWholeFile(target).bytes, (Bytes{7, 7}));
    EXPECT_EQ(modeOf(target), 0600u);
    // The temporary was made beside the target and is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/real"), fs::directory_iterator()), 1);

    // A dangling link makes the file it names; a loop of links writes nothing.
    ASSERT_EQ(::symlink("real/new.dat", (dir + "/new.dat").c_str()), 0);
    ASSERT_TRUE(tb::writeFileAtomically(dir + "/new.dat", Bytes{4}));
    EXPECT_EQ(tb::readWholeFile(dir + "/real/new.dat").bytes, Bytes{4});
    EXPECT_TRUE(fs::is_symlink(dir + "/new.dat"));
    ASSERT_EQ(::symlink("loopB", (dir + "/loopA").c_str()), 0);
    ASSERT_EQ(::symlink("loopA", (dir + "/loopB").c_str()), 0);
    EXPECT_FALSE(tb::writeFileAtomically(dir + "/loopA", Bytes{1}));
    EXPECT_EQ(tb::resolveWriteTarget(dir + "/loopA"), "");
}

TEST_F(FileIoTest, StaleTemporariesGoAndNothingElse)
{
    fs::create_directory(dir + "/real");
    const std::string path = dir + "/set.dat";
    // The path is a link, so temporaries can lie in two folders: beside the link and beside its
    // target.
    ASSERT_EQ(::symlink("real/set.dat", path.c_str()), 0);
    const Bytes b{1};
    for (const char* name : {"set.dat.tmpAb3dE9", "real/set.dat.tmpZZZZZZ", "real/set.dat.tmp000000"})
        ASSERT_TRUE(tb::writeFileAtomically(dir + "/" + name, b));
    // Not ours by name: another file's temporary, a longer suffix, a folder.
    for (const char* name : {"units_set.dat.tmpAb3dE9", "set.dat.tmpAb3dE9x", "set.dat.tmp-b3dE9", "set.dat.damaged"})
        ASSERT_TRUE(tb::writeFileAtomically(dir + "/" + name, b));
    // FOLDER is a valid suffix of six characters, so this entry is spared only because it is a
    // directory.
    fs::create_directory(dir + "/set.dat.tmpFOLDER");

    // One file beside the link and two beside the target make three. The suffix is exactly six
    // letters or digits.
    EXPECT_EQ(tb::removeStaleTemporaries(path), 3);
    EXPECT_FALSE(fs::exists(dir + "/set.dat.tmpAb3dE9"));
    EXPECT_FALSE(fs::exists(dir + "/real/set.dat.tmpZZZZZZ"));
    for (const char* name : {"units_set.dat.tmpAb3dE9", "set.dat.tmpAb3dE9x", "set.dat.tmp-b3dE9", "set.dat.damaged",
                             "set.dat.tmpFOLDER"})
        EXPECT_TRUE(fs::exists(dir + "/" + name)) << name;
    EXPECT_EQ(tb::removeStaleTemporaries(path), 0);
}

TEST_F(FileIoTest, TheLockIsHeldByOneProcessAtATime)
{
    const std::string lock = dir + "/instance.lock";
    {
        // The lock is taken in another process, since the test is about exclusion between
        // processes. The static pointer keeps it held after the lambda has returned.
        tb::test::HoldingChild other([&] {
            static std::unique_ptr<tb::FileLock> mine; // lives until the child ends
            mine = std::make_unique<tb::FileLock>(lock);
            return mine->held();
        });
        ASSERT_TRUE(other.held());
        tb::FileLock second(lock);
        EXPECT_EQ(second.state(), tb::FileLock::State::Busy);
        other.end();
        // The same object can try again: retry turns Busy into Held once the other process has
        // ended. The scope then releases the lock.
        EXPECT_EQ(second.retry(), tb::FileLock::State::Held);
    }
    // Where no lock file can be made, there is no lock to hold.
    EXPECT_EQ(tb::FileLock(dir + "/missing/instance.lock").state(), tb::FileLock::State::Unavailable);
    ASSERT_EQ(::mkfifo((dir + "/fifo.lock").c_str(), 0600), 0);
    EXPECT_EQ(tb::FileLock(dir + "/fifo.lock").state(), tb::FileLock::State::Unavailable);
    // The link names a lock file that worked above, so it is refused for being a link and not for
    // its target.
    ASSERT_EQ(::symlink(lock.c_str(), (dir + "/link.lock").c_str()), 0);
    EXPECT_EQ(tb::FileLock(dir + "/link.lock").state(), tb::FileLock::State::Unavailable);
}

TEST_F(FileIoTest, StateFilesSortTheirOutcomeAndKeepTheDamagedBytes)
{
    const std::string path = dir + "/set.dat";
    // Builds a check that ignores the bytes and gives a fixed verdict, so each outcome below
    // depends only on the file, the limit and that verdict.
    auto accept = [](bool ok) { return [ok](std::span<const std::uint8_t>) { return ok; }; };
    EXPECT_EQ(tb::loadStateFile(path, 100, accept(true)), tb::StateFileLoad::Missing);
    ASSERT_TRUE(tb::writeFileAtomically(path, Bytes{1, 2, 3}));
    EXPECT_EQ(tb::loadStateFile(path, 100, accept(true)), tb::StateFileLoad::Read);
    EXPECT_FALSE(fs::exists(path + ".damaged"));
    // Three bytes exceed the limit of two. Too large is sorted as LeftAlone, not Damaged, even
    // though the check would accept.
    EXPECT_EQ(tb::loadStateFile(path, 2, accept(true)), tb::StateFileLoad::LeftAlone);
    EXPECT_EQ(tb::loadStateFile(path, 100, accept(false)), tb::StateFileLoad::Damaged);
    // Only content that was read and then rejected is kept as a copy, under the same name with
    // .damaged added.
    EXPECT_EQ(tb::readWholeFile(path + ".damaged").bytes, (Bytes{1, 2, 3}));
    // One copy: the next damage replaces it.
    ASSERT_TRUE(tb::writeFileAtomically(path, Bytes{9}));
    EXPECT_EQ(tb::loadStateFile(path, 100, accept(false)), tb::StateFileLoad::Damaged);
    EXPECT_EQ(tb::readWholeFile(path + ".damaged").bytes, Bytes{9});
    EXPECT_EQ(tb::loadStateFile(dir, 100, accept(true)), tb::StateFileLoad::LeftAlone);
}

} // namespace
