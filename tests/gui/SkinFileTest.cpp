// The Qt side of the skin reader: the built-in skin as pictures and tables at both
// scales, the pixel order of decoded pictures, the scheme brush, the keypad tables,
// probing files and loading damaged skins.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include <QFile>
#include <QTemporaryDir>

#include "resources/AssetIds.h"
#include "resources/Language.h"
#include "resources/Resources.h"
#include "skin/KeyLabelTable.h"
#include "skin/KeySpriteSheet.h"
#include "skin/SkinFile.h"
#include "skin/SkinPainter.h"
#include "skin/SkinPicturesAhead.h"
#include "skin/format/SkinReader.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the resource into a vector of its own, so a test can patch the header or append data and
// leave the resource as it is. The copy has the same contents at another address, which the test
// of pictures decoded before loading relies on. The span handed to a SkinFile does not own the
// bytes, so the tests keep the vector in a variable that outlives the skin.
Bytes builtin()
{
    const auto a = res::asset(res::assetid::kBuiltinSkin);
    return {a.begin(), a.end()};
}

// EXPECT rather than ASSERT, because an ASSERT returns without a value and does not compile in a
// function that returns one. After a failed parse the caller goes on with whatever h holds.
SkinHeader headerOf(const Bytes& bytes)
{
    SkinHeader h;
    EXPECT_TRUE(SkinHeader::parse(bytes, h));
    return h;
}

// Writes the header back; totalSize follows the bytes unless given.
void putHeader(Bytes& bytes, SkinHeader h, std::int64_t totalSize = -1)
{
    // The parameter is a signed 64-bit number, so -1 can stand for "not given" beside every 32-bit
    // size. The header is taken by value, so the caller's own copy keeps its old totalSize.
    h.totalSize = totalSize < 0 ? std::uint32_t(bytes.size()) : std::uint32_t(totalSize);
    const auto head = h.serialise();
    // Overwrites in place and does not grow the vector, so bytes must already be at least as long
    // as a header. Call this after the last append, or the stored size falls short of the data.
    std::copy(head.begin(), head.end(), bytes.begin());
}

// The old size is the offset of the new data, ready to be stored in a header field. The span must
// not point into bytes itself, since inserting may move the storage it refers to; it also
// invalidates spans taken from bytes earlier.
std::uint32_t append(Bytes& bytes, std::span<const std::uint8_t> more)
{
    const auto at = std::uint32_t(bytes.size());
    bytes.insert(bytes.end(), more.begin(), more.end());
    return at;
}

// Stores each value as two bytes, low byte first, and returns the offset of the first: 258 becomes
// 2, 1. Values must lie in 0 to 65535.
std::uint32_t appendU16(Bytes& bytes, std::initializer_list<int> values)
{
    const auto at = std::uint32_t(bytes.size());
    for (int v : values) {
        bytes.push_back(std::uint8_t(v & 0xFF));
        bytes.push_back(std::uint8_t(v >> 8));
    }
    return at;
}

// The QFile closes, and so flushes, when it goes out of scope here, so the whole file is on disk
// before the caller opens it by the returned path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const Bytes& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

// A null QImage reports 0 x 0, while a default QSize is -1 x -1 and invalid. Mapping one to the
// other lets a test write {} for "no picture" and ask isValid() about it.
QSize sizeOf(const QImage& image)
{
    return image.isNull() ? QSize() : image.size();
}

// One row of the picture table. The getters are lambdas without captures, so they convert to plain
// function pointers, and they return a reference to the skin's picture without copying it.
struct Picture {
    const char* name;
    const QImage& (*get)(const SkinFile&);
    QSize size; // at scale 1
};

// The sizes of the built-in skin's pictures as tools/assets/SkinBuilder.cpp draws them
// (resources/assets/builtin_skin.bin); update them with the generator.
const Picture kPictures[] = {
    {"windowFrame", [](const SkinFile& s) -> const QImage& { return s.windowFrameBitmap(); }, {12, 6}},
    {"displayFrame0", [](const SkinFile& s) -> const QImage& { return s.displayFrameBitmap(0); }, {18, 18}},
    {"displayFrame1", [](const SkinFile& s) -> const QImage& { return s.displayFrameBitmap(1); }, {18, 18}},
    {"displayFrame2", [](const SkinFile& s) -> const QImage& { return s.displayFrameBitmap(2); }, {18, 18}},
    {"displayFrame3", [](const SkinFile& s) -> const QImage& { return s.displayFrameBitmap(3); }, {18, 18}},
    {"simpleKey", [](const SkinFile& s) -> const QImage& { return s.keyBitmap(0); }, {150, 132}},
    {"simpleLabel", [](const SkinFile& s) -> const QImage& { return s.labelBitmap(0); }, {416, 80}},
    {"key", [](const SkinFile& s) -> const QImage& { return s.keyBitmap(3); }, {202, 128}},
    {"label", [](const SkinFile& s) -> const QImage& { return s.labelBitmap(1); }, {451, 132}},
    {"converterCaption", [](const SkinFile& s) -> const QImage& { return s.converterCaptionBitmap(); }, {79, 33}},
    {"mortgageCaption", [](const SkinFile& s) -> const QImage& { return s.mortgageCaptionBitmap(); }, {96, 54}},
    {"tipCaption", [](const SkinFile& s) -> const QImage& { return s.tipCaptionBitmap(); }, {89, 34}},
};

// The pictures' offsets in the header, in the order of kPictures.
std::vector<std::uint32_t> pictureOffsets(const SkinHeader& h)
{
    // The two lists are paired by index only, and the pixel test reads this one at every index of
    // kPictures without a bounds check. A new picture has to go into both at the same place.
    return {h.windowFrameImage,      h.displayFrameImage[0], h.displayFrameImage[1], h.displayFrameImage[2],
            h.displayFrameImage[3],  h.simpleKeyImage,       h.simpleLabelImage,     h.keyImage,
            h.labelImage,            h.converterCaptionImage, h.mortgageCaptionImage, h.tipCaptionImage};
}

class SkinFileTest : public ::testing::Test {
protected:
    void SetUp() override { test::app(); }
};

TEST_F(SkinFileTest, BuiltinSkinLoadsEveryPictureAtBothScales)
{
    const Bytes bytes = builtin();
    // shift is the power of two of the scale: 0 keeps the 12 x 6 window frame, 1 makes it 24 x 12.
    for (int shift : {0, 1}) {
        SCOPED_TRACE(shift);
        SkinFile skin(std::span<const std::uint8_t>(bytes), QStringLiteral("built-in"));
        EXPECT_FALSE(skin.isFile());
        EXPECT_FALSE(skin.isLoaded());
        EXPECT_TRUE(skin.load(shift, 0));
        EXPECT_TRUE(skin.isLoaded());
        EXPECT_EQ(skin.name(), QStringLiteral("built-in"));
        for (const Picture& p : kPictures)
            EXPECT_EQ(sizeOf(p.get(skin)), p.size * (1 << shift)) << p.name;
        // Mode 0 has its own key and label pictures; the later modes share the general ones, so
        // mode 6 must give the same picture as the call without a mode.
        EXPECT_TRUE(skin.keyBitmap(0) == skin.simpleKeyBitmap() && skin.keyBitmap(6) == skin.keyBitmap());
        EXPECT_TRUE(skin.labelBitmap(0) == skin.simpleLabelBitmap() && skin.labelBitmap(2) == skin.labelBitmap());
        // The frames run from 0 to 3. An index just outside either end gives a null picture
        // instead of reading past the array.
        EXPECT_TRUE(skin.displayFrameBitmap(4).isNull());
        EXPECT_TRUE(skin.displayFrameBitmap(-1).isNull());

        // Kind 0 is a plain colour: the brush is solid and there is no background picture.
        EXPECT_EQ(skin.backgroundKind(), 0);
        EXPECT_EQ(skin.backgroundColour(), skinRgb(208, 207, 217));
        EXPECT_EQ(skin.backgroundBrush().style(), Qt::SolidPattern);
        EXPECT_EQ(skin.backgroundBrush().color(), QColor(208, 207, 217));
        EXPECT_TRUE(skin.backgroundBitmap().isNull());
        EXPECT_EQ(skin.shadowColour(), skinRgb(114, 113, 122));
        EXPECT_EQ(skin.highlightColour(), skinRgb(224, 223, 240));
        EXPECT_EQ(skin.header().skinId, 0);

        // Records double with the pictures; counts and key codes do not.
        const std::size_t faceCounts[7] = {32, 87, 61, 25, 25, 24, 24};
        for (int m = 0; m < 7; ++m)
            EXPECT_EQ(skin.keyFaces(m).size(), faceCounts[m]) << m;
        // At shift 1 the expected record is {8, 138, 0, 20, 192, 24}: places and sizes are both
        // doubled, so that they still fit the doubled picture.
        const PanelLabelRecord label9 = skin.panelLabels()[9];
        EXPECT_EQ(label9, (PanelLabelRecord{std::uint16_t(4 << shift), std::uint16_t(69 << shift), 0,
                                            std::uint16_t(10 << shift), std::uint16_t(96 << shift),
                                            std::uint16_t(12 << shift)}));
        // ASSERT, because the next check reads index 20, the last of the 21.
        ASSERT_EQ(skin.sprites().size(), 21u);
        EXPECT_EQ(skin.sprites()[20], (SpriteRecord{0, 0, std::uint16_t(145 << shift), std::uint16_t(86 << shift),
                                                    std::uint16_t(57 << shift), std::uint16_t(21 << shift)}));
    }
}

// Pictures decoded ahead on worker threads are the ones decoded on demand, and
// a skin reloaded or dropped while its workers run waits for them.
TEST_F(SkinFileTest, PicturesDecodedAheadMatchThoseDecodedOnDemand)
{
    const Bytes bytes = builtin();
    for (Mode mode : {Mode::Simple, Mode::Engineering}) {
        SCOPED_TRACE(toInt(mode));
        const std::span<const std::uint8_t> span(bytes);
        // Two skins on the same bytes: plain decodes each picture when asked, and is the reference
        // for the one that uses the workers.
        SkinFile plain(span), ahead(span);
        ASSERT_TRUE(plain.load(1, 2));
        ASSERT_TRUE(ahead.load(1, 2));
        ahead.decodeAhead(mode, 2);
        EXPECT_EQ(ahead.keyBitmap(toInt(mode)), plain.keyBitmap(toInt(mode)));
        EXPECT_EQ(ahead.labelBitmap(toInt(mode)), plain.labelBitmap(toInt(mode)));
        EXPECT_EQ(ahead.displayFrameBitmap(2), plain.displayFrameBitmap(2));
        EXPECT_EQ(ahead.windowFrameBitmap(), plain.windowFrameBitmap());
        // Two null pictures also compare equal, so this makes sure that the comparisons above were
        // about real ones.
        EXPECT_FALSE(ahead.keyBitmap(toInt(mode)).isNull());
        // Starts workers just before the reload, so that load may find them still busy with
        // pictures of the old scale.
        ahead.decodeAhead(mode, 0);
        ASSERT_TRUE(ahead.load(0, 0));
        // The reloaded skin is at scale 1 and plain still at scale 2: 18 x 18 against 36 x 36
        // halved.
        EXPECT_EQ(ahead.displayFrameBitmap(0).size(), plain.displayFrameBitmap(0).size() / 2);
        // Nothing asks for these pictures. The skins leave scope right after, so the destructor
        // may meet running workers.
        ahead.decodeAhead(mode, 1);
    }
}

// Pictures decoded before the skin was loaded are the ones it decodes itself; they
// are taken once, by the same bytes and at their own scale only.
TEST_F(SkinFileTest, PicturesDecodedBeforeTheSkinLoadsAreTakenAtTheirScale)
{
    // Same contents, two addresses: the copy serves the reference skin, the resource the skin that
    // takes the early pictures.
    const Bytes copy = builtin();
    const std::span<const std::uint8_t> resource = res::asset(res::assetid::kBuiltinSkin);
    const std::uint32_t key = headerOf(copy).keyImage;
    const int engineering = toInt(Mode::Engineering);
    for (int shift : {0, 1}) {
        SCOPED_TRACE(shift);
        // Built on the copy, for which nothing was decoded early, so its pictures are surely its
        // own work.
        SkinFile plain{std::span<const std::uint8_t>(copy)};
        ASSERT_TRUE(plain.load(shift, 2));
        // The order matters: the early pictures are started first, then the skin on the same span
        // is loaded and told to decode ahead, and only then are pictures asked for.
        SkinPicturesAhead early(resource, Mode::Engineering, 2, shift);
        EXPECT_TRUE(SkinPicturesAhead::holds(resource, key, shift));
        EXPECT_FALSE(SkinPicturesAhead::holds(resource, key, 1 - shift));
        // Equal contents are not enough: the pictures belong to the bytes at one address, and the
        // copy lies at another.
        EXPECT_FALSE(SkinPicturesAhead::holds(std::span<const std::uint8_t>(copy), key, shift));
        SkinFile skin(resource);
        ASSERT_TRUE(skin.load(shift, 2));
        skin.decodeAhead(Mode::Engineering, 2);
        EXPECT_EQ(skin.keyBitmap(engineering), plain.keyBitmap(engineering));
        EXPECT_EQ(skin.labelBitmap(engineering), plain.labelBitmap(engineering));
        EXPECT_EQ(skin.displayFrameBitmap(2), plain.displayFrameBitmap(2));
        EXPECT_EQ(skin.windowFrameBitmap(), plain.windowFrameBitmap());
        // early is still in scope here, so the key picture is gone because the skin took it, not
        // because its holder was destroyed.
        EXPECT_FALSE(SkinPicturesAhead::holds(resource, key, shift));
    }
}

// Rows of a caption's box that hold any ink (pixels darker than the background).
int inkHeight(const QImage& picture, const PanelLabelRecord& r)
{
    // Both stay -1 until a row with ink is found. A colour like the built-in background (208, 207,
    // 217) has lightness 212, well above the limit of 150, and is not ink. The picture and the
    // record must come from the same scale, or the box misses the caption.
    int top = -1, bottom = -1;
    for (int y = r.sourceY; y < r.sourceY + r.height; ++y)
        for (int x = r.sourceX; x < r.sourceX + r.width; ++x)
            if (QColor(picture.pixel(x, y)).lightness() < 150) {
                // top keeps the first inked row and bottom moves on to the latest. One dark pixel
                // settles a row, so the rest of it is skipped.
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    // Counts from the first to the last inked row, blank rows between them included: ink from row
    // 12 to row 20 gives 9. A box without ink gives 0.
    return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(SkinFileTest, MortgageCaptionsShareOneTextSize)
{
    const Bytes bytes = builtin();
    for (int shift : {0, 1}) {
        SkinFile skin(std::span<const std::uint8_t>(bytes), QStringLiteral("built-in"));
        ASSERT_TRUE(skin.load(shift, 0));
        const auto labels = skin.panelLabels();
        std::vector<int> heights;
        for (std::size_t i = 8; i <= 12; ++i)
            heights.push_back(inkHeight(skin.mortgageCaptionBitmap(), labels[i]));
        // minmax_element returns iterators, hence the stars below; the list holds five heights, so
        // both can be read.
        const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
        // Without this, five empty boxes would pass as captions of equal height.
        EXPECT_GT(*lo, 0);
        // One pixel of difference is allowed at scale 1 and two at scale 2, where each source
        // pixel is two rows high.
        EXPECT_LE(*hi - *lo, 1 << shift) << "shift " << shift << ": " << testing::PrintToString(heights);
    }
}

// The panel captions as the screen draws them, in the run's language.
QImage captionsDrawn(const SkinFile& skin, int shift, Mode mode, res::Language language)
{
    // The language is state of the whole process, not of the painter, so it is set before drawing
    // and put back to Chinese afterwards. Without the reset, whatever runs next would start in the
    // language of the last call.
    res::setLanguage(language);
    // A new QImage holds uninitialised memory. The fill gives the pixels no caption covers a fixed
    // value; otherwise two equal drawings could compare as different.
    QImage dc(240 << shift, 268 << shift, QImage::Format_RGB32);
    dc.fill(Qt::white);
    SkinPainter(skin, DisplayScale::fromScale(1 << shift), QImage()).drawPanelCaptions(dc, mode);
    res::setLanguage(res::Language::Chinese);
    return dc;
}

TEST_F(SkinFileTest, PanelCaptionsAreEnglishWhereTheSkinHasASecondSet)
{
    const Bytes with = builtin();
    Bytes without = builtin();
    // Only one offset changes and no data is removed, so the two skins differ in nothing but
    // whether the second set can be found.
    SkinHeader h = headerOf(without);
    h.altPanelLabels = 0; // the set is not there: the first captions serve both languages
    putHeader(without, h);
    for (int shift : {0, 1}) {
        SkinFile english{std::span<const std::uint8_t>(with)};
        SkinFile chineseOnly{std::span<const std::uint8_t>(without)};
        ASSERT_TRUE(english.load(shift, 0));
        ASSERT_TRUE(chineseOnly.load(shift, 0));
        EXPECT_TRUE(english.hasAltCaptions());
        EXPECT_FALSE(chineseOnly.hasAltCaptions());
        for (Mode mode : {Mode::Units, Mode::Currency, Mode::Mortgage, Mode::Tip}) {
            const QImage zh = captionsDrawn(english, shift, mode, res::Language::Chinese);
            const QImage en = captionsDrawn(english, shift, mode, res::Language::English);
            // Shows that the language really changes the drawing; without it, the comparison with
            // the skin that has one set would prove little.
            EXPECT_NE(zh, en) << toInt(mode);
            // The English set keeps the Chinese set's places and sizes.
            const auto zhLabels = english.panelCaptions(mode, res::Language::Chinese).labels;
            // The four-iterator form of std::equal below also compares the lengths, so a shorter
            // English list fails instead of being read past its end.
            const auto enLabels = english.panelCaptions(mode, res::Language::English).labels;
            EXPECT_TRUE(std::equal(zhLabels.begin(), zhLabels.end(), enLabels.begin(), enLabels.end()));
            EXPECT_EQ(captionsDrawn(chineseOnly, shift, mode, res::Language::English), zh) << toInt(mode);
        }
        // Simple mode has no panel and thus no captions; the null picture is how a caller learns
        // that.
        EXPECT_EQ(english.panelCaptions(Mode::Simple, res::Language::English).picture, nullptr);
    }
}

TEST_F(SkinFileTest, BuiltinPicturesHoldThePixelsOfTheirPngStreams)
{
    // Qt's own PNG reader is the independent witness; at scale 2 every pixel is a 2 x 2 block.
    const Bytes bytes = builtin();
    // Offsets into the unchanged bytes, so Qt's reader and the skin start from the same streams.
    const auto offsets = pictureOffsets(headerOf(bytes));
    SkinFile plain{std::span<const std::uint8_t>(bytes)};
    SkinFile doubled{std::span<const std::uint8_t>(bytes)};
    plain.load(0, 0);
    doubled.load(1, 0);
    for (std::size_t i = 0; i < std::size(kPictures); ++i) {
        const Picture& p = kPictures[i];
        // The stream's length is not known here, so Qt gets everything up to the end of the skin;
        // a PNG ends at its own end chunk and the rest is ignored. The conversion to RGB32 makes
        // every pixel opaque, so whole QRgb values can be compared.
        const QImage expected = QImage::fromData(bytes.data() + offsets[i], int(bytes.size() - offsets[i]), "PNG")
                                    .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(expected.isNull()) << p.name;
        const QImage& one = p.get(plain);
        const QImage& two = p.get(doubled);
        // These size checks must stop the test on failure, as the loops below read pixels by the
        // expected size in all three pictures.
        ASSERT_EQ(one.size(), expected.size()) << p.name;
        ASSERT_EQ(two.size(), expected.size() * 2) << p.name;
        // Mismatches are counted, so a broken decoder gives one failure per picture instead of one
        // per pixel.
        int wrong = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb c = expected.pixel(x, y);
                wrong += one.pixel(x, y) != c;
                // d runs through the four pixels of a block: d % 2 is the column and d / 2 the
                // row. For source pixel (3, 2), d = 3 looks at (7, 5).
                for (int d = 0; d < 4; ++d)
                    wrong += two.pixel(2 * x + d % 2, 2 * y + d / 2) != c;
            }
        EXPECT_EQ(wrong, 0) << p.name;
    }
}

TEST_F(SkinFileTest, DecodedPixelsKeepColourOrderAndRowOrder)
{
    // Five pixels wide, so the decoded rows carry padding; red, green and blue all differ,
    // so a swapped channel or a flipped row shows.
    QImage source(5, 3, QImage::Format_RGB32);
    // Red grows with x and green with y, so each pixel has a colour of its own: (0, 0) is 10, 5,
    // 250 and (4, 2) is 170, 165, 50. All values stay within 0 to 255.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            source.setPixel(x, y, qRgb(40 * x + 10, 80 * y + 5, 250 - 20 * x - 60 * y));
    Bytes bytes = builtin();
    SkinHeader h = headerOf(bytes);
    // Append first, then write the header, then build the skins: the size in the header must cover
    // the new stream, and growing the vector may move the bytes that a span points to.
    h.windowFrameImage = append(bytes, test::png(source));
    putHeader(bytes, h);

    const QImage direct = SkinFile::decodePngImage(bytes, h.windowFrameImage);
    SkinFile plain{std::span<const std::uint8_t>(bytes)};
    SkinFile doubled{std::span<const std::uint8_t>(bytes)};
    plain.load(0, 0);
    doubled.load(1, 0);
    ASSERT_EQ(direct.size(), QSize(5, 3));
    ASSERT_EQ(plain.windowFrameBitmap().size(), QSize(5, 3));
    ASSERT_EQ(doubled.windowFrameBitmap().size(), QSize(10, 6));
    // The four corners and the centre: a picture flipped or mirrored puts another colour in each
    // corner.
    for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {0, 2}, {4, 2}, {2, 1}}) {
        const QRgb c = source.pixel(x, y);
        EXPECT_EQ(direct.pixel(x, y), c) << x << "," << y;
        EXPECT_EQ(plain.windowFrameBitmap().pixel(x, y), c) << x << "," << y;
        // Takes the lower right pixel of each block, so (4, 2) reads (9, 5), the very last pixel
        // of the 10 x 6 picture.
        EXPECT_EQ(doubled.windowFrameBitmap().pixel(2 * x + 1, 2 * y + 1), c) << x << "," << y;
    }
    // Offset 0 is the skin's header and no PNG stream. The next offset leaves two bytes, fewer
    // than the eight of a PNG signature. Both must give a null picture.
    EXPECT_TRUE(SkinFile::decodePngImage(bytes, 0).isNull());
    EXPECT_TRUE(SkinFile::decodePngImage(bytes, std::uint32_t(bytes.size() - 2)).isNull());
}

TEST_F(SkinFileTest, SchemeBrushFollowsTheColourScheme)
{
    const Bytes bytes = builtin();
    SkinFile skin{std::span<const std::uint8_t>(bytes)};
    // The second argument is the colour scheme, so the skin has scheme 2's colour before any
    // refresh.
    skin.load(0, 2);
    EXPECT_EQ(skin.schemeColour(), skinRgb(146, 175, 82));
    const std::pair<int, QColor> schemes[] = {
        {0, QColor(120, 201, 255)}, {1, QColor(246, 184, 0)}, {2, QColor(146, 175, 82)}, {3, QColor(255, 255, 255)}};
    for (const auto& [scheme, colour] : schemes) {
        // Changes the brush and the colour together on the loaded skin, without loading it again.
        skin.refreshSchemeBrush(scheme);
        EXPECT_EQ(skin.schemeBrush().style(), Qt::SolidPattern) << scheme;
        EXPECT_EQ(skin.schemeBrush().color(), colour) << scheme;
        EXPECT_EQ(skin.schemeColour(), skinRgb(colour.red(), colour.green(), colour.blue())) << scheme;
    }
}

TEST_F(SkinFileTest, KeyLabelTablesOfEveryModeTakeTheLastRecordOfEachCode)
{
    const Bytes bytes = builtin();
    SkinFile skin{std::span<const std::uint8_t>(bytes)};
    skin.load(0, 0);
    KeyLabelTable table;
    // Start from a full table, so entries a mode does not set must be cleared.
    for (int c = 0; c < KeyLabelTable::kSize; ++c)
        table.set(c, KeyLabel{1, 1, 1, 1, 1, 1});
    for (int mode = 0; mode < 7; ++mode) {
        SCOPED_TRACE(mode);
        // Assigning by code in list order leaves the last record of a repeated code, which is the
        // rule the table has to follow.
        std::map<int, KeyFaceRecord> last;
        for (const KeyFaceRecord& k : skin.keyFaces(mode))
            last[k.code] = k;
        ASSERT_FALSE(last.empty());
        // The same table goes through all the modes, so an entry left over from the mode before
        // would show as well.
        skin.fillKeyLabelTable(mode, table);
        for (int c = 0; c < KeyLabelTable::kSize; ++c) {
            const KeyLabel& e = table.at(c);
            const auto it = last.find(c);
            // A code without a record is compared with an empty one, so every entry of the table
            // is checked, not just those the mode sets.
            const KeyFaceRecord k = it == last.end() ? KeyFaceRecord{} : it->second;
            EXPECT_TRUE(e.labelDx == k.labelDx && e.labelDy == k.labelDy && e.sourceX == k.sourceX
                        && e.sourceY == k.sourceY && e.width == k.width && e.height == k.height)
                << "code " << c;
        }
    }
}

TEST_F(SkinFileTest, RepeatedCodesAcrossBothListHalvesAndOutOfRangeCodes)
{
    Bytes bytes = builtin();
    SkinHeader h = headerOf(bytes);
    // A reference into h, so the edits below reach the bytes when the header is written back.
    auto& d = h.keyFaces[0];
    // Only the low byte of the counts counts.
    d.count1 = 0x302;
    // Seven words a record: code, label dx and dy, source x and y, width, height. Code 5 comes
    // here and again in the second list; 129 still fits the table.
    d.offset1 = appendU16(bytes, {5, 3, 4, 10, 20, 8, 6, /**/ 129, 2, 2, 30, 0, 9, 7});
    d.count2 = 2;
    // The second list is read after the first, so its record for code 5 wins. Code 200 lies past
    // the end of the table.
    d.offset2 = appendU16(bytes, {5, 6, 1, 40, 50, 11, 12, /**/ 200, 9, 9, 9, 9, 9, 9});
    putHeader(bytes, h);
    for (int shift : {0, 1}) {
        SCOPED_TRACE(shift);
        SkinFile skin{std::span<const std::uint8_t>(bytes)};
        skin.load(shift, 0);
        // Two records from each list. Read whole, 0x302 would ask for 770 in the first.
        ASSERT_EQ(skin.keyFaces(0).size(), 4u);
        KeyLabelTable table;
        skin.fillKeyLabelTable(0, table);
        const int s = 1 << shift;
        const KeyLabel& five = table.at(5);
        EXPECT_EQ((std::array{five.labelDx, five.labelDy, five.sourceX, five.sourceY, five.width, five.height}),
                  (std::array{6 * s, 1 * s, 40 * s, 50 * s, 11 * s, 12 * s}));
        EXPECT_EQ(table.at(129).sourceX, 30 * s);
        EXPECT_EQ(table.at(129).width, 9 * s);
        // The code past the table is dropped, not written anywhere.
        EXPECT_EQ(table.at(200).labelDx, 0);
        // Every other entry must be empty, which also shows that code 200 did not land at some
        // other index.
        for (int c = 0; c < KeyLabelTable::kSize; ++c)
            if (c != 5 && c != 129) {
                EXPECT_EQ(table.at(c).width, 0) << c;
            }
    }
}

TEST_F(SkinFileTest, SpriteSheetsOfEveryMode)
{
    const Bytes bytes = builtin();
    const std::vector<SpriteRecord>* expected[] = {&test::kSimpleSprites, &test::kScientificSprites,
                                                   &test::kMoneySprites};
    // Mode 0 has a sprite set of its own, modes 1 and 2 share the second, and modes 3 to 6 the
    // third.
    const int setOfMode[7] = {0, 1, 1, 2, 2, 2, 2};
    for (int shift : {0, 1}) {
        SkinFile skin{std::span<const std::uint8_t>(bytes)};
        skin.load(shift, 0);
        for (int mode = 0; mode < 7; ++mode) {
            SCOPED_TRACE(testing::Message() << "shift " << shift << " mode " << mode);
            const SpriteSet set = spriteSetForMode(mode);
            EXPECT_EQ(int(set), setOfMode[mode]);
            const auto& want = *expected[setOfMode[mode]];
            KeySpriteSheet sheet;
            // The sheet is appended to, not replaced.
            sheet.append(KeySprite{7, 7, 7, 7, 7, 7});
            skin.fillSpriteSheet(set, sheet);
            ASSERT_EQ(sheet.count(), int(want.size()) + 1);
            EXPECT_EQ(sheet.sprite(0).width, 7);
            for (std::size_t i = 0; i < want.size(); ++i) {
                // The sprite put in beforehand holds index 0, so record i of the set is found at i
                // + 1.
                const KeySprite& k = sheet.sprite(int(i) + 1);
                const SpriteRecord& w = want[i];
                // The extra parentheses keep the commas inside the braces from splitting the
                // macro's arguments.
                EXPECT_EQ((std::array{k.marginX, k.marginY, k.sourceX, k.sourceY, k.width, k.height}),
                          (std::array{w.marginX << shift, w.marginY << shift, w.sourceX << shift,
                                      w.sourceY << shift, w.width << shift, w.height << shift}))
                    << "kind " << i;
            }
        }
    }
}

TEST_F(SkinFileTest, BackgroundKinds)
{
    Bytes bytes = builtin();
    SkinHeader h = headerOf(bytes);
    // Borrows the window frame as the background, so the expected size is known without adding a
    // picture.
    h.backgroundImage = h.windowFrameImage; // 12 x 6
    struct Case {
        int kind, shift;
        QSize picture;
        bool brush;
    };
    // Kind 1 shows the picture, doubled with the scale; kind 2 has neither a picture nor a solid
    // brush; kind 0 uses the colour even though a picture offset is set.
    for (const Case& c : {Case{1, 0, {12, 6}, false}, Case{1, 1, {24, 12}, false}, Case{2, 0, {}, false},
                          Case{0, 1, {}, true}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " shift " << c.shift);
        h.backgroundKind = std::uint8_t(c.kind);
        putHeader(bytes, h);
        SkinFile skin{std::span<const std::uint8_t>(bytes)};
        skin.load(c.shift, 0);
        EXPECT_EQ(skin.backgroundKind(), c.kind);
        EXPECT_EQ(sizeOf(skin.backgroundBitmap()), c.picture);
        // Without a picture the tile measures 0 x 0, not the -1 x -1 of an invalid QSize, hence
        // the choice here.
        EXPECT_EQ(QSize(skin.tileWidth(), skin.tileHeight()), c.picture.isValid() ? c.picture : QSize(0, 0));
        EXPECT_EQ(skin.backgroundBrush().style() == Qt::SolidPattern, c.brush);
    }
}

TEST_F(SkinFileTest, ProbingFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Bytes bytes = builtin();
    // Just a header and nothing after it. putHeader copies into existing bytes, so the vector
    // needs its full length first; the size stored is then 276.
    Bytes header276(skinfmt::kHeaderSize, 0);
    putHeader(header276, headerOf(bytes));
    Bytes oneLonger = bytes;
    // Claims 98328 bytes where the file has 98327, so the probe can read the header but must
    // refuse the file.
    putHeader(oneLonger, headerOf(bytes), std::int64_t(bytes.size()) + 1);
    Bytes oldLevels = bytes;
    SkinHeader h = headerOf(bytes);
    // Other format levels make the skin incompatible but not invalid: ok stays true, and load goes
    // by ok alone.
    h.formatLevelA = 2;
    h.formatLevelB = 1;
    h.skinId = 4711;
    putHeader(oldLevels, h);

    struct Case {
        const char* name;
        Bytes contents;
        bool exists, ok, compatible;
        std::uint16_t skinId;
        std::uint32_t totalSize;
    };
    const Case cases[] = {
        {"copy.skn", bytes, true, true, true, 0, 98327},
        {"header.skn", header276, true, true, true, 0, 276},
        {"long.skn", oneLonger, true, false, true, 0, 98328},
        {"old.skn", oldLevels, true, true, false, 4711, 98327},
        {"short.skn", Bytes(bytes.begin(), bytes.begin() + 275), true, false, false, 0, 0},
        {"empty.skn", Bytes{}, true, false, false, 0, 0},
        {"missing.skn", Bytes{}, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The missing file gets a path but is never written. Its probe must come out like that of
        // a file too short for a header: all false and zero.
        const QString path = c.exists ? writeFile(dir, c.name, c.contents) : dir.filePath(c.name);
        SkinFile skin(path);
        EXPECT_TRUE(skin.isFile());
        EXPECT_EQ(skin.path(), path);
        const SkinProbe p = skin.probe();
        EXPECT_EQ(p.ok, c.ok);
        EXPECT_EQ(p.compatible, c.compatible);
        EXPECT_EQ(p.skinId, c.skinId);
        EXPECT_EQ(p.totalSize, c.totalSize);
        // Only a file that passes the probe loads anything.
        EXPECT_EQ(skin.load(0, 0), c.ok);
        // A refused file still counts as loaded, only with nothing in it, so a true isLoaded()
        // does not mean that there are pictures.
        EXPECT_TRUE(skin.isLoaded());
        // The file with only a header passes the probe, but its offsets point past its 276 bytes,
        // so it has neither pictures nor key faces.
        EXPECT_EQ(skin.keyBitmap(1).isNull(), !c.ok || c.contents.size() == skinfmt::kHeaderSize);
        EXPECT_EQ(skin.keyFaces(1).empty(), !c.ok || c.contents.size() == skinfmt::kHeaderSize);
    }
    // A memory skin is never a valid file.
    SkinFile memory{std::span<const std::uint8_t>(bytes)};
    EXPECT_FALSE(memory.probe().ok);
}

TEST_F(SkinFileTest, DamagedSkinLoadsWhatItCan)
{
    Bytes bytes = builtin();
    SkinHeader h = headerOf(bytes);
    // Keeps the true offsets, since h is damaged step by step below.
    const SkinHeader good = h;
    // A cut stream: the key picture's first 300 bytes at the end of the file.
    const Bytes keyStream(bytes.begin() + good.keyImage, bytes.begin() + good.keyImage + 300);
    // Appended before the sizes below are taken, so those count from the final end of the data.
    // The stream starts like a proper PNG and breaks off where the bytes end.
    h.keyImage = append(bytes, keyStream);
    h.labelImage = 0xFFFFFFF0u;                         // far outside
    h.tipCaptionImage = std::uint32_t(bytes.size() - 2); // signature runs past the end
    h.panelLabels = std::uint32_t(bytes.size() - 100);   // table runs past the end
    // Offsets this high wrap round if a length is added in 32 bits: 0xFFFFFFF0 + 16 is 0, which
    // would look like a place inside the file.
    h.scientificSprites = 0xFFFFFFFFu;
    // 255 records of seven 16-bit words need 3570 bytes, but only 14 are left, enough for one. The
    // list has to be dropped whole, not cut to that one.
    h.keyFaces[1] = {255, std::uint32_t(bytes.size() - 14), 0, 0, 0, 0};
    h.keyFaces[2].offset2 = 0xFFFFFFFFu;
    for (bool asFile : {false, true}) {
        SCOPED_TRACE(asFile);
        putHeader(bytes, h);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("damaged.skn"), bytes);
        SkinFile fromFile(path);
        SkinFile fromMemory{std::span<const std::uint8_t>(bytes)};
        // Both skins are built, but only the chosen one is loaded, so the same checks serve the
        // file and the memory skin.
        SkinFile& skin = asFile ? fromFile : fromMemory;
        skin.load(1, 0);
        ASSERT_TRUE(skin.isLoaded());

        EXPECT_TRUE(skin.keyBitmap(1).isNull());
        EXPECT_TRUE(skin.labelBitmap(1).isNull());
        EXPECT_TRUE(skin.tipCaptionBitmap().isNull());
        // The undamaged pictures still load at twice their size: one bad offset costs only its own
        // picture.
        EXPECT_EQ(sizeOf(skin.keyBitmap(0)), QSize(300, 264));
        EXPECT_EQ(sizeOf(skin.labelBitmap(0)), QSize(832, 160));
        EXPECT_EQ(sizeOf(skin.mortgageCaptionBitmap()), QSize(192, 108));
        EXPECT_EQ(sizeOf(skin.displayFrameBitmap(3)), QSize(36, 36));

        // A table that runs past the end gives empty records throughout, not a readable first
        // part.
        for (const PanelLabelRecord& p : skin.panelLabels())
            EXPECT_EQ(p, PanelLabelRecord{});
        KeySpriteSheet sheet;
        skin.fillSpriteSheet(SpriteSet::Scientific, sheet);
        for (int i = 0; i < sheet.count(); ++i)
            EXPECT_EQ(sheet.sprite(i).width, 0) << i;
        // fillSpriteSheet appends, so without clear() index 4 could still be a sprite of the set
        // before.
        sheet.clear();
        skin.fillSpriteSheet(SpriteSet::Money, sheet);
        EXPECT_EQ(sheet.sprite(4).width, 57 * 2);

        EXPECT_TRUE(skin.keyFaces(1).empty());
        EXPECT_EQ(skin.keyFaces(2).size(), 60u); // the first half still loads
        EXPECT_EQ(skin.keyFaces(0).size(), 32u);
        KeyLabelTable table;
        skin.fillKeyLabelTable(0, table);
        // Mode 1 has lost its key faces, so filling for it must wipe what mode 0 has just put in
        // the table.
        skin.fillKeyLabelTable(1, table);
        for (int c = 0; c < KeyLabelTable::kSize; ++c)
            EXPECT_EQ(table.at(c).width, 0) << c;
    }
}

TEST_F(SkinFileTest, ReleaseDropsEverythingAndTheSkinLoadsAgain)
{
    const Bytes bytes = builtin();
    SkinFile skin{std::span<const std::uint8_t>(bytes)};
    skin.load(0, 1);
    skin.release();
    EXPECT_FALSE(skin.isLoaded());
    for (const Picture& p : kPictures)
        EXPECT_TRUE(p.get(skin).isNull()) << p.name;
    EXPECT_TRUE(skin.keyFaces(1).empty());
    EXPECT_EQ(skin.schemeBrush().style(), Qt::NoBrush);
    EXPECT_EQ(skin.backgroundBrush().style(), Qt::NoBrush);
    // Releasing a skin that holds nothing is allowed and changes nothing.
    skin.release();

    // Loading again, at the other scale, replaces everything.
    skin.load(0, 0);
    // Loads over a loaded skin with no release between. The key picture of 202 x 128 must then be
    // 404 x 256, and the scheme brush that of scheme 3.
    skin.load(1, 3);
    EXPECT_EQ(sizeOf(skin.keyBitmap(1)), QSize(404, 256));
    EXPECT_EQ(skin.schemeBrush().color(), QColor(255, 255, 255));
    EXPECT_EQ(skin.keyFaces(1).size(), 87u);
}

TEST_F(SkinFileTest, FileSkinPicturesComeFromTheBytesReadAtLoad)
{
    // Pictures asked for after the file is gone are those it held when loaded, and the
    // header still names the skin's own picture offsets.
    const Bytes bytes = builtin();
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("gone.skn"), bytes);
    SkinFile fromFile(path);
    SkinFile fromMemory{std::span<const std::uint8_t>(bytes)};
    ASSERT_TRUE(fromFile.load(1, 0));
    fromMemory.load(1, 0);
    // The file goes before any picture is asked for, so a skin that went back to the path would
    // now fail.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(pictureOffsets(fromFile.header()), pictureOffsets(headerOf(bytes)));
    for (const Picture& p : kPictures) {
        // Stops on a wrong size, so that two null pictures cannot pass the comparison below as
        // equal.
        ASSERT_EQ(sizeOf(p.get(fromFile)), p.size * 2) << p.name;
        EXPECT_EQ(p.get(fromFile), p.get(fromMemory)) << p.name;
    }
}

} // namespace
} // namespace tb
