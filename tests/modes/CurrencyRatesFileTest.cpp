// Currency rates from downloaded files: the reference-rate XML (euro based)
// and SYMBOL,RATE CSV, their conversion to the dollar base, the files that
// fail as a whole, the entries that are ignored and counted, and what the
// currency table does with the rates.
#include "modes/CurrencyRatesFile.h"

#include "engine/FileIo.h"
#include "engine/NumberSettings.h"
#include "resources/Language.h"
#include "resources/Utf8.h"
#include "tests/engine/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tb {
namespace {

// Built from the source folder's path, so the test finds the file whatever folder it is started
// in.
const std::string kFixture = TB_SOURCE_DIR "/tests/modes/fixtures/reference-rates.xml";
constexpr double kDollarsPerEuro = 1.0823; // the fixture's USD rate

// Hands the characters over as bytes, as they would come from a file. The decimal sign matters to
// the CSV cases that use a comma.
RatesFile parse(std::string_view text, char16_t decimal = u'.')
{
    return parseRates({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, decimal);
}

// "SYM=rate SYM=rate" of what was read, rates as the shortest text.
std::string listed(const RatesFile& f)
{
    std::string out;
    for (const CurrencyRate& r : f.rates) {
        if (!out.empty())
            out += ' ';
        char number[32];
        // Seventeen significant digits tell any two doubles apart, so a wrong last bit would show.
        // They also make 0.8 appear as 0.80000000000000004, which the CSV cases expect.
        std::snprintf(number, sizeof number, "%.17g", r.rate);
        out += res::toUtf8(r.symbol) + "=" + number;
    }
    return out;
}

double rateOf(const RatesFile& f, std::u16string_view symbol)
{
    for (const CurrencyRate& r : f.rates)
        if (r.symbol == symbol)
            return r.rate;
    // Accepted rates are above zero, so -1 cannot be mistaken for one.
    return -1;
}

TEST(CurrencyRatesFile, TheFixtureGivesDollarRatesWithTheEuroFirst)
{
    const RatesFile f = readRatesFile(kFixture);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f.format, RatesFormat::ReferenceXml);
    EXPECT_EQ(f.date, "2026-12-17");
    EXPECT_EQ(f.ignored, 0u);
    ASSERT_EQ(f.rates.size(), 8u);
    EXPECT_EQ(f.rates[0].symbol, u"EUR");
    // The file counts units per euro and the table units per dollar, so each rate is divided by
    // the file's dollar rate. The euro is the file's base and has no entry there; its rate comes
    // out as 1 / 1.0823.
    EXPECT_EQ(f.rates[0].rate, 1 / kDollarsPerEuro);
    EXPECT_EQ(f.rates[1].symbol, u"USD");
    EXPECT_EQ(f.rates[1].rate, 1.0);
    // Compared exactly, so the conversion must be a single division. Multiplying by a rounded 1 /
    // 1.0823 could differ in the last bit.
    EXPECT_EQ(rateOf(f, u"JPY"), 162.41 / kDollarsPerEuro);
    EXPECT_EQ(rateOf(f, u"TRY"), 35.2140 / kDollarsPerEuro);
}

// One XML input with its expected outcome. The euro and the dollar are left out of the expected
// rates because the loop checks them for each file that succeeds.
struct XmlCase {
    const char* what;
    const char* cubes; // inside <Cube><Cube time='2026-12-17'> ... </Cube></Cube>
    RatesFailure failure;
    std::size_t ignored;
    const char* rates; // after EUR and USD; "" when none
};

// Puts the entries into a complete document with a namespace prefix and one dated day, so a case
// differs from a good file only in its entries.
std::string envelope(const char* cubes)
{
    return std::string("<?xml version=\"1.0\"?>\n<gesmes:Envelope xmlns:gesmes=\"x\">"
                       "<gesmes:subject>r</gesmes:subject><Cube><Cube time='2026-12-17'>") +
           cubes + "</Cube></Cube></gesmes:Envelope>\n";
}

TEST(CurrencyRatesFile, XmlEntriesThatAreIgnoredAndFilesWithoutADollarRate)
{
    // The dollar rate is 2 in most cases, so a JPY rate of 300 must come out as 150. An unusable
    // entry adds one to the ignored count and the file still succeeds; only a missing or unusable
    // dollar rate fails it, since nothing can be converted without one. In the case with 1e300,
    // dividing 1e-300 by it underflows to zero, and such a rate is ignored as well.
    const XmlCase cases[] = {
        {"plain", "<Cube currency='USD' rate='2'/><Cube currency='JPY' rate='300'/>", RatesFailure::None, 0, "JPY=150"},
        {"double quotes, blanks, lower case",
         "<Cube currency=\"usd\"  rate = \" 2 \" /><Cube currency=\"jpy\" rate=\"3e2\"></Cube>", RatesFailure::None, 0,
         "JPY=150"},
        {"zero, negative, text, infinite, missing",
         "<Cube currency='USD' rate='2'/><Cube currency='AAA' rate='0'/><Cube currency='BBB' rate='-1'/>"
         "<Cube currency='CCC' rate='n/a'/><Cube currency='DDD' rate='1e999'/><Cube currency='FFF'/>"
         "<Cube currency='GGG' rate='inf'/><Cube currency='HHH' rate='nan'/>",
         RatesFailure::None, 7, ""},
        {"bad symbols", "<Cube currency='USD' rate='2'/><Cube currency='EURO' rate='1'/><Cube currency='X1' rate='1'/>"
                        "<Cube currency='' rate='1'/>",
         RatesFailure::None, 3, ""},
        {"a symbol again, the euro itself",
         "<Cube currency='USD' rate='2'/><Cube currency='JPY' rate='300'/><Cube currency='JPY' rate='1'/>"
         "<Cube currency='EUR' rate='1'/>",
         RatesFailure::None, 2, "JPY=150"},
        {"a rate the dollar base makes zero", "<Cube currency='USD' rate='1e300'/><Cube currency='XXX' rate='1e-300'/>",
         RatesFailure::None, 1, ""},
        {"no dollar", "<Cube currency='JPY' rate='300'/>", RatesFailure::NoDollarRate, 0, ""},
        {"a dollar rate that is no number", "<Cube currency='USD' rate='x'/><Cube currency='JPY' rate='300'/>",
         RatesFailure::NoDollarRate, 1, ""},
        {"a comment and CDATA", "<!-- <Cube currency='USD' rate='9'/> --><![CDATA[<]]><Cube currency='USD' rate='2'/>",
         RatesFailure::None, 0, ""},
        {"no rates at all", "", RatesFailure::NotRates, 0, ""},
    };
    for (const XmlCase& c : cases) {
        const RatesFile f = parse(envelope(c.cubes));
        EXPECT_EQ(f.failure, c.failure) << c.what;
        EXPECT_EQ(f.ignored, c.ignored) << c.what;
        if (f.ok()) {
            // Stops the test before rates[0] is read if the euro and the dollar are not both
            // there.
            ASSERT_GE(f.rates.size(), 2u) << c.what;
            EXPECT_EQ(f.rates[0].symbol, u"EUR") << c.what;
            // Takes what follows "USD=1" in the list. For "EUR=0.5 USD=1 JPY=150" that is "
            // JPY=150", so the expected text gets a leading blank unless it is empty.
            EXPECT_EQ(listed(f).substr(listed(f).find("USD=1") + 5), std::string(*c.rates ? " " : "") + c.rates)
                << c.what;
        } else {
            // A failed file hands over no rates at all, even if some entries were good, so a
            // caller cannot import half of it.
            EXPECT_TRUE(f.rates.empty()) << c.what;
        }
    }
}

TEST(CurrencyRatesFile, OnlyTheFirstDayOfAFileOfSeveralDaysIsRead)
{
    // The second day has another dollar rate and a currency of its own. If it were read, JPY would
    // appear in the list or the ignored count would rise; neither may happen.
    const RatesFile f = parse("<E><Cube><Cube time='2026-12-17'><Cube currency='USD' rate='2'/></Cube>"
                              "<Cube time='2026-12-16'><Cube currency='USD' rate='4'/>"
                              "<Cube currency='JPY' rate='1'/></Cube></Cube></E>");
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f.date, "2026-12-17");
    EXPECT_EQ(listed(f), "EUR=0.5 USD=1");
    EXPECT_EQ(f.ignored, 0u);
}

TEST(CurrencyRatesFile, XmlThatIsNotWellFormedFailsAsAWhole)
{
    // A valid file to cut from. The first case loses part of the closing tag; the second keeps
    // seven characters from "rate=" on and so ends inside the quoted value.
    const std::string whole = envelope("<Cube currency='USD' rate='2'/>");
    const std::string cases[] = {
        whole.substr(0, whole.size() - 10),                       // cut short
        whole.substr(0, whole.find("rate=") + 7),                 // cut inside a tag
        "<E><Cube currency='USD' rate='2'/></F>",                 // the wrong end tag
        "<E><Cube currency='USD' rate='2'/></E><E/>",             // two roots
        "<E><Cube currency='USD' rate='2'></E>",                  // an element left open
        "<E><Cube currency=USD rate='2'/></E>",                   // a value without quotes
        "<E><Cube currency='USD'rate='2'/></E>",                  // attributes run together
        "<E><Cube currency='USD' rate='2'/><!-- open </E>",       // a comment left open
        "<html><body><p>Not found</p></body></html>",             // well formed, no rates
        "<",
    };
    // Most of these texts hold a usable dollar rate before the fault. The parser must therefore
    // check the document to its end before it reports success.
    for (const std::string& text : cases) {
        const RatesFile f = parse(text);
        EXPECT_EQ(f.failure, RatesFailure::NotRates) << text;
        EXPECT_TRUE(f.rates.empty()) << text;
    }
}

// One CSV input with the decimal sign to read it with. The expected rates are the complete list
// here, as CSV adds no euro or dollar by itself.
struct CsvCase {
    const char* what;
    const char* text;
    char16_t decimal;
    RatesFailure failure;
    std::size_t ignored;
    const char* rates;
};

TEST(CurrencyRatesFile, CsvRowsOfSymbolAndRate)
{
    // CSV rates already count per dollar and are taken as they stand, so a dollar row is valid
    // only with rate 1 and any other is ignored. The first good row of a symbol wins and repeats
    // are ignored. Header and blank lines do not count as ignored: the case with bad symbols has
    // five, namely the second JPY, EURO, U2, the GBP row with a third value and the lone CHF. A
    // file without one good row is not a rates file.
    const CsvCase cases[] = {
        {"plain, LF", "JPY,150\nGBP,0.8\n", u'.', RatesFailure::None, 0, "JPY=150 GBP=0.80000000000000004"},
        {"header, CRLF, BOM", "\xEF\xBB\xBFSymbol,Rate\r\nJPY,150\r\n", u'.', RatesFailure::None, 0, "JPY=150"},
        {"quoted fields, blanks, lower case", "\"jpy\" , \"1.5e2\"\n \"gbp\",\" +0.5\"\n", u'.', RatesFailure::None, 0,
         "JPY=150 GBP=0.5"},
        {"semicolon and a decimal comma", "JPY;150,5\nGBP;0,5\n", u',', RatesFailure::None, 0, "JPY=150.5 GBP=0.5"},
        {"tab separated", "JPY\t150\n", u'.', RatesFailure::None, 0, "JPY=150"},
        {"blank lines, an empty third field", "\n\nJPY,150,\n\n", u'.', RatesFailure::None, 0, "JPY=150"},
        {"the dollar at 1 is taken, at 2 not", "USD,1\nUSD,2\nJPY,150\n", u'.', RatesFailure::None, 1,
         "USD=1 JPY=150"},
        {"a dollar at 2 first", "USD,2\nJPY,150\n", u'.', RatesFailure::None, 1, "JPY=150"},
        {"zero, negative, NaN, infinity, huge, empty", "A,0\nB,-2\nC,NaN\nD,inf\nE,1e999\nF,\nJPY,150\n", u'.',
         RatesFailure::None, 6, "JPY=150"},
        {"a symbol again, bad symbols, a third value, a lone field",
         "JPY,150\nJPY,1\nEURO,1\nU2,1\nGBP,1,2\nCHF\n", u'.', RatesFailure::None, 5, "JPY=150"},
        {"a grouped number is no number", "JPY,150\nKRW,\"1,300\"\n", u'.', RatesFailure::None, 1, "JPY=150"},
        {"a data-set CSV", "X,Y\n1,2\n3,4\n", u'.', RatesFailure::NotRates, 0, ""},
        {"prose", "These are today's rates.\nSee the bank's page.\n", u'.', RatesFailure::NotRates, 0, ""},
        {"only a header", "Symbol,Rate\n", u'.', RatesFailure::NotRates, 0, ""},
        {"empty", "", u'.', RatesFailure::NotRates, 0, ""},
        {"binary", "\x89PNG\r\n\x1a\n", u'.', RatesFailure::NotRates, 0, ""},
    };
    for (const CsvCase& c : cases) {
        const RatesFile f = parse(c.text, c.decimal);
        EXPECT_EQ(f.failure, c.failure) << c.what;
        // The format is set even when the file fails, and the empty and binary inputs here also
        // count as CSV.
        EXPECT_EQ(f.format, RatesFormat::Csv) << c.what;
        EXPECT_EQ(f.ignored, c.ignored) << c.what;
        EXPECT_EQ(listed(f), c.rates) << c.what;
    }
}

// Gives the tests that need real files a scratch folder of their own, since size limits and
// missing files cannot be shown with parse().
class CurrencyRatesFileDisk : public test::ScratchFolderTest {
protected:
    CurrencyRatesFileDisk() : ScratchFolderTest("tb-rates") {}
};

TEST_F(CurrencyRatesFileDisk, FilesThatCannotBeReadOrAreTooLargeAreNamedInTheirMessage)
{
    const std::string large = dir + "/large.csv";
    {
        std::ofstream out(large, std::ios::binary);
        const std::string row = "JPY,150\n";
        // The loop runs once more than the rows that fit the limit. At 4 MiB and 8 bytes a row
        // that is 524289 rows, which is 8 bytes too many.
        for (std::size_t n = 0; n <= kRatesReadLimit / row.size(); ++n)
            out << row;
    }
    const RatesFile tooLarge = readRatesFile(large);
    EXPECT_EQ(tooLarge.failure, RatesFailure::TooLarge);
    EXPECT_TRUE(tooLarge.rates.empty());
    // The message shows the name passed in and not the path that was opened, so the caller decides
    // how the file is called.
    EXPECT_EQ(ratesFailureText(tooLarge, u"/d/large.csv"), u"文件 \"/d/large.csv\" 超过 4 MiB, 没有导入。汇率没有改变。");
    // Just under the limit it is read (every row after the first is the symbol again).
    std::filesystem::resize_file(large, kRatesReadLimit);
    const RatesFile atLimit = readRatesFile(large);
    EXPECT_TRUE(atLimit.ok());
    EXPECT_EQ(atLimit.rates.size(), 1u);

    const RatesFile missing = readRatesFile(dir + "/none.xml");
    EXPECT_EQ(missing.failure, RatesFailure::Unreadable);
    // Both this file and the folder below fail as Unreadable. The status keeps the reason apart:
    // nothing there, or something that is not a regular file.
    EXPECT_EQ(missing.status, ReadStatus::Missing);
    const RatesFile folder = readRatesFile(dir);
    EXPECT_EQ(folder.failure, RatesFailure::Unreadable);
    EXPECT_EQ(folder.status, ReadStatus::NotRegular);
    EXPECT_EQ(ratesFailureText(folder, u"d"), u"无法读取文件 \"d\"。汇率没有改变。");
    // The two remaining failures, no rates and no dollar rate, must name the file or the missing
    // currency as well.
    EXPECT_NE(ratesFailureText(parse("x"), u"d").find(u"\"d\""), std::u16string::npos);
    EXPECT_NE(ratesFailureText(parse("<E><Cube currency='JPY' rate='1'/></E>"), u"d").find(u"USD"),
              std::u16string::npos);
}

// The table side: the rates go to the records of their symbols, the unknown
// ones are added or left out, and an edit that is cancelled drops it all.
class CurrencyRatesTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are used to write the text of each new rate, so they are put into currency
        // mode and recomputed before a test applies rates.
        settings.mode = Mode::Currency;
        settings.recompute();
        table.create();
    }
    // Finds the first record with the symbol, or null. The pointer leads into the table's own
    // list, so the tests look it up again after each change and do not keep it.
    const CurrencyRecord* record(std::u16string_view symbol) const
    {
        for (const CurrencyRecord& r : table.records())
            if (r.symbol == symbol)
                return &r;
        return nullptr;
    }

    NumberSettings settings;
    CurrencyTable table;
    // Read anew for each test, because the test framework builds a new fixture object each time.
    RatesFile file = readRatesFile(kFixture);
};

TEST_F(CurrencyRatesTable, KnownSymbolsTakeTheRatesAndUnknownOnesAreAddedByTheirSymbol)
{
    ASSERT_TRUE(file.ok());
    // Asking does not change the table, so the question can be put to the user before anything is
    // applied.
    EXPECT_EQ(table.unknownSymbols(file.rates), (std::vector<std::u16string>{u"RON", u"TRY"}));
    EXPECT_EQ(ratesAddQuestion(table.unknownSymbols(file.rates)), u"列表中没有这 2 种货币: RON, TRY。把它们加入列表吗?");
    // The second argument is the user's answer to that question: true adds the unknown currencies.
    const RatesApplied applied = table.applyRates(file.rates, true, settings);
    // The eight rates of the file split into six known symbols and two new ones.
    EXPECT_EQ(applied.updated, 6u);
    EXPECT_EQ(applied.added, 2u);
    EXPECT_EQ(applied.notAdded, 0u);
    EXPECT_EQ(ratesReport(file, applied),
              u"更新了 6 种货币的汇率, 增加了 2 种货币, 忽略了 0 个条目。\n汇率日期: 2026-12-17");
    // The language is global. The check that follows is an EXPECT and not an ASSERT, so the test
    // goes on after a mismatch and still sets Chinese again.
    res::setLanguage(res::Language::English);
    EXPECT_EQ(ratesReport(file, applied), u"Rates updated for 6 currencies, 2 currencies added, 0 entries ignored.\n"
                                          u"Rates of 2026-12-17");
    res::setLanguage(res::Language::Chinese);

    ASSERT_NE(record(u"EUR"), nullptr);
    EXPECT_EQ(record(u"EUR")->rate, 1 / kDollarsPerEuro);
    // A record keeps its rate as a number and as text. Both must change together, or the list
    // would show the old rate.
    EXPECT_EQ(record(u"EUR")->rateText, CurrencyTable::rateTextFor(1 / kDollarsPerEuro, settings));
    EXPECT_EQ(record(u"ISK")->name, u"Iceland Kronur"); // a name stays as it was
    ASSERT_NE(record(u"TRY"), nullptr);
    // The file gives no names, so a currency without a built-in one is named by its symbol.
    EXPECT_EQ(record(u"TRY")->name, u"TRY");
    EXPECT_TRUE(record(u"TRY")->visible);
    EXPECT_EQ(record(u"TRY")->rate, 35.2140 / kDollarsPerEuro);
    // The built-in table has 56 records and two were added.
    EXPECT_EQ(table.records().size(), 58u);
    // Additions must keep the order by symbol.
    EXPECT_TRUE(std::is_sorted(table.records().begin(), table.records().end(),
                               [](const CurrencyRecord& a, const CurrencyRecord& b) { return a.symbol < b.symbol; }));
    // The selection stays on its currencies.
    EXPECT_EQ(table.records()[std::size_t(table.fromIndex())].symbol, u"ARS");
    EXPECT_EQ(table.records()[std::size_t(table.toIndex())].symbol, u"AUD");
}

TEST_F(CurrencyRatesTable, LeftOutSymbolsCountAsIgnoredAndABuiltInNameIsUsedAgain)
{
    // EUR removed by the user comes back with its built-in name.
    table.remove(int(record(u"EUR") - table.records().data()));
    ASSERT_EQ(record(u"EUR"), nullptr);
    // Here the negative JPY rate is dropped during parsing, which leaves two usable rates and one
    // ignored entry.
    RatesFile withBad = parse("EUR,0.9\nTRY,32\nJPY,-1\n");
    const RatesApplied declined = table.applyRates(withBad.rates, false, settings);
    EXPECT_EQ(declined.updated, 0u);
    EXPECT_EQ(declined.notAdded, 2u);
    // The report adds up both kinds of loss: one entry ignored in the file and two symbols not
    // added make 3. A CSV file has no date, so the date line is left out.
    EXPECT_EQ(ratesReport(withBad, declined), u"更新了 0 种货币的汇率, 增加了 0 种货币, 忽略了 3 个条目。");
    EXPECT_EQ(record(u"EUR"), nullptr);

    // The same rates are applied once more with the other answer. Declining them before left
    // nothing behind that would get in the way.
    const RatesApplied added = table.applyRates(withBad.rates, true, settings);
    EXPECT_EQ(added.added, 2u);
    ASSERT_NE(record(u"EUR"), nullptr);
    EXPECT_EQ(record(u"EUR")->name, u"Euro Member Countries Euro");
    EXPECT_EQ(record(u"EUR")->rate, 0.9);
}

TEST_F(CurrencyRatesTable, EveryRecordOfASymbolIsUpdatedAndCancelUndoesTheImport)
{
    // A second record with a symbol that is already in the table. The table allows this, so an
    // update must not stop at the first match.
    table.add(u"JPY", u"Yen again", 1);
    // A copy of the records, not a reference, as it must outlast the changes made below.
    const std::vector<CurrencyRecord> before = table.records();
    table.beginEdit();
    const RatesApplied applied = table.applyRates(file.rates, true, settings);
    // The count is of records and not of symbols: the six known symbols and the second JPY record
    // give 7.
    EXPECT_EQ(applied.updated, 7u);
    for (const CurrencyRecord& r : table.records()) {
        if (r.symbol == u"JPY") {
            EXPECT_EQ(r.rate, 162.41 / kDollarsPerEuro);
        }
    }
    table.cancelEdit();
    // Also shows that RON and TRY are gone again, and it guards the indexing in the loop below.
    ASSERT_EQ(table.records().size(), before.size());
    // Compares position by position, so the order of the records must be restored along with their
    // rates.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(table.records()[i].symbol, before[i].symbol);
        EXPECT_EQ(table.records()[i].rate, before[i].rate);
    }
}

} // namespace
} // namespace tb
