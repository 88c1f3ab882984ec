// The driver on a data folder: it holds the folder's lock as the window does,
// cleans what killed saves left, and streams standard input.
#include "app/core/AppState.h"
#include "engine/FileIo.h"
#include "tests/driver/KeysRun.h"
#include "tests/engine/ChildProcess.h"
#include "tests/engine/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

class KeysDataFolder : public tb::test::ScratchFolderTest {
protected:
    KeysDataFolder() : ScratchFolderTest("tb-keysfolder") {}
    std::string file(const char* name) const { return dir + "/" + name; }
    KeysRun keys(const std::string& tokens, const std::string& input = {})
    {
        return runKeys("--data-dir " + dir + " " + tokens, input);
    }
};

// While a window (here: a child process holding the lock) uses the folder, the
// driver refuses and touches nothing; once it is gone the driver runs.
TEST_F(KeysDataFolder, AFolderInUseIsRefused)
{
    ASSERT_EQ(keys("5 MemoryStore").status, 0);
    const auto before = tb::test::fileBytes(file("set.dat"));
    {
        tb::test::HoldingChild window([&] {
            static std::unique_ptr<tb::FileLock> lock;
            lock = std::make_unique<tb::FileLock>(tb::StateFilePaths::lockFileIn(dir));
            return lock->held();
        });
        ASSERT_TRUE(window.held());
        const KeysRun r = keys("7 MemoryStore");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("in use"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(tb::test::fileBytes(file("set.dat")), before);
    }
    EXPECT_EQ(keys("MemoryRecall").out, "5\n");
}

// Tokens from standard input run as they come; a bad one ends the run there
// with status 2, and the state of the folder is not saved.
TEST_F(KeysDataFolder, AStreamedBadTokenEndsTheRunWithoutSaving)
{
    ASSERT_EQ(keys("5 MemoryStore").status, 0);
    KeysRun r = keys("--trace -", "9 MemoryStore\nnot-a-token 3\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "9\t9\nMemoryStore\t9\n"); // processed up to the bad token
    EXPECT_NE(r.err.find("unknown token 'not-a-token'"), std::string::npos) << r.err;
    EXPECT_EQ(keys("MemoryRecall").out, "5\n");

    r = keys("-", "8 MemoryStore");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(keys("MemoryRecall").out, "8\n");
}

// The holder of the lock removes the temporaries of saves killed half-way,
// beside the files and beside their link targets.
TEST_F(KeysDataFolder, StaleTemporariesGoAtTheStart)
{
    fs::create_directory(file("elsewhere"));
    fs::create_symlink("elsewhere/units_set.dat", file("units_set.dat"));
    const std::vector<std::uint8_t> junk{1, 2, 3};
    for (const char* name : {"set.dat.tmpK9x2Qa", "currency.dat.tmpAAAAAA", "elsewhere/units_set.dat.tmpZZ11zz",
                             "mine.tmpAAAAAA"})
        ASSERT_TRUE(tb::writeFileAtomically(file(name), junk));
    ASSERT_EQ(keys("1").status, 0);
    EXPECT_FALSE(fs::exists(file("set.dat.tmpK9x2Qa")));
    EXPECT_FALSE(fs::exists(file("currency.dat.tmpAAAAAA")));
    EXPECT_FALSE(fs::exists(file("elsewhere/units_set.dat.tmpZZ11zz")));
    EXPECT_TRUE(fs::exists(file("mine.tmpAAAAAA")));
}

// A folder that is not one (here a file) cannot be locked: the run goes on
// and says that nothing is saved.
TEST_F(KeysDataFolder, AFolderThatCannotBeLockedRunsWithoutSaving)
{
    ASSERT_TRUE(tb::writeFileAtomically(file("plain"), std::vector<std::uint8_t>{1}));
    const KeysRun r = runKeys("--data-dir " + file("plain") + " 2 + 3 =");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "5\n");
    EXPECT_NE(r.err.find("nothing will be saved"), std::string::npos) << r.err;
}

} // namespace
