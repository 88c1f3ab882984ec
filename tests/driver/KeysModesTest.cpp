// tallybrook-keys in the statistics, converter and finance modes, with their
// list choices, the data-set files and the state files of a data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/driver/KeysRun.h"
#include "tests/engine/ScratchFolderTest.h"

namespace fs = std::filesystem;

namespace {

// The arguments are a list and not one string, because unit names such as "Kilobyte (KB)" contain
// blanks and parentheses.
struct ModeCase {
    std::vector<std::string> args;
    const char* out;
};

// Shows the arguments in a failure report, each followed by a blank, so the bounds of an argument
// that contains blanks are not visible there.
std::ostream& operator<<(std::ostream& os, const ModeCase& c)
{
    for (const auto& a : c.args)
        os << a << ' ';
    return os;
}

class KeysModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(KeysModes, PrintTheModesReadOuts)
{
    const KeysRun r = runKeys(GetParam().args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, KeysModes,
    ::testing::Values(
        ModeCase{{"--mode", "units", "1", "0", "0"}, "1\n"},
        ModeCase{{"--mode", "units", "--category", "Computer", "--from", "Kilobyte (KB)", "--to", "Byte", "1"},
                 "1,024\n"},
        // The temperature category converts through kelvin, not by a factor.
        ModeCase{{"--mode", "units", "--category", "Temperature", "--from", "degree Celsius", "--to",
                  "degree Fahrenheit", "1", "0", "0"},
                 "212\n"},
        ModeCase{{"--mode", "units", "--print", "all", "1", "0", "0"}, "field0=100\nresult=1\nmemory=off\n"},
        ModeCase{{"--mode", "currency"}, "44.51\n"},
        // The swap key exchanges the units or currencies, as the keypad's SWAP does.
        ModeCase{{"--mode", "units", "--category", "Computer", "--from", "Kilobyte (KB)", "--to", "Byte", "#87", "2",
                  "0", "4", "8"},
                 "2\n"},
        ModeCase{{"--mode", "currency", "#87"}, "224.65\n"},
        ModeCase{{"--mode", "currency", "--from", "EUR", "--to", "EUR"}, "100.00\n"},
        // Field 0 is the commission in percent.
        ModeCase{{"--mode", "currency", "--from", "USD", "--to", "USD", "--print", "all", "field:0", "2"},
                 "field0=2\nfield1=100\nresult=98.00\nmemory=off\n"},
        ModeCase{{"--mode", "mortgage"}, "8,791.59\n"},
        ModeCase{{"--mode", "mortgage", "field:1", "2", "4"}, "4,614.49\n"},
        // Options may follow the tokens.
        ModeCase{{"--mode", "tip", "1", "0", "0", "--print", "all"},
                 "field0=100\nresult=104.76\nresult2=4.76\nresult3=104.76\n"},
        ModeCase{{"--mode", "tip", "--persons", "2", "--tip", "10", "--basis", "after", "--print", "all", "1", "0",
                  "0"},
                 "field0=100\nresult=110.00\nresult2=10.00\nresult3=55.00\n"},
        // List entries as shown or as a number.
        ModeCase{{"--mode", "tip", "--tax", "8.50", "--tip", "7.5", "1", "0", "0"}, "106.91\n"},
        ModeCase{{"--mode", "statistics", "1", "#104", "2", "#104", "3", "#104", "3", "#105", "5", "#105", "7",
                  "#105", "#101"},
                 "2\n"},
        ModeCase{{"--mode", "statistics", "--print", "all", "1", "#104", "2", "#104", "3", "#105"},
                 "field0=3\nresult2=2\nresult3=1\nmemory=off\n"},
        ModeCase{{"--list", "units", "--category", "Computer"},
                 "Bit\t1\nByte\t8\nGigabyte (GB)\t8589934592\nKilobyte (KB)\t8192\nMegabyte (MB)\t8388608\n"
                 "Petabyte\t9007199254740992\nTerabyte\t8796093022208\n"}));

TEST(KeysModes, ListsTheBuiltInTables)
{
    const KeysRun categories = runKeys("--list categories");
    EXPECT_EQ(categories.status, 0);
    // The line ends on both sides make this match a whole line and not a part of a longer name.
    // They also mean that the entry may not be the first line of the list.
    EXPECT_NE(categories.out.find("\nComputer\n"), std::string::npos);
    EXPECT_NE(categories.out.find("\nTemperature\n"), std::string::npos);
    const KeysRun currencies = runKeys("--list currencies");
    // The dollar has rate 1, so the other rates in the table are relative to it.
    EXPECT_NE(currencies.out.find("\nUSD\tUnited States Dollars\t1\n"), std::string::npos);
    const KeysRun constants = runKeys("--list constants");
    EXPECT_EQ(constants.status, 0);
    EXPECT_NE(constants.out.find('\t'), std::string::npos);
}

// Another test file has a type of this name with different members. The unnamed namespaces keep
// the two apart when they are linked into one program.
struct Refusal {
    std::vector<std::string> args;
    const char* err;
};

// Borrows ModeCase's printing; the empty output text is never shown.
std::ostream& operator<<(std::ostream& os, const Refusal& c) { return os << ModeCase{c.args, ""}; }

class KeysModeRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(KeysModeRefusals, NameWhatIsNotInTheList)
{
    const KeysRun r = runKeys(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, GetParam().err);
}

// Names must match in full: "Computers" is not cut to "Computer", and "Kilobyte" is not completed
// to "Kilobyte (KB)". An option of one mode is refused in another rather than ignored, and this
// holds for the default mode as well, as --persons without --mode shows. A file token with nothing
// after its colon counts as an unknown token.
INSTANTIATE_TEST_SUITE_P(
    Runs, KeysModeRefusals,
    ::testing::Values(
        Refusal{{"--mode", "units", "--category", "Computers", "1"},
                "tallybrook-keys: unknown category 'Computers'\n"},
        Refusal{{"--mode", "units", "--category", "Computer", "--to", "Kilobyte", "1"},
                "tallybrook-keys: unknown unit 'Kilobyte'\n"},
        Refusal{{"--mode", "currency", "--from", "XXX"}, "tallybrook-keys: unknown currency 'XXX'\n"},
        Refusal{{"--mode", "tip", "--persons", "4"}, "tallybrook-keys: '4' is not in the persons list\n"},
        Refusal{{"--mode", "tip", "--basis", "during"},
                "tallybrook-keys: invalid value 'during' for option '--basis'\n"},
        Refusal{{"--persons", "2"}, "tallybrook-keys: option '--persons' needs --mode tip\n"},
        Refusal{{"--mode", "currency", "--category", "Area"},
                "tallybrook-keys: option '--category' needs --mode units\n"},
        Refusal{{"--list", "units"}, "tallybrook-keys: --list units needs --category\n"},
        Refusal{{"--list", "units", "--category", "Nope"}, "tallybrook-keys: unknown category 'Nope'\n"},
        Refusal{{"--list", "rivers"}, "tallybrook-keys: invalid value 'rivers' for option '--list'\n"},
        Refusal{{"dataset-load:"}, "tallybrook-keys: unknown token 'dataset-load:'\n"}));

class KeysFolder : public tb::test::ScratchFolderTest {
protected:
    KeysFolder() : ScratchFolderTest("tbkeysdata") {}

    void SetUp() override
    {
        // The base class goes first, since it prepares the scratch folder that the tests use.
        ScratchFolderTest::SetUp();
        // A fresh "set.dat" takes the separators from the locale.
        setenv("LC_ALL", "C", 1);
    }

    // Takes the list by value, because the folder option is put in front of the caller's
    // arguments. Each call is a run of its own, so whatever a later call finds again has passed
    // through the folder's files.
    KeysRun run(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--data-dir", dir});
        return runKeys(args);
    }
};

TEST_F(KeysFolder, MakesAMissingDataFolder)
{
    // Neither of the two levels exists, so the driver has to create the parent as well.
    const std::string nested = dir + "/new/folder";
    EXPECT_EQ(runKeys({"--data-dir", nested, "4", "2", "MemoryStore"}).status, 0);
    EXPECT_TRUE(fs::exists(nested + "/set.dat"));
    EXPECT_EQ(runKeys({"--data-dir", nested, "MemoryRecall"}).out, "42\n");
}

TEST_F(KeysFolder, StateCarriesOverToTheNextRun)
{
    // The "c" clears the read-out but not the memory, so the 42 recalled next cannot have come
    // from the read-out.
    EXPECT_EQ(run({"4", "2", "MemoryStore", "c"}).out, "0\n");
    EXPECT_TRUE(fs::exists(dir + "/set.dat"));
    EXPECT_EQ(run({"MemoryRecall"}).out, "42\n");

    // The mode and its conversion are saved too; the next run starts there.
    EXPECT_EQ(run({"--mode", "units", "--category", "Computer", "--from", "Kilobyte (KB)", "--to", "Byte"}).status,
              0);
    EXPECT_TRUE(fs::exists(dir + "/units_set.dat"));
    // No option is given, so the mode, the category and both units come from the folder: 2
    // kilobytes are 2,048 bytes.
    EXPECT_EQ(run({"2"}).out, "2,048\n");
    // An option still wins over the saved setting, and is saved in turn.
    EXPECT_EQ(run({"--mode", "engineering", "--base", "hex", "paste:ff"}).out, "FF\n");
    EXPECT_EQ(run({"paste:10"}).out, "10\n");
    // The memory still holds the 42 of the first run. It reads 2A because Engineering mode and
    // base 16 were saved two runs earlier; 2 * 16 + 10 = 42.
    EXPECT_EQ(run({"--print", "all", "MemoryRecall"}).out, "field0=2A\nparens=0\nmemory=on\n");

    // None of the runs so far used the currency converter, and its file appears only after one
    // that did.
    EXPECT_FALSE(fs::exists(dir + "/currency.dat"));
    EXPECT_EQ(run({"--mode", "currency", "--from", "EUR", "--to", "EUR"}).out, "100.00\n");
    EXPECT_TRUE(fs::exists(dir + "/currency.dat"));
    // With EUR on both sides the amount comes back unchanged, so 50.00 shows that the pair was
    // restored.
    EXPECT_EQ(run({"5", "0"}).out, "50.00\n");
}

TEST_F(KeysFolder, DataSetAndSummaryFiles)
{
    const std::string tbf = dir + "/points.tbf";
    const std::string txt = dir + "/summary.txt";
    const KeysRun saved = runKeys({"--mode", "statistics", "1", "#104", "2", "#104", "3", "#104", "3", "#105", "5",
                                   "#105", "7", "#105", "dataset-save:" + tbf, "summary-save:" + txt});
    EXPECT_EQ(saved.status, 0) << saved.err;
    // Three bytes come first, then eight for each of the six values, three X and three Y: 51 in
    // all.
    EXPECT_EQ(fs::file_size(tbf), 3u + 6 * 8);
    // The summary is UTF-16 with the low byte first: the mark FF FE, then two bytes per character.
    // The length 6 must be given, since the text contains zero bytes and would otherwise end at
    // the first.
    EXPECT_EQ(keysrun::slurp(txt).substr(0, 6), std::string("\xFF\xFE \0X\0", 6));

    const KeysRun loaded = runKeys({"--mode", "statistics", "--print", "all", "dataset-load:" + tbf, "#101"});
    // Three X and three Y values are back, in a run that was given nothing but the file.
    EXPECT_EQ(loaded.out, "field0=2\nresult2=3\nresult3=3\nmemory=off\n");

    const KeysRun summary = runKeys({"--mode", "statistics", "--summary", "dataset-load:" + tbf});
    // The first 19 characters are the read-out's line, the heading and its underline; the figures
    // after them are not compared.
    EXPECT_EQ(summary.out.substr(0, 19), "0\n X Data\n========\n");
}

TEST_F(KeysFolder, CsvExportAndImportWithTheReport)
{
    const std::string csv = dir + "/points.csv";
    const KeysRun saved =
        runKeys({"--mode", "statistics", ".", "1", "#104", "2", "#104", "3", "#105", "csv-export:" + csv});
    EXPECT_EQ(saved.status, 0) << saved.err;
    // X has two values and Y one, so the second row ends with an empty field after the comma.
    EXPECT_EQ(keysrun::slurp(csv), "X,Y\r\n0.1,3\r\n2,\r\n");

    {
        // The inner block closes the stream, so the text is in the file before the driver reads
        // it. The decimal comma fits the options of the run, and semicolons separate the fields.
        std::ofstream out(csv);
        out << "X;Y\n1,5;2\nabc;1\n;4\n";
    }
    const KeysRun loaded = runKeys({"--mode", "statistics", "--decimal-sep", "comma", "--group-sep", "point",
                                    "--print", "all", "csv-import:" + csv});
    EXPECT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(loaded.out, "field0=0\nresult2=1\nresult3=2\nmemory=off\n");
    EXPECT_NE(loaded.err.find("message: "), std::string::npos);
    EXPECT_NE(loaded.err.find("第 3 行"), std::string::npos) << loaded.err;
}

// The folder "none" does not exist, so reading and writing both fail. Each failure is reported in
// the order of the tokens, and the key after them still runs. The status 1 tells this from a
// refused command line, which gives 2 and prints no read-out.
TEST_F(KeysFolder, AFileThatCannotBeUsedIsNamedAndTheRunGoesOn)
{
    const std::string missing = dir + "/none/points.tbf";
    const KeysRun r = runKeys({"--mode", "statistics", "1", "#104", "dataset-load:" + missing,
                               "dataset-save:" + missing, "csv-import:" + missing, "#119"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "1\n");
    EXPECT_EQ(r.err, "tallybrook-keys: cannot read '" + missing + "'\ntallybrook-keys: cannot write '" + missing +
                         "'\ntallybrook-keys: cannot read '" + missing + "'\n");
}

} // namespace
