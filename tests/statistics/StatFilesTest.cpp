// The data-set record and ".tbf" files, the summary text file and the plot bitmap.
#include "statistics/BitmapExporter.h"
#include "statistics/StatDataSet.h"
#include "statistics/SummaryFile.h"

#include "engine/FileIo.h"
#include "tests/engine/ChildProcess.h"
#include "tests/engine/ScratchFolderTest.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace tb {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;

// Each test gets a scratch folder through the base class, and path names a file in it. Warnings go
// to a sink that the tests do not inspect, since they judge by return values, bytes and list
// contents.
class StatFilesTest : public test::ScratchFolderTest {
protected:
    StatFilesTest() : ScratchFolderTest("tb-statfiles") {}
    std::string path(const char* name) const { return dir + "/" + name; }
    static std::uint32_t u32At(const Bytes& b, std::size_t at)
    {
        // Reads four bytes, lowest first. The top byte is cast to unsigned before its shift,
        // because 0x80 or more moved up by 24 bits would reach the sign bit of an int.
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
    }

    NumberSettings settings;
    SharedTexts texts;
    NullWarningSink sink;
    StatDataSet data{settings, texts, sink};
};

TEST_F(StatFilesTest, RecordBytes)
{
    // A record is the marker 0x4D, a one-byte X count, the X values, a one-byte Y count and the Y
    // values. Values are eight-byte doubles, lowest byte first, so 1.0 ends in F0 3F. Both counts
    // are written even when they are 0.
    EXPECT_EQ(data.recordBytes(), (Bytes{0x4D, 0, 0}));
    data.addX(1.0);
    EXPECT_EQ(data.recordBytes(), (Bytes{0x4D, 1, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0}));
    data.clearAll();
    data.addY(2.0);
    data.addY(-0.5);
    EXPECT_EQ(data.recordBytes(), (Bytes{0x4D, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0x40,
                                         0, 0, 0, 0, 0, 0, 0xE0, 0xBF}));
}

TEST_F(StatFilesTest, RecordInsideAStream)
{
    data.addX(1.5);
    data.addY(-2);
    data.addY(8);
    // The stream starts with a byte that is not part of the record, so reading has to begin at
    // position 1 and the record must not assume it owns the stream.
    Bytes stream{0x11};
    ByteWriter w(stream);
    data.saveState(w);
    w.u8(0x63); // the next block of the caller

    StatDataSet other(settings, texts, sink);
    ByteReader r(stream, 1);
    other.loadState(r);
    EXPECT_THAT(other.xValues(), ElementsAre(1.5));
    EXPECT_THAT(other.yValues(), ElementsAre(-2, 8));
    EXPECT_EQ(other.ySummary().sum, 6);
    EXPECT_EQ(texts.resultText3, u"2");
    std::uint8_t next = 0;
    // The reader must stand right behind the record, or the caller's next block would be read from
    // the wrong place.
    ASSERT_TRUE(r.u8(next));
    EXPECT_EQ(next, 0x63);

    // No record at the position: emptied, position unchanged.
    ByteReader foreign(stream, 0);
    other.loadState(foreign);
    EXPECT_EQ(foreign.position(), 0u);
    EXPECT_EQ(other.nX(), 0u);
    EXPECT_EQ(other.nY(), 0u);
    EXPECT_EQ(other.xSummary().sum, 0);
    EXPECT_EQ(texts.resultText2, u"0");

    // readRecord appends.
    ByteReader again(stream, 1);
    // The value 9 stays in front of the loaded 1.5: loadState replaces the lists, readRecord does
    // not.
    other.addX(9);
    EXPECT_TRUE(other.readRecord(again));
    EXPECT_THAT(other.xValues(), ElementsAre(9, 1.5));
}

TEST_F(StatFilesTest, ShortRecordsKeepTheWholeValues)
{
    // 27 bytes: X values at 2 to 9 and 10 to 17, the Y count at 18 and the Y value at 19 to 26. A
    // value counts once its eighth byte is there, so 9 bytes give no X value and 10 give one.
    const Bytes full{0x4D, 2, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40,
                     1, 0, 0, 0, 0, 0, 0, 0x08, 0x40};
    struct Case {
        std::size_t length;
        std::size_t nX, nY;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {9, 0, 0}, {10, 1, 0},
                 {17, 1, 0}, {18, 2, 0}, {19, 2, 0}, {26, 2, 0}, {27, 2, 1}};
    for (const auto& c : cases) {
        data.addX(42); // replaced by every load
        data.loadBytes(std::span<const std::uint8_t>(full).first(c.length));
        SCOPED_TRACE(c.length);
        EXPECT_EQ(data.nX(), c.nX);
        EXPECT_EQ(data.nY(), c.nY);
        if (c.nX == 2) {
            EXPECT_THAT(data.xValues(), ElementsAre(1, 2));
        }
    }
    EXPECT_THAT(data.yValues(), ElementsAre(3));

    // Inside a stream a cut record ends at the last byte.
    ByteReader r(std::span<const std::uint8_t>(full).first(14));
    // 14 bytes end in the middle of the second X value. The record is still accepted, and the
    // leftover bytes are consumed.
    EXPECT_TRUE(data.readRecord(r));
    EXPECT_TRUE(r.atEnd());
}

TEST_F(StatFilesTest, ForeignAndCountOnlyFiles)
{
    data.addX(1);
    // loadBytes empties the set when the bytes are no record. loadFile, tested further down,
    // refuses such a file and keeps the values.
    data.loadBytes(Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
    EXPECT_EQ(data.nX(), 0u);
    data.loadBytes({});
    EXPECT_EQ(data.nX(), 0u);

    // Three X values and a Y count of 0, built by hand. Without a partner they form no pair, so
    // all four models must report too few pairs.
    Bytes threeX{0x4D, 3};
    for (double v : {1.0, 2.0, 3.0}) {
        ByteWriter w(threeX);
        w.f64(v);
    }
    threeX.push_back(0);
    data.loadBytes(threeX);
    EXPECT_EQ(data.nX(), 3u);
    EXPECT_EQ(data.nY(), 0u);
    EXPECT_EQ(data.pairCount(), 0u);
    for (int m = 0; m < 4; ++m) {
        EXPECT_TRUE(data.model(m)->notAvailable());
        EXPECT_EQ(data.model(m)->failureCode(), RegressionModel::TooFewPairs);
    }
}

TEST_F(StatFilesTest, LongListsWriteAConsistentRecord)
{
    // A one-byte count cannot hold 300, so the record takes the first 255 values and says 255. A
    // count that disagreed with the values written would make a reader look for the Y count in the
    // wrong place.
    for (int i = 0; i < 300; ++i)
        data.addX(i);
    data.addY(-1);
    Bytes stream;
    ByteWriter w(stream);
    data.writeRecord(w);
    w.u8(0x63);
    // Marker and two counts make 3 bytes, then come 256 doubles and the caller's own byte. The Y
    // count sits right after the X values, at 2 + 8*255.
    ASSERT_EQ(stream.size(), 3u + 8 * (255 + 1) + 1);
    EXPECT_EQ(stream[1], 255);
    EXPECT_EQ(stream[2 + 8 * 255], 1);

    StatDataSet other(settings, texts, sink);
    ByteReader r(stream);
    other.loadState(r);
    EXPECT_EQ(other.nX(), 255u);
    // The values equal their indices, so a last value of 254 shows that the first 255 were kept.
    EXPECT_EQ(other.xValues().back(), 254);
    EXPECT_THAT(other.yValues(), ElementsAre(-1));
    std::uint8_t next = 0;
    ASSERT_TRUE(r.u8(next));
    EXPECT_EQ(next, 0x63);
    EXPECT_EQ(data.nX(), 300u); // memory keeps every value
}

TEST_F(StatFilesTest, SaveAndLoadFiles)
{
    data.addX(0.1);
    data.addX(-7e300);
    data.addY(3);
    ASSERT_TRUE(data.saveFile(path("set.tbf")));
    EXPECT_EQ(*test::fileBytes(path("set.tbf")), data.recordBytes());

    StatDataSet other(settings, texts, sink);
    other.addY(5);
    // A failed load must not touch the set. Unreadable means that no bytes could be had;
    // NotADataSet means that they were read and rejected.
    EXPECT_EQ(other.loadFile(path("missing.tbf")), FileLoad::Unreadable);
    EXPECT_THAT(other.yValues(), ElementsAre(5)); // unchanged
    // An empty or foreign file is refused, the data kept.
    for (const Bytes& foreign : {Bytes{}, Bytes{'h', 'e', 'l', 'l', 'o', '\n'}}) {
        ASSERT_TRUE(writeFileAtomically(path("foreign.txt"), foreign));
        EXPECT_EQ(other.loadFile(path("foreign.txt")), FileLoad::NotADataSet);
        EXPECT_THAT(other.yValues(), ElementsAre(5));
    }
    ASSERT_EQ(other.loadFile(path("set.tbf")), FileLoad::Loaded);
    EXPECT_THAT(other.xValues(), ElementsAre(0.1, -7e300));
    EXPECT_THAT(other.yValues(), ElementsAre(3));

    EXPECT_FALSE(data.saveFile(path("no-such-dir/x.tbf")));

    // Bytes after the record make it no data-set file: the lists stay.
    Bytes trailing = data.recordBytes();
    trailing.insert(trailing.end(), {1, 2, 3});
    ASSERT_TRUE(writeFileAtomically(path("trailing.tbf"), trailing));
    // The added 8 makes the lists differ from what the file holds, so a load that replaced them
    // before noticing the extra bytes would be caught.
    other.addY(8);
    EXPECT_EQ(other.loadFile(path("trailing.tbf")), FileLoad::NotADataSet);
    EXPECT_THAT(other.yValues(), ElementsAre(3, 8));
}

// A file that is not a data set (a picture, a text, a cut or padded file, a
// folder) is refused after reading it whole, and the values the user has stay.
TEST_F(StatFilesTest, ForeignFilesKeepTheDataSet)
{
    for (int i = 0; i < 300; ++i)
        data.addX(i);
    data.addY(1);
    // More than 255 X values, so these bytes hold a record and an extension for the other 45. The
    // cases below damage either part.
    const Bytes good = data.recordBytes();
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // A cut at 100 bytes falls inside the thirteenth X value, as twelve end at byte 98. The raised
    // count sits just behind the extension's tag, at 3 + 8*256 + 1, and claims 46 values where 45
    // follow.
    std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"picture", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
        {"marker only", {0x4D}},
        {"record cut", Bytes(good.begin(), good.begin() + 100)},
        {"extension cut", Bytes(good.begin(), good.end() - 1)},
        {"extension padded", [&] { Bytes b = good; b.push_back(0); return b; }()},
        {"extension count too high", [&] { Bytes b = good; b[3 + 8 * 256 + 1] = 46; return b; }()},
    };
    // An extension after an X list that the record did not fill.
    Bytes unfilled{0x4D, 1, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, StatDataSet::kExtensionTag, 1, 0, 0, 0, 0, 0, 0, 0,
                   0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    cases.push_back({"extension after a short list", unfilled});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The check on the bytes and the load from disk have to agree, and the value 5 shows that
        // the refused load changed nothing.
        EXPECT_FALSE(StatDataSet::isDataSetFile(c.bytes));
        ASSERT_TRUE(writeFileAtomically(path("f.tbf"), c.bytes));
        StatDataSet other(settings, texts, sink);
        other.addX(5);
        EXPECT_EQ(other.loadFile(path("f.tbf")), FileLoad::NotADataSet);
        EXPECT_THAT(other.xValues(), ElementsAre(5));
    }
    // A FIFO chosen in the dialog: refused at once, not waited on.
    const std::string fifo = path("fifo.tbf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears. Running the load in a
    // child process keeps such a wait out of the test itself; exit code 0 stands for the expected
    // Unreadable.
    EXPECT_EQ(test::runInChild(
                  [&] {
                      StatDataSet other(settings, texts, sink);
                      return other.loadFile(fifo) == FileLoad::Unreadable ? 0 : 1;
                  },
                  5),
              0);
    EXPECT_TRUE(StatDataSet::isDataSetFile(good));
    EXPECT_TRUE(StatDataSet::isDataSetFile(Bytes{0x4D, 0, 0}));
    StatDataSet other(settings, texts, sink);
    EXPECT_EQ(other.loadFile(dir), FileLoad::Unreadable);
}

// More than 255 values: the first 255 of each list stay a record of today's
// layout, which a reader of the record alone takes whole; the rest follow in
// the extension, and every value comes back, bit for bit.
TEST_F(StatFilesTest, LongListsRoundTripThroughTheExtension)
{
    // 300 X and 256 Y values put both lists over the limit, Y by a single value. The fractions and
    // the tiny magnitudes would show any loss of precision on the way through the file.
    std::vector<double> xs, ys;
    for (int i = 0; i < 300; ++i)
        xs.push_back(i * 0.1 - 3);
    for (int i = 0; i < 256; ++i)
        ys.push_back(-i * 1e-300);
    data.addValues(xs, ys);
    ASSERT_TRUE(data.saveFile(path("long.tbf")));
    const Bytes bytes = *test::fileBytes(path("long.tbf"));
    // The record holds 2*255 = 510 values behind 3 bytes of marker and counts. The extension adds
    // 9 bytes of tag and counts and the remaining 45 + 1 values.
    ASSERT_EQ(bytes.size(), 3 + 8 * 510 + 9 + 8 * (45 + 1));
    EXPECT_EQ(bytes[1], 255);
    EXPECT_EQ(bytes[3 + 8 * 510], StatDataSet::kExtensionTag);

    StatDataSet back(settings, texts, sink);
    ASSERT_EQ(back.loadFile(path("long.tbf")), FileLoad::Loaded);
    EXPECT_THAT(back.xValues(), ::testing::ElementsAreArray(xs));
    EXPECT_THAT(back.yValues(), ::testing::ElementsAreArray(ys));
    EXPECT_EQ(back.summaryText(), data.summaryText());
    EXPECT_EQ(texts.resultText2, u"300");

    // A reader of the record alone sees the first 255 of each, and the
    // extension's tag where its record ends.
    StatDataSet strict(settings, texts, sink);
    ByteReader r(bytes);
    ASSERT_TRUE(strict.readRecord(r));
    EXPECT_EQ(strict.nX(), 255u);
    EXPECT_EQ(strict.nY(), 255u);
    EXPECT_EQ(strict.xValues()[254], xs[254]);
    std::uint8_t next = 0;
    // peek leaves the position alone, so a caller can look for the tag and decide whether to read
    // on.
    ASSERT_TRUE(r.peek(next));
    EXPECT_EQ(next, StatDataSet::kExtensionTag);

    // At most 255 values: byte for byte the record alone.
    StatDataSet small(settings, texts, sink);
    // 255 is the largest count that needs no extension, so the size is the 3 fixed bytes plus 265
    // values.
    small.addValues(std::span(xs).first(255), std::span(ys).first(10));
    EXPECT_EQ(small.recordBytes().size(), 3 + 8 * 265u);
}

TEST_F(StatFilesTest, SummaryFile)
{
    // The text is stored as UTF-16 with the low byte first, behind the byte order mark FF FE. The
    // size is therefore 2 bytes plus 2 for each code unit, and 平, U+5E73, becomes 73 5E.
    const Bytes bytes = summaryFileBytes(data.summaryText());
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), (Bytes{0xFF, 0xFE, 0x20, 0x00, 0x58, 0x00}));
    EXPECT_EQ(bytes.size(), 2 + 2 * data.summaryText().size());
    EXPECT_EQ(summaryFileBytes(u"平\r\n"), (Bytes{0xFF, 0xFE, 0x73, 0x5E, 0x0D, 0, 0x0A, 0}));

    ASSERT_TRUE(saveSummaryFile(path("s.txt"), u"ab"));
    EXPECT_EQ(*test::fileBytes(path("s.txt")), (Bytes{0xFF, 0xFE, 'a', 0, 'b', 0}));
}

TEST_F(StatFilesTest, BitmapHeaderAndSize)
{
    for (int k : {1, 2}) {
        BitmapExporter image(240 * k, 200 * k);
        const Bytes b = image.fileBytes();
        SCOPED_TRACE(k);
        // Four bits per pixel make a row of 240 pixels 120 bytes, so the file is 118 + 120*200 =
        // 24118 bytes. Doubling both sides gives 118 + 240*400 = 96118.
        ASSERT_EQ(b.size(), k == 1 ? 24118u : 96118u);
        EXPECT_EQ(image.stride(), 120 * k);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(u32At(b, 2), b.size());
        EXPECT_EQ(u32At(b, 6), 0u);  // both reserved words
        // The pixels start after the 14-byte file header, the 40-byte info header and sixteen
        // palette entries of 4 bytes: 14 + 40 + 64 = 118.
        EXPECT_EQ(u32At(b, 10), 118u);
        EXPECT_EQ(u32At(b, 14), 40u);
        EXPECT_EQ(u32At(b, 18), 240u * k);
        EXPECT_EQ(u32At(b, 22), 200u * k);
        // Two 16-bit fields are read as one word: the plane count 1 in the low half and the 4 bits
        // per pixel in the high half.
        EXPECT_EQ(u32At(b, 26), 1u | 4u << 16); // planes, bits per pixel
        EXPECT_EQ(u32At(b, 30), 0u);
        EXPECT_EQ(u32At(b, 34), 0u);
        EXPECT_EQ(u32At(b, 38), 96u);
        EXPECT_EQ(u32At(b, 42), 96u);
        EXPECT_EQ(u32At(b, 46), 0u);
        EXPECT_EQ(u32At(b, 50), 0u);
    }
    const Bytes b = BitmapExporter(240, 200).fileBytes();
    // Palette entries are blue, green, red, 0.
    const Bytes palette(b.begin() + 54, b.begin() + 54 + 7 * 4);
    EXPECT_EQ(palette, (Bytes{0, 0, 0, 0, 255, 255, 255, 0, 200, 200, 200, 0, 0, 0, 255, 0,
                              255, 0, 0, 0, 0, 255, 0, 0, 150, 150, 150, 0}));
    // Seven of the sixteen palette entries are used; the other nine, 36 bytes, must be zero.
    EXPECT_TRUE(std::all_of(b.begin() + 54 + 28, b.begin() + 118, [](auto v) { return v == 0; }));
}

TEST_F(StatFilesTest, BitmapPixelsAreBottomUpHighNibbleFirst)
{
    // The index array runs row by row from the top, one byte per pixel, while the file stores the
    // bottom row first and two pixels per byte.
    std::vector<std::uint8_t> indices(240 * 200, BitmapExporter::White);
    indices[0] = BitmapExporter::Red;                   // top left
    indices[1] = BitmapExporter::Blue;
    indices[239] = BitmapExporter::Green;               // top right
    indices[199 * 240] = BitmapExporter::Grey;          // bottom left
    const Bytes b = BitmapExporter::encode(240, 200, indices);
    // The top row is the last of the 200 stored, so it starts 199 rows of 120 bytes behind the
    // header.
    const std::size_t top = 118 + 199 * 120, bottom = 118;
    // The left pixel takes the high half of a byte: red 3 and blue 4 give 0x34. At the right end
    // white 1 and green 5 give 0x15, and at the bottom left grey 6 and white 1 give 0x61.
    EXPECT_EQ(b[top], 0x34);
    EXPECT_EQ(b[top + 119], 0x15);
    EXPECT_EQ(b[bottom], 0x61);
    EXPECT_EQ(b[bottom + 1], 0x11);

    BitmapExporter image(5, 2); // odd width: rows padded to 4 bytes
    EXPECT_EQ(image.stride(), 4);
    image.fill(BitmapExporter::White);
    image.setPixel(4, 0, BitmapExporter::Blue);
    image.setPixel(9, 9, BitmapExporter::Red); // outside: ignored
    EXPECT_EQ(image.pixel(4, 0), BitmapExporter::Blue);
    EXPECT_EQ(image.pixel(3, 0), BitmapExporter::White);
    // The bottom row comes first. Five pixels need two and a half bytes, so the third byte uses
    // its high half, 0x10 for white and 0x40 for the blue pixel; the spare half and the padding
    // byte stay 0 even after fill.
    EXPECT_THAT(image.pixelMemory(), ElementsAre(0x11, 0x11, 0x10, 0, 0x11, 0x11, 0x40, 0));

    ASSERT_TRUE(image.writeFile(path("p.bmp")));
    EXPECT_EQ(*test::fileBytes(path("p.bmp")), image.fileBytes());
}

} // namespace
} // namespace tb
