// tallybrook-keys' rates-import: the file's rates go into the currency table
// as the edit dialog's import followed by OK, "currency.dat" keeps them for
// the next run, a file that fails changes nothing, and the token belongs to
// the currency converter alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/driver/KeysRun.h"
#include "tests/engine/ScratchFolderTest.h"

namespace {

using keysrun::KeysRun;
using keysrun::runKeys;

const std::string kFixture = TB_SOURCE_DIR "/tests/modes/fixtures/reference-rates.xml";

class KeysRates : public tb::test::ScratchFolderTest {
protected:
    KeysRates() : ScratchFolderTest("tbkeysrates") {}

    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        setenv("LC_ALL", "C", 1);
    }
    // A run in the currency converter on the data folder.
    KeysRun run(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--data-dir", dir, "--mode", "currency"});
        return runKeys(args);
    }
};

TEST_F(KeysRates, TheFixtureGivesTheEuroAtOneOverItsDollarRateNowAndAfterARestart)
{
    // 1082.3 dollars are 1000 euros at the fixture's 1.0823 dollars a euro.
    const KeysRun imported = run({"--from", "USD", "--to", "EUR", "rates-import:" + kFixture, "field:1", "paste:1082.3"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "1,000.00\n");
    EXPECT_EQ(imported.err,
              "message: 更新了 6 种货币的汇率, 增加了 2 种货币, 忽略了 0 个条目。 汇率日期: 2026-12-17\n");

    const KeysRun again = run({"paste:1082.3"});
    EXPECT_EQ(again.out, "1,000.00\n") << again.err;
    // The symbols the table lacked were added and kept.
    EXPECT_EQ(run({"--to", "TRY", "paste:1082.3"}).out, "35,214.00\n");
}

TEST_F(KeysRates, AFileThatFailsChangesNothingAndSaysWhy)
{
    const std::string notRates = dir + "/notes.txt";
    std::ofstream(notRates) << "Rates are on the bank's page.\n";
    const KeysRun r = run({"--from", "USD", "--to", "EUR", "rates-import:" + notRates});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "77.19\n"); // the built-in 0.7718848656534391 still
    EXPECT_EQ(r.err, "message: 文件 \"" + notRates +
                         "\" 既不是参考汇率 XML 文件, 也不是 \"符号,汇率\" 的 CSV 文件。汇率没有改变。\n"
                         "tallybrook-keys: cannot read '" +
                         notRates + "'\n");

    const std::string rates = dir + "/rates.csv";
    std::ofstream(rates) << "Symbol,Rate\nEUR,0.5\nJPY,0\n";
    const KeysRun csv = run({"--lang", "en", "rates-import:" + rates});
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out, "50.00\n");
    EXPECT_EQ(csv.err, "message: Rates updated for 1 currencies, 0 currencies added, 1 entries ignored.\n");
}

TEST_F(KeysRates, OtherModesRefuseTheTokenBeforeAnyKey)
{
    const KeysRun r = runKeys({"--mode", "statistics", "1", "rates-import:" + kFixture});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tallybrook-keys: token 'rates-import:" + kFixture + "' needs --mode currency\n");

    const KeysRun streamed = runKeys(std::vector<std::string>{"-"}, "1 + rates-import:" + kFixture + "\n");
    EXPECT_EQ(streamed.status, 2);
    EXPECT_EQ(streamed.out, "");
}

} // namespace
