// The skin reader on small skins made here: probing, image decoding into
// bottom-up bitmaps, the tables, scaling, and damaged skins.
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "skin/format/SkinReader.h"
#include "tests/engine/ChildProcess.h"
#include "tests/engine/ScratchFolderTest.h"
#include "tests/skinfile/SkinFixture.h"

#include <sys/stat.h>

using namespace tb;
using tbtest::SkinBytes;

namespace {

// An exact-size copy, so that a read past the end is a heap overflow the
// sanitizer build sees.
struct Exact {
    // A vector may own more memory than its size, and a short read past the end could stay inside
    // that spare room. This array has none.
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
    explicit Exact(const std::vector<std::uint8_t>& v) : data(new std::uint8_t[v.size()]), size(v.size())
    {
        std::copy(v.begin(), v.end(), data.get());
    }
    // The view is valid only while this object lives, so tests keep the object in a named
    // variable.
    std::span<const std::uint8_t> span() const { return {data.get(), size}; }
};

// Gives each test a scratch folder. Tests use it through an alias, whose name becomes the name of
// the test suite.
class TempDir : public test::ScratchFolderTest {
protected:
    TempDir() : ScratchFolderTest("tb-skinreader") {}
    std::filesystem::path write(const std::string& name, const std::vector<std::uint8_t>& b)
    {
        auto p = std::filesystem::path(dir) / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return p;
    }
};

using SkinProbeTest = TempDir;

TEST_F(SkinProbeTest, SizeAndFormatLevelsDecideValidityAndCompatibility)
{
    // Validity and compatibility are judged apart. ok needs the recorded size to equal the file
    // size, and compatible needs both levels to reach 2, so levels 3 and 2 pass while 2 and 1 do
    // not. The row with size 277 is compatible without being ok.
    struct Case {
        std::size_t fileSize;
        std::int64_t totalSize;
        std::uint8_t levelA, levelB;
        bool ok, compatible;
    } cases[] = {
        {276, 276, 2, 2, true, true},   // exactly a header
        {276, 277, 2, 2, false, true},  // first word one more than the size
        {300, 300, 3, 2, true, true},
        {300, 300, 2, 1, true, false},  // a skin, but not for this version
        {300, 300, 1, 2, true, false},
    };
    for (const auto& c : cases) {
        SkinBytes s;
        s.bytes.resize(c.fileSize);
        s.header.formatLevelA = c.levelA;
        s.header.formatLevelB = c.levelB;
        s.header.skinId = 4711;
        const auto p = write("s.tsk", s.finish(c.totalSize));
        const SkinProbe r = SkinReader::probeFile(p);
        EXPECT_EQ(r.ok, c.ok) << c.fileSize << " " << c.totalSize;
        EXPECT_EQ(r.compatible, c.compatible) << int(c.levelA) << "," << int(c.levelB);
        // The id and the recorded size are reported for every row, even the one refused for its
        // size.
        EXPECT_EQ(r.skinId, 4711);
        EXPECT_EQ(r.totalSize, std::uint32_t(c.totalSize));
    }
}

TEST_F(SkinProbeTest, ShortOrMissingFilesAreNotSkins)
{
    // One byte less than a header. The first two bytes hold 275 as 0x13, 0x01, low byte first, so
    // the recorded size is right and only the length can be the reason for the refusal.
    std::vector<std::uint8_t> shortFile(275, 0);
    shortFile[0] = 275 & 0xFF;
    shortFile[1] = 275 >> 8;
    EXPECT_FALSE(SkinReader::probeFile(write("short.tsk", shortFile)).ok);
    EXPECT_FALSE(SkinReader::probeFile(std::filesystem::path(dir) / "missing.tsk").ok);
    EXPECT_FALSE(SkinReader::probeFile(dir).ok); // a folder
}

// Only regular files of at most the loader's limit are skins: a device named in
// the registry, a FIFO (which would block the open) or a huge file is none, and
// the install check gives the reason.
TEST_F(SkinProbeTest, SpecialAndOversizedFilesAreNeitherListedNorInstallable)
{
    EXPECT_FALSE(SkinReader::probeFile("/dev/zero").ok);
    EXPECT_EQ(SkinReader::checkFile("/dev/zero"), SkinFileCheck::NotRegular);
    const auto fifo = std::filesystem::path(dir) / "fifo.tsk";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading waits for a writer, so the two checks run in a child process
    // where a wait would not hold up this one. The function returns 0 only when both hold.
    EXPECT_EQ(tb::test::runInChild(
                  [&] {
                      return !SkinReader::probeFile(fifo).ok
                              && SkinReader::checkFile(fifo) == SkinFileCheck::NotRegular
                          ? 0
                          : 1;
                  },
                  5),
              0);

    // A sparse file just over the limit whose header records its size.
    const std::uint64_t huge = SkinReader::kMaxFileSize + 1;
    SkinBytes s;
    s.bytes.resize(300);
    const auto big = write("big.tsk", s.finish(std::int64_t(huge)));
    // Stretching the file makes its real size equal the recorded one, so the limit alone can
    // refuse it. Without that match, the wrong size would be a second reason.
    std::filesystem::resize_file(big, huge);
    EXPECT_FALSE(SkinReader::probeFile(big).ok);
    EXPECT_EQ(SkinReader::checkFile(big), SkinFileCheck::TooLarge);

    // The header records 301 for a file of 300 bytes.
    SkinBytes cut;
    cut.bytes.resize(300);
    EXPECT_EQ(SkinReader::checkFile(write("cut.tsk", cut.finish(301))), SkinFileCheck::WrongSize);
    // Too short to hold a header, so the answer is NotASkin and not WrongSize.
    EXPECT_EQ(SkinReader::checkFile(write("short.tsk", std::vector<std::uint8_t>(100, 1))), SkinFileCheck::NotASkin);
    EXPECT_EQ(SkinReader::checkFile(std::filesystem::path(dir) / "missing.tsk"), SkinFileCheck::Missing);
    SkinBytes good;
    good.bytes.resize(300);
    SkinProbe p;
    // The second argument is optional and receives the probe result of the same file.
    EXPECT_EQ(SkinReader::checkFile(write("good.tsk", good.finish(300)), &p), SkinFileCheck::Ok);
    EXPECT_TRUE(p.ok);
}

TEST(SkinPngTest, DecodesIntoBottomUpBgrRowsPaddedToFourBytes)
{
    // 3 x 2: 9 bytes of pixels per row, stored in 12.
    const auto png = tbtest::makePng({3, 2}, [](int x, int y) { return std::uint32_t(0x10 * (x + 1) << 16 | 0x0A << 8 | (y + 1)); });
    // In the picture above, red is 0x10 times x + 1, green is fixed and blue is y + 1, so a
    // swapped channel, row or column shows up in the expected bytes.
    std::vector<std::uint8_t> bytes = png;
    bytes.insert(bytes.begin(), 5, std::uint8_t(0xEE)); // the stream need not start at 0
    const Exact e(bytes);
    const auto img = SkinReader::decodePngImage(e.span(), 5);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 3);
    EXPECT_EQ(img->height, 2);
    ASSERT_EQ(img->bits.size(), 24u);
    // The first stored row is the bottom one (y = 1): blue, green, red per pixel.
    const std::uint8_t expected[24] = {2, 0x0A, 0x10, 2, 0x0A, 0x20, 2, 0x0A, 0x30, 0, 0, 0,
                                       1, 0x0A, 0x10, 1, 0x0A, 0x20, 1, 0x0A, 0x30, 0, 0, 0};
    EXPECT_TRUE(std::equal(img->bits.begin(), img->bits.end(), expected));
    // pixel() counts rows from the top although storage starts at the bottom. Pixel (2, 0) is
    // therefore read from byte 12 + 2 * 3 = 18 on, which holds 1, 0x0A, 0x30.
    EXPECT_EQ(img->pixel(2, 0), skinRgb(0x30, 0x0A, 1));
}

TEST(SkinPngTest, InterlacedStreamsGiveTheSamePixels)
{
    // 9 by 7 pixels are enough for each of the seven Adam7 passes to hold some, and the 27 bytes
    // of a row also need one byte of padding.
    auto f = [](int x, int y) { return std::uint32_t((x * 37 + y * 11) & 0xFFFFFF); };
    const auto plain = tbtest::makePng({9, 7}, f);
    const auto laced = tbtest::makePng({9, 7, PNG_COLOR_TYPE_RGB, 8, true}, f);
    const auto a = SkinReader::decodePngImage(plain, 0), b = SkinReader::decodePngImage(laced, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->bits, b->bits);
}

TEST(SkinPngTest, OtherKindsAndDamagedStreamsGiveNoImage)
{
    // The empty functions are never called, as makePng asks for colours only for 8-bit RGB.
    const std::vector<std::uint8_t> others[] = {
        tbtest::makePng({4, 4, PNG_COLOR_TYPE_PALETTE, 8}, {}),
        tbtest::makePng({4, 4, PNG_COLOR_TYPE_RGBA, 8}, {}),
        tbtest::makePng({4, 4, PNG_COLOR_TYPE_GRAY, 8}, {}),
        tbtest::makePng({4, 4, PNG_COLOR_TYPE_RGB, 16}, {}),
    };
    for (const auto& png : others) {
        // An empty vector would mean that the encoder failed, and the refusal below would then say
        // nothing about the kind of picture.
        ASSERT_FALSE(png.empty());
        EXPECT_FALSE(SkinReader::decodePngImage(png, 0));
    }
    const auto good = tbtest::solidPng(40, 30);
    // The cuts fall inside the 8-byte signature, inside the header chunk, halfway, and one byte
    // before the closing chunk. That chunk takes 12 bytes, so cutting 13 also takes the last
    // checksum byte of the chunk before it.
    for (std::size_t cut : {std::size_t(3), std::size_t(20), good.size() / 2, good.size() - 13}) {
        const Exact e(std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(cut)));
        EXPECT_FALSE(SkinReader::decodePngImage(e.span(), 0)) << cut;
    }
    auto corrupt = good;
    corrupt[good.size() / 2] ^= 0xFF; // CRC no longer matches
    EXPECT_FALSE(SkinReader::decodePngImage(corrupt, 0));
    auto notPng = good;
    notPng[1] = 'Q';
    EXPECT_FALSE(SkinReader::decodePngImage(notPng, 0));
    // An offset equal to the size leaves no bytes at all. The next one lies so near the 32-bit
    // limit that adding 16 to it would wrap to 0.
    EXPECT_FALSE(SkinReader::decodePngImage(good, std::uint32_t(good.size())));
    EXPECT_FALSE(SkinReader::decodePngImage(good, 0xFFFFFFF0u));
}

TEST(SkinPngTest, HugeDeclaredSizesAreRefused)
{
    auto png = tbtest::solidPng(1, 1);
    // Width field of the header chunk set to 100000 (CRC left stale: refused either way).
    png[16] = 0;
    // The width starts at byte 16, after the signature (8), the chunk length (4) and its type (4),
    // with the high byte first. 0x000186A0 is 100000.
    png[17] = 1;
    png[18] = 0x86;
    png[19] = 0xA0;
    EXPECT_FALSE(SkinReader::decodePngImage(png, 0));
}

// A skin with every table, one image and the key faces of two modes.
struct SmallSkin {
    SkinBytes s;
    std::uint32_t image = 0;
    SmallSkin()
    {
        // The left pixel is blue and the right one red, so tests can see mirrored columns or
        // swapped channels. Two header fields share this one stream.
        image = s.append(tbtest::makePng({2, 1}, [](int x, int) { return x ? 0xFF0000u : 0x0000FFu; }));
        s.header.keyImage = image;
        s.header.windowFrameImage = image;
        s.header.backgroundKind = 0;
        s.header.backgroundColour = skinRgb(1, 2, 3);
        s.header.shadowColour = skinRgb(4, 5, 6);
        s.header.highlightColour = skinRgb(7, 8, 9);
        // Takes the offset at which the table starts. The records must follow at once, since
        // anything appended in between would be read as the first of them.
        s.header.panelLabels = s.appendU16();
        // The fields depend on i, so a test of the last record also proves the step between
        // records: number 17 is 17, 117, 34, 51, 10, 5.
        for (int i = 0; i < 18; ++i)
            s.appendU16(i, 100 + i, 2 * i, 3 * i, 10, 5);
        // The three sprite tables count their source x from 0, 10 and 30, so a record read from
        // the wrong table is noticed.
        s.header.simpleSprites = s.appendU16();
        for (int i = 0; i < 5; ++i)
            s.appendU16(1, 2, i, 0, 37, 33);
        s.header.scientificSprites = s.appendU16();
        for (int i = 0; i < 11; ++i)
            s.appendU16(0, 0, 10 + i, 0, 37, 25);
        s.header.moneySprites = s.appendU16();
        for (int i = 0; i < 5; ++i)
            s.appendU16(0, 0, 30 + i, 0, 57, 21);
        // A key face is seven 16-bit values, 14 bytes, with the key code first. This record and
        // the next one form one list, and the third is a list of its own.
        const auto first = s.appendU16(12, 5, 6, 0, 0, 9, 11);
        s.appendU16(13, 5, 6, 9, 0, 9, 11);
        const auto second = s.appendU16(84, 3, 4, 18, 0, 20, 11);
        // count1 2 with junk in the upper bytes, then the second list of 1.
        s.header.keyFaces[0] = {0x1234502, first, 1, second, 7, 0xFFFFFFFF};
        // count2 0: offset2 is not read even when it points nowhere.
        s.header.keyFaces[1] = {1, second, 0, 0xFFFFFFF0, 0, 0};
    }
};

TEST(SkinReadTest, ReadsTablesAndListsInOrder)
{
    SmallSkin k;
    const Exact e(k.s.finish());
    const SkinContent c = SkinReader::read(e.span(), 0, true);
    ASSERT_TRUE(c.headerRead);
    EXPECT_EQ(c.backgroundKind, 0);
    EXPECT_EQ(c.backgroundColour, skinRgb(1, 2, 3));
    EXPECT_EQ(c.shadowColour, skinRgb(4, 5, 6));
    EXPECT_EQ(c.highlightColour, skinRgb(7, 8, 9));
    EXPECT_EQ(c.panelLabels[17], (PanelLabelRecord{17, 117, 34, 51, 10, 5}));
    EXPECT_EQ(c.spriteSet(SpriteSet::Simple)[4], (SpriteRecord{1, 2, 4, 0, 37, 33}));
    EXPECT_EQ(c.spriteSet(SpriteSet::Scientific).size(), 11u);
    EXPECT_EQ(c.spriteSet(SpriteSet::Scientific)[10].sourceX, 20);
    EXPECT_EQ(c.spriteSet(SpriteSet::Money)[0].sourceX, 30);
    // Two faces come from the first list, as the low byte of 0x1234502 is 2, and one from the
    // second. The last pair in that entry, a count of 7 with an offset far outside, adds none.
    ASSERT_EQ(c.keyFacesOf(0).size(), 3u);
    EXPECT_EQ(c.keyFacesOf(0)[0].code, 12);
    EXPECT_EQ(c.keyFacesOf(0)[1].code, 13);
    EXPECT_EQ(c.keyFacesOf(0)[2].code, 84);
    ASSERT_EQ(c.keyFacesOf(1).size(), 1u);
    EXPECT_TRUE(c.keyFacesOf(2).empty());
    EXPECT_TRUE(c.keyFacesOf(7).empty());
    ASSERT_FALSE(c.key.isNull());
    EXPECT_EQ(c.key.pixel(1, 0), skinRgb(255, 0, 0));
    // The addresses are compared because keyImage must return the picture itself and not a copy.
    EXPECT_EQ(&c.keyImage(1), &c.key);
    EXPECT_TRUE(c.simpleKey.isNull()); // offset 0 is the header, not a PNG
}

TEST(SkinReadTest, ScaleShiftDoublesPicturesAndRecordsButNotKeyCodes)
{
    SmallSkin k;
    const Exact e(k.s.finish());
    const SkinContent c = SkinReader::read(e.span(), 1, true);
    EXPECT_EQ(c.key.width, 4);
    EXPECT_EQ(c.key.height, 2);
    // Each pixel becomes a block of 2 by 2, so columns 0 and 1 are blue and columns 2 and 3 are
    // red, in both rows.
    EXPECT_EQ(c.key.pixel(1, 1), skinRgb(0, 0, 255));
    EXPECT_EQ(c.key.pixel(2, 1), skinRgb(255, 0, 0));
    EXPECT_EQ(c.panelLabels[17], (PanelLabelRecord{34, 234, 68, 102, 20, 10}));
    EXPECT_EQ(c.spriteSet(SpriteSet::Simple)[4], (SpriteRecord{2, 4, 8, 0, 74, 66}));
    // The code stays 84 while the other fields double, for example 18 to 36 and 11 to 22.
    EXPECT_EQ(c.keyFacesOf(0)[2], (KeyFaceRecord{84, 6, 8, 36, 0, 40, 22}));
}

TEST(SkinReadTest, FileSkinsMustHaveTheirSizeMemorySkinsNot)
{
    SmallSkin k;
    const Exact e(k.s.finish(12345));
    // With true as the last argument the recorded size must match the bytes, and with false it is
    // not held against the skin. Too few bytes for a header are refused even then, as the end of
    // this test shows.
    EXPECT_FALSE(SkinReader::read(e.span(), 0, true).headerRead);
    const SkinContent c = SkinReader::read(e.span(), 0, false);
    EXPECT_TRUE(c.headerRead);
    EXPECT_EQ(c.keyFacesOf(0).size(), 3u);
    const std::vector<std::uint8_t> tiny(275, 0);
    EXPECT_FALSE(SkinReader::read(tiny, 0, false).headerRead);
}

TEST(SkinReadTest, BackgroundKinds)
{
    for (int kind : {1, 2}) {
        SmallSkin k;
        k.s.header.backgroundKind = std::uint8_t(kind);
        // Appending after the other tables leaves their offsets valid. Kind 2 gets a picture too,
        // which shows that the kind decides whether it is loaded and not the offset.
        k.s.header.backgroundImage = k.s.append(tbtest::solidPng(5, 3));
        const Exact e(k.s.finish());
        for (int shift : {0, 1}) {
            const SkinContent c = SkinReader::read(e.span(), shift, true);
            EXPECT_EQ(c.backgroundKind, kind);
            EXPECT_EQ(c.backgroundColour, 0u) << "the colour belongs to kind 0 only";
            EXPECT_EQ(c.backgroundImage.isNull(), kind != 1);
            // The tile size follows the scaled picture: 5 by 3 at shift 0 and 10 by 6 at shift 1.
            EXPECT_EQ(c.tileWidth, kind == 1 ? 5 << shift : 0);
            EXPECT_EQ(c.tileHeight, kind == 1 ? 3 << shift : 0);
        }
    }
}

TEST(SkinReadTest, PartsOutsideTheBytesAreAbsentAndTheRestLoads)
{
    SmallSkin k;
    k.s.bytes.resize(6000); // room for 400 key-face records
    // Taken after the resize, so the offsets below are measured from the final end. Nothing may be
    // appended from here on.
    const std::uint32_t end = std::uint32_t(k.s.bytes.size());
    k.s.header.labelImage = end + 100;                    // beyond the end
    k.s.header.simpleLabelImage = end - 10;               // too close to the end for a PNG
    k.s.header.panelLabels = end - 100;                   // 216 bytes do not fit
    k.s.header.moneySprites = 0xFFFFFFF0;                 // would wrap
    k.s.header.keyFaces[2] = {1, k.s.header.keyFaces[1].offset1, 3, end - 14, 0, 0}; // second part runs out
    k.s.header.keyFaces[3] = {200, 0, 200, 0, 0, 0};     // 400 records: kept to 255
    const Exact e(k.s.finish());
    // The moneySprites table shows why the bounds check must not add in 32 bits: 0xFFFFFFF0 plus
    // its 60 bytes would wrap to 44 and seem to fit.
    const SkinContent c = SkinReader::read(e.span(), 0, true);
    ASSERT_TRUE(c.headerRead);
    EXPECT_TRUE(c.label.isNull());
    EXPECT_TRUE(c.simpleLabel.isNull());
    EXPECT_FALSE(c.key.isNull());
    // A table that does not fit leaves its records at their default values, and the tables beside
    // it still load.
    EXPECT_EQ(c.panelLabels[0], PanelLabelRecord{});
    EXPECT_EQ(c.spriteSet(SpriteSet::Money)[0], SpriteRecord{});
    EXPECT_EQ(c.spriteSet(SpriteSet::Simple)[0].width, 37);
    // The second list needs 3 * 14 = 42 bytes and has 14, so it is dropped whole while the first
    // list stays.
    ASSERT_EQ(c.keyFacesOf(2).size(), 1u);
    EXPECT_EQ(c.keyFacesOf(2)[0].code, 84);
    // Both lists start at offset 0 and need 200 * 14 = 2800 bytes each, so they lie inside the
    // skin and only the limit cuts them short.
    EXPECT_EQ(c.keyFacesOf(3).size(), 255u);
    EXPECT_EQ(c.keyFacesOf(0).size(), 3u);
}

// The second (English) caption set is taken whole or not at all.
TEST(SkinReadTest, SecondCaptionSetIsTakenOnlyWhenComplete)
{
    enum Damage { None, NoSet, EmptyRecords, RecordOutsidePicture, PictureMissing, PictureNotPng };
    // Only None leaves the set complete. Every other value spoils one thing, and each must make
    // the reader drop all the pictures and records of the set.
    for (Damage d : {None, NoSet, EmptyRecords, RecordOutsidePicture, PictureMissing, PictureNotPng}) {
        SmallSkin k;
        if (d != NoSet) {
            k.s.header.altConverterCaptionImage = k.s.append(tbtest::solidPng(20, 12, 0x0000FF));
            k.s.header.altMortgageCaptionImage = k.s.append(tbtest::solidPng(20, 12));
            k.s.header.altTipCaptionImage = d == PictureMissing ? 0 : k.s.append(tbtest::solidPng(20, 12));
            if (d == PictureNotPng)
                k.s.header.altMortgageCaptionImage = k.s.header.panelLabels;
            k.s.header.altPanelLabels = k.s.appendU16();
            for (int i = 0; i < 18; ++i) {
                // The pictures are 20 by 12. A record at 10, 2 of 10 by 10 just touches the right
                // and bottom edges, while one at x = 11 ends at 21.
                const bool outside = d == RecordOutsidePicture && i == 15; // a tip caption 1 pixel too wide
                if (d == EmptyRecords)
                    k.s.appendU16(0, 0, 0, 0, 0, 0);
                else
                    k.s.appendU16(i, 50 + i, outside ? 11 : 10, 2, 10, 10);
            }
        }
        const Exact e(k.s.finish());
        // Both scales are tried, since the verdict on the set must not change when pictures and
        // records are doubled.
        for (int shift : {0, 1}) {
            const SkinContent c = SkinReader::read(e.span(), shift, true);
            ASSERT_TRUE(c.headerRead);
            EXPECT_EQ(c.hasAltCaptions, d == None) << d;
            EXPECT_EQ(c.panelLabels[17].y, 117 << shift) << "the first set is read as before";
            if (d == None) {
                EXPECT_EQ(c.altPanelLabels[17], (PanelLabelRecord{std::uint16_t(17 << shift), std::uint16_t(67 << shift),
                                                                  std::uint16_t(10 << shift), std::uint16_t(2 << shift),
                                                                  std::uint16_t(10 << shift), std::uint16_t(10 << shift)}));
                EXPECT_EQ(c.altConverterCaption.width, 20 << shift);
                EXPECT_EQ(c.altConverterCaption.pixel(0, 0), skinRgb(0, 0, 255));
                EXPECT_FALSE(c.altTipCaption.isNull());
            } else {
                // A refused set leaves nothing half loaded, even where this picture was good in
                // itself.
                EXPECT_EQ(c.altPanelLabels[17], PanelLabelRecord{}) << d;
                EXPECT_TRUE(c.altConverterCaption.isNull()) << d;
            }
        }
    }
}

TEST(SkinReadTest, HeaderRoundTrips)
{
    SmallSkin k;
    k.s.header.skinId = 0xBEEF;
    // 77 is not the start of any table. Parsing only carries offsets over, and checking them is
    // left to the reading of the parts.
    k.s.header.altPanelLabels = 77;
    k.s.header.keyFaces[6].offset3 = 99;
    const auto bytes = k.s.finish();
    SkinHeader h;
    ASSERT_TRUE(SkinHeader::parse(bytes, h));
    // Comparing the serialised bytes covers every field that is written, including those this test
    // does not set.
    EXPECT_EQ(h.serialise(), k.s.header.serialise());
    EXPECT_EQ(h.skinId, 0xBEEF);
    EXPECT_EQ(h.keyFaces[6].offset3, 99u);
}

TEST(SkinSchemeTest, FixedReadOutColours)
{
    EXPECT_EQ(schemeColour(0), skinRgb(120, 201, 255));
    EXPECT_EQ(schemeColour(1), skinRgb(246, 184, 0));
    EXPECT_EQ(schemeColour(2), skinRgb(146, 175, 82));
    EXPECT_EQ(schemeColour(3), skinRgb(255, 255, 255));
    // A number without a scheme of its own falls back to scheme 0.
    EXPECT_EQ(schemeColour(9), schemeColour(0));
    EXPECT_EQ(spriteSetForMode(0), SpriteSet::Simple);
    EXPECT_EQ(spriteSetForMode(2), SpriteSet::Scientific);
    EXPECT_EQ(spriteSetForMode(6), SpriteSet::Money);
}

} // namespace
