/*
 * Builds a skin file from its parts and takes one apart again. writeSkin reserves the header,
 * appends pictures, tables and key-face lists while noting where each one starts, and fills the
 * header in last. splitSkin follows those offsets back, using pngStreamLength to find where a
 * picture ends, and turns key-face ranges into shared lists. Unlike the drawing reader, it gives
 * up with a reason at the first part it cannot take whole.
 */
#include "skin/format/SkinWriter.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "engine/ByteStream.h"

namespace tb {

namespace {

// Maps a picture to its offset field by reference, so writeSkin can store through it and splitSkin
// can read through it. Background leaves the switch and takes the final return.
std::uint32_t& pictureField(SkinHeader& h, SkinPicture p)
{
    switch (p) {
    case SkinPicture::WindowFrame: return h.windowFrameImage;
    case SkinPicture::DisplayFrame0: return h.displayFrameImage[0];
    case SkinPicture::DisplayFrame1: return h.displayFrameImage[1];
    case SkinPicture::DisplayFrame2: return h.displayFrameImage[2];
    case SkinPicture::DisplayFrame3: return h.displayFrameImage[3];
    case SkinPicture::SimpleKey: return h.simpleKeyImage;
    case SkinPicture::SimpleLabel: return h.simpleLabelImage;
    case SkinPicture::Key: return h.keyImage;
    case SkinPicture::Label: return h.labelImage;
    case SkinPicture::ConverterCaption: return h.converterCaptionImage;
    case SkinPicture::MortgageCaption: return h.mortgageCaptionImage;
    case SkinPicture::TipCaption: return h.tipCaptionImage;
    case SkinPicture::AltConverterCaption: return h.altConverterCaptionImage;
    case SkinPicture::AltMortgageCaption: return h.altMortgageCaptionImage;
    case SkinPicture::AltTipCaption: return h.altTipCaptionImage;
    case SkinPicture::Background: break;
    }
    return h.backgroundImage;
}

std::uint32_t& spriteField(SkinHeader& h, std::size_t set)
{
    return set == 0 ? h.simpleSprites : set == 1 ? h.scientificSprites : h.moneySprites;
}

// The put overloads must write the fields in the order the readers expect, as the file carries no
// field names or tags.
void put(ByteWriter& w, const SpriteRecord& s)
{
    for (auto v : {s.marginX, s.marginY, s.sourceX, s.sourceY, s.width, s.height})
        w.u16(v);
}
void put(ByteWriter& w, const PanelLabelRecord& p)
{
    for (auto v : {p.x, p.y, p.sourceX, p.sourceY, p.width, p.height})
        w.u16(v);
}
void put(ByteWriter& w, const KeyFaceRecord& k)
{
    for (auto v : {k.code, k.labelDx, k.labelDy, k.sourceX, k.sourceY, k.width, k.height})
        w.u16(v);
}

// Fields is the number of 16-bit values in a Record. They fill it in declaration order, so the
// order of the struct's members is the file order.
template <class Record, std::size_t Fields>
bool readRecords(std::span<const std::uint8_t> b, std::uint32_t offset, std::size_t count, std::vector<Record>& out)
{
    const std::size_t size = Fields * 2;
    // Offset 0 means an absent table. Dividing the remaining bytes avoids overflow in a product:
    // with 100 bytes left, 7 key faces of 14 bytes fit and 8 do not.
    if (offset == 0 || offset > b.size() || count > (b.size() - offset) / size)
        return false;
    ByteReader r(b, offset);
    out.resize(count);
    for (Record& rec : out) {
        std::array<std::uint16_t, Fields> f{};
        // The results need no check, since the range test above covers every field.
        for (auto& v : f)
            r.u16(v);
        std::apply([&](auto... v) { rec = Record{v...}; }, f);
    }
    return true;
}

} // namespace

// The header holds offsets but no counts for labels and sprites, so the parts must bring the fixed
// numbers: 18 labels, and 5, 11 and 5 sprites.
std::vector<std::uint8_t> writeSkin(const SkinParts& parts)
{
    // The header's 276 bytes are reserved as zeros, so out.size() is already an absolute offset
    // and the first picture starts at 276.
    std::vector<std::uint8_t> out(skinfmt::kHeaderSize, 0);
    SkinHeader h;
    h.formatLevelA = parts.formatLevelA;
    h.formatLevelB = parts.formatLevelB;
    h.skinId = parts.skinId;
    h.backgroundKind = parts.backgroundKind;
    h.backgroundColour = parts.backgroundColour;
    h.shadowColour = parts.shadowColour;
    h.highlightColour = parts.highlightColour;
    for (std::size_t i = 0; i < kSkinPictureCount; ++i) {
        const auto& png = parts.pictures[i];
        // The offset stays 0, which splitSkin reads as no picture.
        if (png.empty())
            continue;
        pictureField(h, static_cast<SkinPicture>(i)) = std::uint32_t(out.size());
        out.insert(out.end(), png.begin(), png.end());
    }
    ByteWriter w(out);
    h.panelLabels = std::uint32_t(w.position());
    for (const auto& p : parts.panelLabels)
        put(w, p);
    // Without a second label table its offset stays 0, and readAltCaptions then ignores the second
    // caption set.
    if (!parts.altPanelLabels.empty()) {
        h.altPanelLabels = std::uint32_t(w.position());
        for (const auto& p : parts.altPanelLabels)
            put(w, p);
    }
    for (std::size_t s = 0; s < 3; ++s) {
        spriteField(h, s) = std::uint32_t(w.position());
        for (const auto& r : parts.sprites[s])
            put(w, r);
    }
    // Start of each key-face list, by list index. A list is written once, and every mode that uses
    // it gets the same offset.
    std::vector<std::uint32_t> at;
    for (const auto& list : parts.faceLists) {
        at.push_back(std::uint32_t(w.position()));
        for (const auto& k : list)
            put(w, k);
    }
    for (std::size_t m = 0; m < skinfmt::kModeCount; ++m) {
        std::uint32_t counts[3] = {}, offsets[3] = {};
        for (std::size_t j = 0; j < 3; ++j) {
            const int l = parts.modeLists[m][j];
            // An index that names no list, such as -1, leaves count and offset at 0.
            if (l < 0 || std::size_t(l) >= parts.faceLists.size())
                continue;
            counts[j] = std::uint32_t(parts.faceLists[std::size_t(l)].size());
            offsets[j] = at[std::size_t(l)];
        }
        h.keyFaces[m] = {counts[0], offsets[0], counts[1], offsets[1], counts[2], offsets[2]};
    }
    // Padding can only lengthen the file: with 5000 bytes written, padTo 8192 gives 8192 and padTo
    // 4000 changes nothing.
    if (out.size() < parts.padTo)
        out.resize(parts.padTo, 0);
    // Taken after the padding, because readers compare it with the real file size. The header is
    // then copied over the reserved bytes.
    h.totalSize = std::uint32_t(out.size());
    const auto head = h.serialise();
    std::copy(head.begin(), head.end(), out.begin());
    return out;
}

// Walks the chunks from the signature to the end of IEND and returns the length, or 0 when there
// is no complete stream. Checksums and pixels are not examined.
std::size_t pngStreamLength(std::span<const std::uint8_t> b, std::size_t offset)
{
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (offset > b.size() || b.size() - offset < 8 || !std::equal(kSignature, kSignature + 8, b.begin() + long(offset)))
        return 0;
    std::size_t at = offset + 8;
    // A chunk is 4 bytes of length, 4 of type, n of data and 4 of checksum. A stream with a
    // 13-byte IHDR, a 100-byte IDAT and an empty IEND measures 8 + 25 + 112 + 12 = 157.
    while (b.size() - at >= 12) {
        const std::uint32_t n = skinfmt::bigEndian32(b, at);
        // Compared with the space left, so a huge length cannot push the position past the end.
        if (n > b.size() - at - 12)
            return 0;
        const bool end = std::equal(b.begin() + long(at + 4), b.begin() + long(at + 8), "IEND");
        at += 12 + n;
        if (end)
            return at - offset;
    }
    return 0;
}

bool splitSkin(std::span<const std::uint8_t> b, SkinParts& out, std::string& reason)
{
    SkinHeader h;
    if (!SkinHeader::parse(b, h)) {
        reason = "shorter than the 276-byte header";
        return false;
    }
    // A bad header leaves `out` as it was; a failure after this point leaves it partly filled.
    out = SkinParts{};
    out.formatLevelA = h.formatLevelA;
    out.formatLevelB = h.formatLevelB;
    out.skinId = h.skinId;
    out.backgroundKind = h.backgroundKind;
    out.backgroundColour = h.backgroundColour;
    out.shadowColour = h.shadowColour;
    out.highlightColour = h.highlightColour;
    for (std::size_t i = 0; i < kSkinPictureCount; ++i) {
        const auto p = static_cast<SkinPicture>(i);
        const std::uint32_t at = pictureField(h, p);
        // The background offset counts only for kind 1, so with other kinds it is not followed.
        if (at == 0 || (p == SkinPicture::Background && h.backgroundKind != 1))
            continue;
        const std::size_t n = pngStreamLength(b, at);
        if (n == 0) {
            reason = "picture " + std::to_string(i) + " at offset " + std::to_string(at) + " is not a whole PNG stream";
            return false;
        }
        out.pictures[i].assign(b.begin() + at, b.begin() + long(at + n));
    }
    // The second label table may be absent, the other four may not.
    bool ok = readRecords<PanelLabelRecord, 6>(b, h.panelLabels, skinfmt::kPanelLabelCount, out.panelLabels) &&
              (h.altPanelLabels == 0 ||
               readRecords<PanelLabelRecord, 6>(b, h.altPanelLabels, skinfmt::kPanelLabelCount, out.altPanelLabels)) &&
              readRecords<SpriteRecord, 6>(b, h.simpleSprites, skinfmt::kSimpleSpriteCount, out.sprites[0]) &&
              readRecords<SpriteRecord, 6>(b, h.scientificSprites, skinfmt::kScientificSpriteCount, out.sprites[1]) &&
              readRecords<SpriteRecord, 6>(b, h.moneySprites, skinfmt::kMoneySpriteCount, out.sprites[2]);
    if (!ok) {
        reason = "a panel-label or sprite table lies outside the file";
        return false;
    }
    // Distinct (offset, count) ranges, in file order, become the lists.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> ranges;
    // The map drops repeats: two modes using 20 faces at offset 5000 share one list, while 12
    // faces at 5000 form a list of their own. Ranges with count 0 are left out.
    for (const auto& d : h.keyFaces)
        for (auto [count, offset] : {std::pair{d.count1 & 0xff, d.offset1}, std::pair{d.count2 & 0xff, d.offset2},
                                     std::pair{d.count3 & 0xff, d.offset3}})
            if (count != 0)
                ranges.emplace(std::pair{offset, count}, 0);
    // Indexes are given out only now, when all ranges are known and sorted by offset.
    for (auto& [range, index] : ranges) {
        index = int(out.faceLists.size());
        out.faceLists.emplace_back();
        if (!readRecords<KeyFaceRecord, 7>(b, range.first, range.second, out.faceLists.back())) {
            reason = "a key-face list at offset " + std::to_string(range.first) + " lies outside the file";
            return false;
        }
    }
    for (std::size_t m = 0; m < skinfmt::kModeCount; ++m) {
        const auto& d = h.keyFaces[m];
        const std::pair<std::uint32_t, std::uint32_t> refs[3] = {
            {d.offset1, d.count1 & 0xff}, {d.offset2, d.count2 & 0xff}, {d.offset3, d.count3 & 0xff}};
        // at() finds every range with a count, because the loop above entered them all under the
        // same key; -1 marks an unused slot.
        for (std::size_t j = 0; j < 3; ++j)
            out.modeLists[m][j] = refs[j].second ? ranges.at(refs[j]) : -1;
    }
    // What follows the last part is kept as padding when it is all zeros.
    const std::vector<std::uint8_t> rebuilt = writeSkin(out);
    out.padTo = h.totalSize > rebuilt.size() ? h.totalSize : 0;
    return true;
}

} // namespace tb
