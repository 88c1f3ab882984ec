#pragma once
// The skin file: a 276-byte header, PNG images and little record tables, all at
// absolute byte offsets. This is the byte-level reader, without Qt: it decodes the
// images into plain bitmaps and copies the tables. It never reads outside the
// skin's bytes; whatever lies outside them (or fails to decode) is left absent.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "skin/format/DibImage.h"

namespace tb {

// Offsets and sizes of the format.
namespace skinfmt {
inline constexpr std::size_t kHeaderSize = 276;
inline constexpr std::size_t kPanelLabelCount = 18;
inline constexpr std::size_t kSpriteCount = 21; // 5 simple, 11 scientific, 5 money
inline constexpr std::size_t kSimpleSpriteCount = 5;
inline constexpr std::size_t kScientificSpriteCount = 11;
inline constexpr std::size_t kMoneySpriteCount = 5;
inline constexpr std::size_t kModeCount = 7;
inline constexpr std::size_t kSpriteRecordSize = 12;
inline constexpr std::size_t kKeyFaceRecordSize = 14;
inline constexpr std::size_t kPanelLabelRecordSize = 12;
inline constexpr std::size_t kMaxKeyFaces = 255; // the list length is one byte
inline constexpr int kKeyCodeLimit = 130;        // key codes are below this
// Panel labels 0-7 (unit converter, currency) copy from the converter captions,
// 8-12 from the mortgage captions, 13-17 from the tip captions.
enum class CaptionPicture { Converter = 0, Mortgage = 1, Tip = 2 };
inline constexpr CaptionPicture captionPictureOf(std::size_t label)
{
    return label < 8 ? CaptionPicture::Converter : label < 13 ? CaptionPicture::Mortgage : CaptionPicture::Tip;
}
// Pictures larger than this either way are refused (a damaged header must not
// make the reader allocate without bound).
inline constexpr int kMaxImageSide = 2048;
// A big-endian 32-bit number (PNG chunk fields); `at` + 4 must lie within `bytes`.
inline std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8
        | std::uint32_t(bytes[at + 3]);
}
} // namespace skinfmt

// Colours are 0x00BBGGRR.
inline constexpr std::uint32_t skinRgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

// The read-out background of colour scheme 0 Indigo, 1 Amber, 2 LCD, 3 White (fixed,
// not from the skin); an unknown scheme gives Indigo.
std::uint32_t schemeColour(int colourScheme);

struct SpriteRecord {
    std::uint16_t marginX = 0, marginY = 0, sourceX = 0, sourceY = 0, width = 0, height = 0;
    bool operator==(const SpriteRecord&) const = default;
};

struct KeyFaceRecord {
    std::uint16_t code = 0, labelDx = 0, labelDy = 0, sourceX = 0, sourceY = 0, width = 0, height = 0;
    bool operator==(const KeyFaceRecord&) const = default;
};

struct PanelLabelRecord {
    std::uint16_t x = 0, y = 0, sourceX = 0, sourceY = 0, width = 0, height = 0;
    bool operator==(const PanelLabelRecord&) const = default;
};

struct KeyFaceListDescriptor {
    std::uint32_t count1 = 0, offset1 = 0, count2 = 0, offset2 = 0, count3 = 0, offset3 = 0;
};

struct SkinHeader {
    std::uint32_t totalSize = 0;
    std::uint8_t formatLevelA = 0, formatLevelB = 0;
    std::uint16_t skinId = 0;
    std::array<std::uint32_t, 4> displayFrameImage{};
    std::uint8_t backgroundKind = 0;
    std::uint32_t backgroundColour = 0;
    std::uint32_t backgroundImage = 0;
    std::uint32_t windowFrameImage = 0;
    std::uint32_t shadowColour = 0, highlightColour = 0;
    std::uint32_t simpleKeyImage = 0, simpleLabelImage = 0, keyImage = 0, labelImage = 0;
    std::uint32_t converterCaptionImage = 0, mortgageCaptionImage = 0, tipCaptionImage = 0;
    std::uint32_t panelLabels = 0;
    std::uint32_t altConverterCaptionImage = 0, altMortgageCaptionImage = 0, altTipCaptionImage = 0;
    std::uint32_t altPanelLabels = 0;
    std::uint32_t simpleSprites = 0, scientificSprites = 0, moneySprites = 0;
    std::array<KeyFaceListDescriptor, skinfmt::kModeCount> keyFaces{};

    // Format levels 2 or more on both counts.
    bool compatible() const { return formatLevelA >= 2 && formatLevelB >= 2; }

    // The first 276 bytes; false (header untouched) when there are fewer.
    static bool parse(std::span<const std::uint8_t> bytes, SkinHeader& out);
    // The 276 bytes of this header (for writing skins).
    std::array<std::uint8_t, skinfmt::kHeaderSize> serialise() const;
};

// Result of probing a skin file: only the header is read.
struct SkinProbe {
    bool ok = false;            // a regular file of at least 276 bytes, at most kMaxFileSize,
                                // and totalSize equals the file size
    std::uint16_t skinId = 0;
    bool compatible = false;    // format levels 2 or more
    std::uint32_t totalSize = 0;
};

// Which sprite set a keypad uses: Simple for mode 0, Scientific for modes 1 and 2,
// Money for modes 3 to 6.
enum class SpriteSet { Simple = 0, Scientific = 1, Money = 2 };
SpriteSet spriteSetForMode(int mode);

// Everything `load` takes from a skin. Absent images are null; absent tables are
// zero records (panel labels, sprites) or empty lists (key faces).
struct SkinContent {
    bool headerRead = false;
    SkinHeader header;

    std::uint8_t backgroundKind = 0;  // 0 colour, 1 tiled image, other: no background
    std::uint32_t backgroundColour = 0;
    DibImage backgroundImage;         // kind 1 only
    int tileWidth = 0, tileHeight = 0; // of the background image, already scaled
    DibImage windowFrame;
    std::uint32_t shadowColour = 0, highlightColour = 0;
    std::array<DibImage, 4> displayFrames;
    DibImage converterCaption, mortgageCaption, tipCaption;
    DibImage simpleKey, key, simpleLabel, label;

    std::array<PanelLabelRecord, skinfmt::kPanelLabelCount> panelLabels{};
    // The second caption set, the English captions of the same panels. Taken only
    // when it is complete: its 18 records lie inside the skin and are not all
    // empty, its three pictures are PNG streams inside the skin, and every record
    // lies inside its picture. Otherwise hasAltCaptions is false and the records
    // are zero; the pictures are decoded only with the others.
    bool hasAltCaptions = false;
    std::array<PanelLabelRecord, skinfmt::kPanelLabelCount> altPanelLabels{};
    DibImage altConverterCaption, altMortgageCaption, altTipCaption;
    std::array<SpriteRecord, skinfmt::kSpriteCount> sprites{};
    std::array<std::vector<KeyFaceRecord>, skinfmt::kModeCount> keyFaces;

    // The key-background and key-label images of a mode (Simple for mode 0).
    const DibImage& keyImage(int mode) const { return mode == 0 ? simpleKey : key; }
    const DibImage& labelImage(int mode) const { return mode == 0 ? simpleLabel : label; }
    // The records of one sprite set, in kind order.
    std::span<const SpriteRecord> spriteSet(SpriteSet set) const;
    // The key faces of a mode (empty for an unknown mode).
    std::span<const KeyFaceRecord> keyFacesOf(int mode) const;
};

// What installing a file would find: the reason a file is refused, or Ok.
enum class SkinFileCheck { Ok, Missing, Unreadable, NotRegular, TooLarge, NotASkin, WrongSize };

class SkinReader {
public:
    // A skin file larger than this is not read into memory (the built-in one is
    // about 100 KB), and not listed.
    static constexpr std::uint64_t kMaxFileSize = 64u << 20;

    // Reads `path` as the window loads a skin: Ok only for a file the program can load.
    static SkinFileCheck checkFile(const std::filesystem::path& path, SkinProbe* probe = nullptr);

    // Reads the whole file; false when it cannot be opened or read.
    static bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out);

    // Probing a file: opens it, takes its size, reads the first 276 bytes.
    static SkinProbe probeFile(const std::filesystem::path& path);
    // The same judgement on a header already read from a file of `fileSize` bytes.
    static SkinProbe probeHeader(std::span<const std::uint8_t> firstBytes, std::uint64_t fileSize);

    // The whole skin from its bytes. With `checkSize` (file skins) nothing is
    // loaded unless totalSize equals the number of bytes; memory skins are not
    // checked. Fewer than 276 bytes load nothing. With `scaleShift` 1 every image
    // is doubled and every record field but the key codes is shifted left.
    // With `decodePictures` off only the header, the background (its size sets
    // the tiles) and the tables are read; the other pictures are left for the
    // caller to decode from their offsets when it needs them.
    static SkinContent read(std::span<const std::uint8_t> bytes, int scaleShift, bool checkSize,
                            bool decodePictures = true);

    // The width and height a PNG stream at `offset` declares (its IHDR), without
    // decoding it; nothing when no PNG header lies there.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(std::span<const std::uint8_t> bytes,
                                                                           std::uint32_t offset);

    // One complete PNG stream at `offset` (8 bits per channel truecolour without
    // alpha), decoded into a bottom-up blue-green-red bitmap; nothing when the
    // signature does not match, the stream is damaged or runs past the bytes, or
    // the image is of another kind.
    static std::optional<DibImage> decodePngImage(std::span<const std::uint8_t> bytes, std::uint32_t offset);
};

} // namespace tb
