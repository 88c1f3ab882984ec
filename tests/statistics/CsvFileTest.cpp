// CSV data sets: the reader's cases, the skipped-line report, the size limit
// and the export that reads back bit for bit.
#include "statistics/CsvFile.h"
#include "statistics/StatDataSet.h"

#include "tests/engine/ScratchFolderTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>

namespace tb {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Wraps the text's bytes without copying them. The length goes along, so nothing depends on a
// terminating zero; an empty text is a view of size 0.
CsvImport parse(std::string_view text, char16_t decimal = u'.')
{
    return parseCsv({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, decimal);
}

// One input with the whole result expected of it. x and y are separate lists and may differ in
// length; skipped counts refused rows, and a header row is not among them.
struct CsvCase {
    const char* name;
    std::string_view text;
    char16_t decimal;
    std::vector<double> x, y;
    bool header;
    std::size_t skipped;
};

TEST(CsvFile, ReadsTheFilesSpreadsheetsWrite)
{
    using namespace std::literals;
    // The two columns fill independently: in "1,\n,2\n3,4" the 2 joins Y although its row has no
    // X, giving {1, 3} and {2, 4}. Text in the first row makes a header, but "nan" there counts as
    // a refused value: that case expects no header and four skips (nan, inf, -Infinity, 1e400). A
    // number too small for a double is kept as 0 (1e-400), while one too large is refused. With
    // the decimal comma set, "1,5;2,25" splits at the semicolon, yet "1,5" alone is two fields.
    const CsvCase cases[] = {
        {"one column", "1\n2.5\n-3\n", u'.', {1, 2.5, -3}, {}, false, 0},
        {"two columns, CRLF, no final break", "1,2\r\n3,4", u'.', {1, 3}, {2, 4}, false, 0},
        {"BOM and header", "\xEF\xBB\xBFX,Y\n1,2\n", u'.', {1}, {2}, true, 0},
        {"quoted fields, a doubled quote in the header", "\"a\"\"b\",\"y\"\n\"1.5\",\"2\"\n", u'.', {1.5}, {2}, true, 0},
        {"a quoted line break stays in its field", "\"X\nlabel\",Y\n1,2\n", u'.', {1}, {2}, true, 0},
        {"semicolon with decimal comma", "1,5;2,25\n-0,5;3\n", u',', {1.5, -0.5}, {2.25, 3}, false, 0},
        {"decimal comma unused when comma separates", "1,5\n", u',', {1}, {5}, false, 0},
        {"tab separated", "1\t2\n3\t4\n", u'.', {1, 3}, {2, 4}, false, 0},
        {"empty fields add nothing", "1,\n,2\n3,4\n", u'.', {1, 3}, {2, 4}, false, 0},
        {"empty and blank lines", "\n1,2\n\n , \n3,4\n\n", u'.', {1, 3}, {2, 4}, false, 0},
        {"ragged rows: an empty third field is fine", "1,2,\n3\n", u'.', {1, 3}, {2}, false, 0},
        {"a third value skips the row", "1,2,3\n4,5\n", u'.', {4}, {5}, false, 1},
        {"huge and tiny numbers", "1.7976931348623157e308,4.9e-324\n1e-400,+7\n", u'.',
         {1.7976931348623157e308, 0}, {4.9e-324, 7}, false, 0},
        {"NaN, infinity and overflow are refused", "nan\ninf\n-Infinity\n1e400\n2\n", u'.', {2}, {}, false, 4},
        {"text after the header row is skipped", "X\n1\nabc\n1.5x\n2\n", u'.', {1, 2}, {}, true, 2},
        {"spaces around numbers", " 1 , 2 \n", u'.', {1}, {2}, false, 0},
        {"lone CR line ends", "1,2\r3,4\r", u'.', {1, 3}, {2, 4}, false, 0},
        {"an empty file", "", u'.', {}, {}, false, 0},
    };
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvImport r = parse(c.text, c.decimal);
        // Skipped rows and an empty file still count as a successful read; the status tells about
        // the file, not about its rows.
        EXPECT_TRUE(r.ok());
        // Compared with ==, not within a tolerance, so a parsed value one bit off fails.
        EXPECT_THAT(r.x, ElementsAreArray(c.x));
        EXPECT_THAT(r.y, ElementsAreArray(c.y));
        EXPECT_EQ(r.header, c.header);
        EXPECT_EQ(r.skippedCount, c.skipped);
    }
}

TEST(CsvFile, ReportsTheFirstSkippedLinesWithTheirReasons)
{
    // A quoted line break moves the later rows' line numbers on.
    std::string text = "X,Y\n\"1\n\",nan\n";
    for (int i = 0; i < 8; ++i)
        text += "x\n";
    const CsvImport r = parse(text);
    EXPECT_EQ(r.skippedCount, 9u);
    // The count goes on past the list, which stops at kReportedSkips. This is an ASSERT because
    // the checks below index up to entry 4.
    ASSERT_EQ(r.firstSkipped.size(), kReportedSkips);
    EXPECT_EQ(r.firstSkipped[0].line, 2u);
    EXPECT_EQ(r.firstSkipped[0].reason, CsvSkip::NotFinite);
    EXPECT_EQ(r.firstSkipped[1].line, 4u);
    EXPECT_EQ(r.firstSkipped[1].reason, CsvSkip::NotANumber);
    EXPECT_EQ(r.firstSkipped[4].line, 7u);
}

TEST(CsvFile, ExportWritesTheHeaderAndShortestPointNumbers)
{
    // Four X against one Y: the rows run to the longer list and the missing Y leaves an empty
    // field after the comma. -0.0 has to keep its sign in the text, or it would come back as +0.
    const double xs[] = {0.1, -0.0, 1e300, 3};
    const double ys[] = {1.0 / 3};
    EXPECT_EQ(csvText(xs, ys), "X,Y\r\n0.1,0.3333333333333333\r\n-0,\r\n1e+300,\r\n3,\r\n");
    // With X as the short list the empty field comes first, so the value still lands in the Y
    // column.
    EXPECT_EQ(csvText({}, ys), "X,Y\r\n,0.3333333333333333\r\n");
}

// Gives each test a scratch folder, dir, and the three objects that every StatDataSet here is
// constructed with.
class CsvFiles : public test::ScratchFolderTest {
protected:
    CsvFiles() : ScratchFolderTest("tb-csv") {}
    NumberSettings settings;
    SharedTexts texts;
    NullWarningSink sink;
};

TEST_F(CsvFiles, ExportThenImportGivesTheSameDataSetBitForBit)
{
    // A fixed seed, so a failure comes back with the same numbers on the next run.
    std::mt19937_64 random(18);
    std::vector<double> xs, ys;
    // Random 64-bit patterns taken as doubles reach widely differing exponents and both signs,
    // which evenly spread values would hardly do.
    for (int i = 0; i < 700; ++i)
        xs.push_back(std::bit_cast<double>(random()));
    // The shift leaves 53 bits, which a double holds exactly. ldexp by -40 brings them to 0 ..
    // 8192, and the subtraction to about -4000 .. 4192.
    for (int i = 0; i < 300; ++i)
        ys.push_back(std::ldexp(static_cast<double>(random() >> 11), -40) - 4e3);
    // The reader refuses NaN and infinity, so such patterns must go or they would be counted as
    // skipped.
    std::erase_if(xs, [](double v) { return !std::isfinite(v); });
    xs.push_back(std::numeric_limits<double>::denorm_min());
    xs.push_back(-0.0);

    // Swaps the lists, so that the short column with its empty fields is once Y and once X.
    for (bool yLonger : {false, true}) {
        StatDataSet set(settings, texts, sink);
        set.addValues(yLonger ? ys : xs, yLonger ? xs : ys);
        const std::string path = dir + "/data.csv";
        ASSERT_TRUE(writeCsvFile(path, set.xValues(), set.yValues()));
        // Read with a decimal comma although the export writes points: the comma separates the
        // fields here, so the points must still be taken as decimal.
        const CsvImport r = readCsvFile(path, u',');
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r.header);
        EXPECT_EQ(r.skippedCount, 0u);
        StatDataSet back(settings, texts, sink);
        // A value already in the set: replaceValues has to drop it, or nX would come out one too
        // high.
        back.addX(42);
        back.replaceValues(r.x, r.y);
        // The sizes must agree before memcmp reads 8 bytes per value from both lists.
        ASSERT_EQ(back.nX(), set.nX());
        ASSERT_EQ(back.nY(), set.nY());
        // Compares bytes because == would take -0.0 and 0.0 for equal.
        EXPECT_EQ(std::memcmp(back.xValues().data(), set.xValues().data(), 8 * set.nX()), 0);
        EXPECT_EQ(std::memcmp(back.yValues().data(), set.yValues().data(), 8 * set.nY()), 0);
        EXPECT_EQ(back.xSummary().sum, set.xSummary().sum);
    }
}

TEST_F(CsvFiles, AFileOverTheLimitOrMissingIsRefusedWhole)
{
    const std::string big = dir + "/big.csv";
    {
        // The inner block closes the stream, so the two bytes are in the file before truncate
        // changes its length.
        std::ofstream out(big);
        out << "1\n";
    }
    // truncate lengthens the file to one byte past the limit, without the test having to write
    // that much data.
    ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(kCsvReadLimit) + 1), 0);
    const CsvImport r = readCsvFile(big);
    EXPECT_EQ(r.status, ReadStatus::TooLarge);
    // The file begins with a valid "1", so an empty list shows that no part of it was taken.
    EXPECT_TRUE(r.x.empty());
    EXPECT_EQ(readCsvFile(dir + "/none.csv").status, ReadStatus::Missing);
}

} // namespace
} // namespace tb
