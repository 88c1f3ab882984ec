// The committed built-in skin read with the program's reader: its header, the
// picture sizes and record tables the layouts were drawn for, and a label for
// every key of every layout, inside its key.
#include <cstring>
#include <fstream>
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "skin/format/SkinReader.h"

using namespace tb;

namespace {

// TB_SOURCE_DIR must expand to a string literal, because the two literals are joined at compile
// time.
const char* const kSkinPath = TB_SOURCE_DIR "/resources/assets/builtin_skin.bin";

// Reads the whole skin file. A failed read is reported here, but the function returns all the
// same, since ASSERT cannot be used in a function with a return value; the callers' own checks
// then fail on the incomplete bytes.
std::vector<std::uint8_t> skinBytes()
{
    std::vector<std::uint8_t> b;
    EXPECT_TRUE(SkinReader::readFile(kSkinPath, b));
    return b;
}

TEST(SkinBuiltinTest, HeaderAndProbe)
{
    const SkinProbe p = SkinReader::probeFile(kSkinPath);
    EXPECT_TRUE(p.ok);
    EXPECT_TRUE(p.compatible);
    EXPECT_EQ(p.skinId, 0);
    EXPECT_EQ(p.totalSize, 98327u);
    const auto bytes = skinBytes();
    SkinHeader h;
    // parse fills h, and the checks below, as well as the picture offsets, are taken from it, so a
    // failure ends the test here.
    ASSERT_TRUE(SkinHeader::parse(bytes, h));
    EXPECT_EQ(h.formatLevelA, 2);
    EXPECT_EQ(h.formatLevelB, 2);
    EXPECT_EQ(h.backgroundKind, 0);
    EXPECT_EQ(h.backgroundColour, skinRgb(208, 207, 217));
    EXPECT_EQ(h.shadowColour, skinRgb(114, 113, 122));
    EXPECT_EQ(h.highlightColour, skinRgb(224, 223, 240));
    // Pairs the offset of each picture with the width and height it must decode to. The header
    // holds only offsets; the sizes come from the pictures themselves.
    const std::pair<std::uint32_t, std::pair<int, int>> images[] = {
        {h.windowFrameImage, {12, 6}},         {h.displayFrameImage[0], {18, 18}},
        {h.displayFrameImage[1], {18, 18}},    {h.displayFrameImage[2], {18, 18}},
        {h.displayFrameImage[3], {18, 18}},    {h.simpleKeyImage, {150, 132}},
        {h.simpleLabelImage, {416, 80}},       {h.keyImage, {202, 128}},
        {h.labelImage, {451, 132}},            {h.converterCaptionImage, {79, 33}},
        {h.mortgageCaptionImage, {96, 54}},    {h.tipCaptionImage, {89, 34}},
        // The English captions: the sizes of the Chinese ones.
        {h.altConverterCaptionImage, {79, 33}}, {h.altMortgageCaptionImage, {96, 54}},
        {h.altTipCaptionImage, {89, 34}},
    };
    for (const auto& [offset, size] : images) {
        const auto img = SkinReader::decodePngImage(bytes, offset);
        // img is dereferenced on the next line, so a picture that does not decode must end the
        // test first.
        ASSERT_TRUE(img) << offset;
        EXPECT_EQ(std::make_pair(img->width, img->height), size) << offset;
    }
}

TEST(SkinBuiltinTest, SpriteSetsAndPanelLabels)
{
    const SkinContent c = SkinReader::read(skinBytes(), 0, false);
    const SpriteRecord sprites[21] = {
        {0, 0, 76, 0, 37, 33},   {0, 0, 0, 0, 76, 28},    {0, 0, 113, 0, 37, 33}, {0, 0, 76, 66, 37, 33},
        {0, 0, 0, 56, 76, 28},   {0, 0, 0, 0, 37, 25},    {0, 0, 37, 0, 37, 25},  {0, 0, 74, 0, 37, 25},
        {0, 0, 111, 0, 37, 25},  {0, 0, 0, 86, 37, 18},   {0, 0, 0, 50, 49, 18},  {0, 0, 48, 50, 47, 18},
        {0, 0, 94, 50, 31, 18},  {0, 0, 124, 50, 65, 18}, {0, 0, 37, 86, 63, 18}, {0, 0, 99, 86, 46, 18},
        {0, 0, 0, 0, 37, 25},    {0, 0, 37, 0, 37, 25},   {0, 0, 74, 0, 37, 25},  {0, 0, 148, 0, 37, 25},
        {0, 0, 145, 86, 57, 21},
    };
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(c.sprites[std::size_t(i)], sprites[i]) << i;
    const PanelLabelRecord labels[18] = {
        {4, 50, 0, 0, 45, 13},  {4, 74, 0, 13, 37, 10},  {4, 98, 45, 0, 19, 10},  {4, 132, 38, 13, 41, 10},
        {4, 46, 0, 13, 37, 10}, {4, 70, 45, 0, 19, 10},  {4, 112, 0, 23, 45, 10}, {4, 136, 38, 13, 41, 10},
        {4, 46, 0, 0, 82, 10},  {4, 69, 0, 10, 96, 12},  {4, 92, 0, 22, 93, 12},  {4, 115, 0, 34, 69, 10},
        {4, 138, 0, 44, 95, 10}, {4, 133, 0, 0, 89, 12}, {8, 76, 0, 12, 43, 11},  {8, 103, 0, 23, 43, 11},
        {122, 76, 44, 12, 43, 11}, {122, 103, 44, 23, 34, 11},
    };
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(c.panelLabels[std::size_t(i)], labels[i]) << i;
}

// (code, sprite kind) of every key and alternative code of each layout.
using Layout = std::vector<std::pair<int, int>>;

// The 27 keys that modes 1 and 2 have in common. Only the last two codes depend on the mode: 94
// and 95 with statistics, 35 and 36 without.
Layout lowerBlock(bool statistics)
{
    Layout l = {{12, 0}, {9, 0}, {6, 0}, {5, 0}, {13, 0}, {10, 0}, {7, 0}, {34, 0}, {14, 0}, {11, 0}, {8, 0},
                {25, 1}, {28, 1}, {26, 1}, {37, 1}, {29, 1}, {27, 1}, {33, 1}, {3, 4}, {2, 4}, {1, 4},
                {22, 2}, {21, 2}, {24, 2}, {23, 2}};
    l.push_back({statistics ? 94 : 35, 1});
    l.push_back({statistics ? 95 : 36, 1});
    return l;
}

// Gives the expected keys by mode, 0 to 6. The second number of a pair is an index into the sprite
// set of that mode, so the same number can mean different sprites in different modes, and code 25
// has kind 2 in mode 0 but kind 1 in mode 1.
std::map<int, Layout> layouts()
{
    std::map<int, Layout> m;
    m[0] = {{12, 0}, {9, 0},  {6, 0},  {5, 0},  {13, 0}, {10, 0}, {7, 0},  {34, 0}, {14, 0}, {11, 0}, {8, 0},
            {25, 2}, {29, 2}, {28, 2}, {27, 2}, {26, 2}, {30, 2}, {31, 2}, {32, 2}, {33, 2}, {1, 1},  {2, 1},
            {3, 1},  {22, 3}, {21, 3}, {24, 3}, {23, 3}, {90, 4}, {88, 4}, {89, 4}, {84, 2}, {4, 1}};
    // Adds 60 keys to the shared 27, which gives the 87 faces expected for mode 1.
    Layout eng = lowerBlock(false);
    for (int c : {63, 91, 49, 50, 52, 54, 93, 30, 51, 53, 55, 31, 92, 38, 39, 40, 56, 58, 41, 43, 42, 57, 59})
        eng.push_back({c, 3});
    for (int c : {68, 48, 60, 64, 69, 72, 61, 65, 70, 73, 62, 66, 71, 74})
        eng.push_back({c, 6});
    for (int c = 15; c <= 20; ++c)
        eng.push_back({c, 7});
    for (int c : {44, 45, 46, 47, 75, 76, 77, 78, 79, 80})
        eng.push_back({c, 5});
    for (int c : {81, 82, 83})
        eng.push_back({c, 8});
    eng.insert(eng.end(), {{84, 1}, {4, 4}, {85, 1}, {86, 1}});
    m[1] = eng;
    Layout stat = lowerBlock(true);
    for (int c = 107; c <= 129; ++c)
        stat.push_back({c, 3});
    stat.insert(stat.end(), {{101, 6}, {102, 6}, {103, 6}, {96, 10}, {104, 9}, {105, 9}, {106, 9},
                             {97, 5}, {98, 5}, {99, 5}, {100, 5}});
    m[2] = stat;
    // These four modes differ in two places only: code 25 in mode 3 is 31 in the others, and code
    // 87 exists in modes 3 and 4 alone.
    for (int mode = 3; mode <= 6; ++mode) {
        Layout l = {{12, 0}, {9, 0}, {6, 0}, {5, 0}, {13, 0}, {10, 0}, {7, 0}, {34, 0}, {14, 0}, {11, 0}, {8, 0},
                    {mode == 3 ? 25 : 31, 1}, {29, 1}, {28, 1}, {27, 1}, {26, 1}, {1, 3}, {2, 3}, {3, 3}, {33, 1},
                    {22, 2}, {21, 2}, {24, 2}, {23, 2}};
        if (mode <= 4)
            l.push_back({87, 4});
        m[mode] = l;
    }
    return m;
}

TEST(SkinBuiltinTest, EveryKeyOfEveryLayoutHasALabelOnItsKey)
{
    const auto bytes = skinBytes();
    SkinHeader h;
    ASSERT_TRUE(SkinHeader::parse(bytes, h));
    // Lengths of the two face lists of each mode. Together they must match the layout: mode 0 has
    // 30 + 2 = 32 keys, mode 2 has 60 + 1 = 61.
    const std::pair<std::uint32_t, std::uint32_t> counts[7] = {{30, 2}, {87, 0}, {60, 1}, {24, 1},
                                                               {24, 1}, {24, 0}, {24, 0}};
    for (int m = 0; m < 7; ++m) {
        EXPECT_EQ(h.keyFaces[std::size_t(m)].count1, counts[m].first) << m;
        EXPECT_EQ(h.keyFaces[std::size_t(m)].count2, counts[m].second) << m;
    }
    // Because modes 4 to 6 point at the same first list, a change to it affects all three. Code
    // 87, which only mode 4 has among them, therefore has to come from that mode's second list.
    EXPECT_EQ(h.keyFaces[4].offset1, h.keyFaces[5].offset1) << "modes 4 to 6 share one list";
    EXPECT_EQ(h.keyFaces[6].offset1, h.keyFaces[5].offset1);

    const SkinContent c = SkinReader::read(bytes, 0, false);
    for (const auto& [mode, layout] : layouts()) {
        const auto faces = c.keyFacesOf(mode);
        // Equal sizes, no code twice and every layout code found below prove together that the
        // skin has exactly these keys, with no stray face left over.
        ASSERT_EQ(faces.size(), layout.size()) << "mode " << mode;
        std::map<int, KeyFaceRecord> byCode;
        for (const auto& f : faces)
            EXPECT_TRUE(byCode.emplace(f.code, f).second) << "code " << f.code << " twice in mode " << mode;
        const DibImage& keys = c.keyImage(mode);
        const DibImage& labels = c.labelImage(mode);
        const auto sprites = c.spriteSet(spriteSetForMode(mode));
        for (const auto& [code, kind] : layout) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " code " + std::to_string(code));
            // Must come before the lookup: operator[] on a map would insert an empty record for a
            // missing code, and the checks below would then judge that record.
            ASSERT_TRUE(byCode.count(code));
            const KeyFaceRecord& f = byCode[code];
            const SpriteRecord& s = sprites[std::size_t(kind)];
            ASSERT_LE(s.sourceX + s.width, keys.width);
            // Two heights, because the pressed picture of a key lies directly below the normal
            // one. A sprite 21 high that starts at row 86 needs 86 + 2 x 21 = 128 rows, the full
            // height of the 202 x 128 key picture.
            ASSERT_LE(s.sourceY + 2 * s.height, keys.height);
            ASSERT_NE(f.labelDx, 0);
            ASSERT_GT(f.width, 0);
            // The label is placed relative to the key's corner and has to end before the margin on
            // the far side, so that it does not run over the key's edge.
            ASSERT_LE(f.labelDx + f.width, s.width - s.marginX);
            ASSERT_LE(f.labelDy + f.height, s.height - s.marginY);
            ASSERT_LE(f.sourceX + f.width, labels.width);
            // Labels are stacked like the keys, normal above pressed, so two label heights must
            // fit. The pixel comparison below also needs this bound, since it reads down to
            // sourceY + 2 x height - 1.
            ASSERT_LE(f.sourceY + 2 * f.height, labels.height);
            // The pressed label is a picture of its own (the key looks pressed).
            bool differs = false;
            // Compares each pixel with the one a label height further down and stops at the first
            // difference; one differing pixel is enough.
            for (int y = 0; y < f.height && !differs; ++y)
                for (int x = 0; x < f.width && !differs; ++x)
                    differs = labels.pixel(f.sourceX + x, f.sourceY + y) != labels.pixel(f.sourceX + x, f.sourceY + f.height + y);
            EXPECT_TRUE(differs);
        }
    }
}

} // namespace

// Reading without the pictures gives the same tables and leaves the pictures to
// be decoded from their offsets later.
TEST(SkinBuiltinTest, TablesWithoutPicturesMatchTheFullRead)
{
    const std::vector<std::uint8_t> bytes = skinBytes();
    for (int shift : {0, 1}) {
        const SkinContent all = SkinReader::read(bytes, shift, true);
        // The last argument leaves out the pictures; the read above omits it and gets them.
        const SkinContent tables = SkinReader::read(bytes, shift, true, false);
        ASSERT_TRUE(tables.headerRead);
        EXPECT_EQ(tables.header.serialise(), all.header.serialise());
        EXPECT_TRUE(tables.simpleKey.isNull());
        EXPECT_TRUE(tables.label.isNull());
        // Shows that the skin does have this picture, so the null checks above are due to the
        // argument and not to an empty skin.
        EXPECT_FALSE(all.simpleKey.isNull());
        // Only the number of faces per mode is compared here, not their contents.
        for (std::size_t m = 0; m < tables.keyFaces.size(); ++m)
            EXPECT_EQ(tables.keyFaces[m].size(), all.keyFaces[m].size()) << m;
        // sizeof covers the whole table only while sprites and panelLabels are fixed-size arrays
        // held in the object. If one became a vector, sizeof would no longer follow the number of
        // records.
        EXPECT_EQ(std::memcmp(tables.sprites.data(), all.sprites.data(), sizeof all.sprites), 0);
        EXPECT_EQ(std::memcmp(tables.panelLabels.data(), all.panelLabels.data(), sizeof all.panelLabels), 0);
        EXPECT_EQ(tables.tileWidth, all.tileWidth);
    }
}
