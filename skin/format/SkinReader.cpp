/*
 * Turns the raw bytes of a skin into a SkinContent and judges skin files before they are loaded.
 * SkinReader::read is the centre: it parses the header, follows the header's offsets to the PNG
 * streams and record tables, and doubles everything at the end when a scale is asked for. Each
 * picture passes through decodePngImage, where libpng reports errors by longjmp, so the decoder's
 * state sits in a job outside the frame that is jumped into. A picture or table that cannot be
 * read keeps its empty default and the rest still loads; only a bad header or a wrong size stops
 * the whole read.
 */
#include "skin/format/SkinReader.h"

#include <csetjmp>
#include <cstring>
#include <utility>

#include <png.h>

#include "engine/ByteStream.h"
#include "engine/FileIo.h"

namespace tb {

namespace {


// A cursor over one PNG stream. It does not own the bytes, so they must outlive the decode.
struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

// libpng's read callback has to deliver exactly n bytes or not return, so a short source ends in
// png_error, not in a partial copy.
void pngRead(png_structp png, png_bytep out, png_size_t n)
{
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compared with what is left, not as pos + n, which could wrap. With size 100 and pos 90, a
    // request for 12 fails and one for 10 is served.
    if (n > src->size - src->pos)
        png_error(png, "PNG stream runs past the skin");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

// libpng requires that an error handler does not return. The jump lands at the setjmp in
// decodeInto, which then returns false; the message is dropped.
void pngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

struct PngJob {
    PngSource source;
    DibImage image;
    // Pointers into the pixels of image, one per picture row; good only while that bitmap keeps
    // its buffer.
    std::vector<png_bytep> rows;
};

// Everything libpng may jump out of lives in the job, outside this frame.
bool decodeInto(png_structp png, png_infop info, PngJob* job)
{
    // Returns a second time, non-zero, when pngError jumps. It must stand before the libpng calls
    // below, or their errors would have no live target.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &job->source, pngRead);
    // libpng applies the limits while reading the header, so a side of 2049 pixels fails in
    // png_read_info, before any bitmap is allocated.
    png_set_user_limits(png, skinfmt::kMaxImageSide, skinfmt::kMaxImageSide);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colourType, &interlace, nullptr, nullptr);
    // No conversion is set up, so palette, grey, alpha and 16-bit pictures are refused here.
    if (depth != 8 || colourType != PNG_COLOR_TYPE_RGB || w == 0 || h == 0)
        return false;
    // PNG stores red first, the bitmap blue first. Transformations have to be set before
    // png_read_update_info, which fixes the row layout.
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // libpng writes rows without knowing the buffer's length, so the row size is confirmed first:
    // 10 pixels must give 30 bytes.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 3)
        return false;
    job->image = DibImage::blank(static_cast<int>(w), static_cast<int>(h));
    job->rows.resize(h);
    // Bottom-up: the picture's first row is stored last.
    for (png_uint_32 y = 0; y < h; ++y)
        job->rows[y] = job->image.row(static_cast<int>(y));
    png_read_image(png, job->rows.data());
    return true;
}


bool readRecord(ByteReader& r, SpriteRecord& s)
{
    return r.u16(s.marginX) && r.u16(s.marginY) && r.u16(s.sourceX) && r.u16(s.sourceY) && r.u16(s.width)
        && r.u16(s.height);
}

bool readRecord(ByteReader& r, PanelLabelRecord& s)
{
    return r.u16(s.x) && r.u16(s.y) && r.u16(s.sourceX) && r.u16(s.sourceY) && r.u16(s.width) && r.u16(s.height);
}

// Seven fields make 14 bytes, where the other records have six and 12; the record size given to
// readTable must agree.
bool readRecord(ByteReader& r, KeyFaceRecord& s)
{
    return r.u16(s.code) && r.u16(s.labelDx) && r.u16(s.labelDy) && r.u16(s.sourceX) && r.u16(s.sourceY)
        && r.u16(s.width) && r.u16(s.height);
}

// A table of `count` records at `offset`, taken whole or not at all.
template <class Record>
bool readTable(std::span<const std::uint8_t> bytes, std::uint32_t offset, std::size_t count, std::size_t recordSize,
               Record* out)
{
    // The offset is tested first so that the subtraction cannot wrap. Eighteen panel labels of 12
    // bytes need 216 bytes, so in a 1000-byte skin 784 is the last offset that passes.
    if (offset > bytes.size() || count * recordSize > bytes.size() - offset)
        return false;
    ByteReader r(bytes, offset);
    for (std::size_t i = 0; i < count; ++i)
        if (!readRecord(r, out[i]))
            return false;
    return true;
}

// Leaves `out` as it was when nothing can be decoded, which is how an absent or damaged picture
// stays null in the content.
void decodeTo(std::span<const std::uint8_t> bytes, std::uint32_t offset, DibImage& out)
{
    if (auto img = SkinReader::decodePngImage(bytes, offset))
        out = std::move(*img);
}

// The result is cut back to 16 bits, so at shift 1 values up to 32767 double exactly.
std::uint16_t shifted(std::uint16_t v, int shift)
{
    return static_cast<std::uint16_t>(v << shift);
}

// The panel labels, key faces and sprites; a table that cannot be read is left empty.
void readTables(std::span<const std::uint8_t> bytes, const SkinHeader& h, SkinContent& c)
{
    if (!readTable(bytes, h.panelLabels, skinfmt::kPanelLabelCount, skinfmt::kPanelLabelRecordSize,
                   c.panelLabels.data()))
        c.panelLabels = {};

    for (std::size_t m = 0; m < skinfmt::kModeCount; ++m) {
        const auto& d = h.keyFaces[m];
        auto& list = c.keyFaces[m];
        // Only the low byte of a count is used: 0x0105 means 5 faces. Counts of 200 and 100 exceed
        // 255, so the second part is cut to 55.
        std::size_t n1 = d.count1 & 0xFF, n2 = d.count2 & 0xFF;
        // The list length is kept in one byte: whatever goes beyond is dropped.
        if (n1 + n2 > skinfmt::kMaxKeyFaces)
            n2 = skinfmt::kMaxKeyFaces - n1;
        std::vector<KeyFaceRecord> part(n1);
        if (n1 > 0 && readTable(bytes, d.offset1, n1, skinfmt::kKeyFaceRecordSize, part.data()))
            list.insert(list.end(), part.begin(), part.end());
        part.assign(n2, {});
        // The parts are independent: when the first lies outside the skin, the second alone makes
        // up the list.
        if (n2 > 0 && readTable(bytes, d.offset2, n2, skinfmt::kKeyFaceRecordSize, part.data()))
            list.insert(list.end(), part.begin(), part.end());
    }

    // The three sets share one array: simple from 0, scientific from 5, money from 16. The pointer
    // moves on even after a failed table, so a bad set clears only its own records. spriteSet cuts
    // the array at the same places.
    SpriteRecord* s = c.sprites.data();
    if (!readTable(bytes, h.simpleSprites, skinfmt::kSimpleSpriteCount, skinfmt::kSpriteRecordSize, s))
        std::fill(s, s + skinfmt::kSimpleSpriteCount, SpriteRecord{});
    s += skinfmt::kSimpleSpriteCount;
    if (!readTable(bytes, h.scientificSprites, skinfmt::kScientificSpriteCount, skinfmt::kSpriteRecordSize, s))
        std::fill(s, s + skinfmt::kScientificSpriteCount, SpriteRecord{});
    s += skinfmt::kScientificSpriteCount;
    if (!readTable(bytes, h.moneySprites, skinfmt::kMoneySpriteCount, skinfmt::kSpriteRecordSize, s))
        std::fill(s, s + skinfmt::kMoneySpriteCount, SpriteRecord{});
}

// The second caption set, when it is complete (see SkinContent).
void readAltCaptions(std::span<const std::uint8_t> bytes, const SkinHeader& h, SkinContent& c)
{
    // Checked in local copies first, so an early return leaves the content without any part of the
    // second set.
    std::array<PanelLabelRecord, skinfmt::kPanelLabelCount> labels{};
    if (h.altPanelLabels == 0
        || !readTable(bytes, h.altPanelLabels, skinfmt::kPanelLabelCount, skinfmt::kPanelLabelRecordSize, labels.data()))
        return;
    // In the order of CaptionPicture, whose value indexes the sizes below.
    const std::uint32_t pictures[3] = {h.altConverterCaptionImage, h.altMortgageCaptionImage, h.altTipCaptionImage};
    std::optional<std::pair<std::uint32_t, std::uint32_t>> sizes[3];
    for (int i = 0; i < 3; ++i)
        if (pictures[i] == 0 || !(sizes[i] = SkinReader::pngSize(bytes, pictures[i])))
            return;
    bool any = false;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const PanelLabelRecord& r = labels[i];
        const auto& size = *sizes[static_cast<int>(skinfmt::captionPictureOf(i))];
        // Summed in 32 bits, since two 16-bit fields can reach 131070. In a picture 200 wide,
        // sourceX 150 with width 50 fits; width 51 rejects the whole set.
        if (std::uint32_t(r.sourceX) + r.width > size.first || std::uint32_t(r.sourceY) + r.height > size.second)
            return;
        any = any || (r.width > 0 && r.height > 0);
    }
    if (!any)
        return;
    c.hasAltCaptions = true;
    c.altPanelLabels = labels;
}

// At scale 2 the pictures are doubled and every position and size in the tables with them.
void doubleForScale(SkinContent& c, int shift)
{
    // Every picture that the records refer to must be listed, or doubled coordinates would be
    // applied to a picture of the old size.
    for (DibImage* img : {&c.backgroundImage, &c.windowFrame, &c.displayFrames[0], &c.displayFrames[1],
                          &c.displayFrames[2], &c.displayFrames[3], &c.converterCaption, &c.mortgageCaption,
                          &c.tipCaption, &c.altConverterCaption, &c.altMortgageCaption, &c.altTipCaption,
                          &c.simpleKey, &c.key, &c.simpleLabel, &c.label})
        if (!img->isNull())
            *img = img->doubled();
    for (auto* labels : {&c.panelLabels, &c.altPanelLabels})
        for (auto& p : *labels)
            for (std::uint16_t* f : {&p.x, &p.y, &p.sourceX, &p.sourceY, &p.width, &p.height})
                *f = shifted(*f, shift);
    // The code identifies a key and is not a distance, so it is not shifted.
    for (auto& list : c.keyFaces)
        for (auto& k : list)
            for (std::uint16_t* f : {&k.labelDx, &k.labelDy, &k.sourceX, &k.sourceY, &k.width, &k.height})
                *f = shifted(*f, shift);
    for (auto& sp : c.sprites)
        for (std::uint16_t* f : {&sp.marginX, &sp.marginY, &sp.sourceX, &sp.sourceY, &sp.width, &sp.height})
            *f = shifted(*f, shift);
}

} // namespace

// Red is in the low byte: scheme 1 gives 0x0000B8F6.
std::uint32_t schemeColour(int colourScheme)
{
    switch (colourScheme) {
    case 1: return skinRgb(246, 184, 0);
    case 2: return skinRgb(146, 175, 82);
    case 3: return skinRgb(255, 255, 255);
    default: return skinRgb(120, 201, 255);
    }
}

// Any mode other than 0, 1 and 2 gives Money, a negative one included.
SpriteSet spriteSetForMode(int mode)
{
    if (mode == 0)
        return SpriteSet::Simple;
    if (mode == 1 || mode == 2)
        return SpriteSet::Scientific;
    return SpriteSet::Money;
}

// The span looks into this object's own array and must not outlive it. Scientific covers records 5
// to 15, Money 16 to 20.
std::span<const SpriteRecord> SkinContent::spriteSet(SpriteSet set) const
{
    std::span<const SpriteRecord> all(sprites);
    switch (set) {
    case SpriteSet::Simple: return all.subspan(0, skinfmt::kSimpleSpriteCount);
    case SpriteSet::Scientific: return all.subspan(skinfmt::kSimpleSpriteCount, skinfmt::kScientificSpriteCount);
    case SpriteSet::Money:
        return all.subspan(skinfmt::kSimpleSpriteCount + skinfmt::kScientificSpriteCount, skinfmt::kMoneySpriteCount);
    }
    return {};
}

std::span<const KeyFaceRecord> SkinContent::keyFacesOf(int mode) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (mode < 0 || static_cast<std::size_t>(mode) >= keyFaces.size())
        return {};
    return keyFaces[static_cast<std::size_t>(mode)];
}

// Reads the fields strictly in file order, and serialise must write the same order. The sizes add
// up: 24 bytes through the display frames, 4 for the background kind and its filler, 80 for twenty
// 32-bit values, 168 for seven key-face descriptors, 276 in all. Offsets are taken as they stand;
// whoever follows one checks its range.
bool SkinHeader::parse(std::span<const std::uint8_t> bytes, SkinHeader& out)
{
    if (bytes.size() < skinfmt::kHeaderSize)
        return false;
    ByteReader r(bytes.first(skinfmt::kHeaderSize));
    SkinHeader h;
    bool ok = r.u32(h.totalSize) && r.u8(h.formatLevelA) && r.u8(h.formatLevelB) && r.u16(h.skinId);
    for (auto& o : h.displayFrameImage)
        ok = ok && r.u32(o);
    // The three filler bytes are read only to step over them; serialise writes zeros there.
    std::uint8_t unused = 0;
    ok = ok && r.u8(h.backgroundKind) && r.u8(unused) && r.u8(unused) && r.u8(unused);
    ok = ok && r.u32(h.backgroundColour) && r.u32(h.backgroundImage) && r.u32(h.windowFrameImage)
        && r.u32(h.shadowColour) && r.u32(h.highlightColour) && r.u32(h.simpleKeyImage) && r.u32(h.simpleLabelImage)
        && r.u32(h.keyImage) && r.u32(h.labelImage) && r.u32(h.converterCaptionImage) && r.u32(h.mortgageCaptionImage)
        && r.u32(h.tipCaptionImage) && r.u32(h.panelLabels) && r.u32(h.altConverterCaptionImage)
        && r.u32(h.altMortgageCaptionImage) && r.u32(h.altTipCaptionImage) && r.u32(h.altPanelLabels)
        && r.u32(h.simpleSprites) && r.u32(h.scientificSprites) && r.u32(h.moneySprites);
    for (auto& d : h.keyFaces)
        ok = ok && r.u32(d.count1) && r.u32(d.offset1) && r.u32(d.count2) && r.u32(d.offset2) && r.u32(d.count3)
            && r.u32(d.offset3);
    if (!ok)
        return false;
    out = h;
    return true;
}

std::array<std::uint8_t, skinfmt::kHeaderSize> SkinHeader::serialise() const
{
    std::vector<std::uint8_t> buf;
    ByteWriter w(buf);
    w.u32(totalSize);
    w.u8(formatLevelA);
    w.u8(formatLevelB);
    w.u16(skinId);
    for (auto o : displayFrameImage)
        w.u32(o);
    w.u8(backgroundKind);
    w.u8(0);
    w.u8(0);
    w.u8(0);
    for (auto v : {backgroundColour, backgroundImage, windowFrameImage, shadowColour, highlightColour, simpleKeyImage,
                   simpleLabelImage, keyImage, labelImage, converterCaptionImage, mortgageCaptionImage,
                   tipCaptionImage, panelLabels, altConverterCaptionImage, altMortgageCaptionImage,
                   altTipCaptionImage, altPanelLabels, simpleSprites, scientificSprites, moneySprites})
        w.u32(v);
    for (const auto& d : keyFaces)
        for (auto v : {d.count1, d.offset1, d.count2, d.offset2, d.count3, d.offset3})
            w.u32(v);
    // Copies exactly 276 bytes, so the writes above must produce at least that many.
    std::array<std::uint8_t, skinfmt::kHeaderSize> out{};
    std::memcpy(out.data(), buf.data(), out.size());
    return out;
}

bool SkinReader::readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out)
{
    FileRead file = readWholeFile(path.string(), kMaxFileSize);
    if (!file.ok())
        return false;
    out = std::move(file.bytes);
    return true;
}

// The header fields are filled in even when the sizes disagree, and ok does not take compatible
// into account. A header stating 5000 in a 4999-byte file gives ok false with skinId set.
SkinProbe SkinReader::probeHeader(std::span<const std::uint8_t> firstBytes, std::uint64_t fileSize)
{
    SkinProbe p;
    SkinHeader h;
    if (!SkinHeader::parse(firstBytes, h))
        return p;
    p.skinId = h.skinId;
    p.compatible = h.compatible();
    p.totalSize = h.totalSize;
    p.ok = h.totalSize == fileSize && fileSize <= kMaxFileSize;
    return p;
}

// Finds the reason in a fixed order: read status, header, then size. The probe is written as soon
// as the file has been read, even if the check then fails, and is left alone when reading failed.
SkinFileCheck SkinReader::checkFile(const std::filesystem::path& path, SkinProbe* probe)
{
    const FileRead file = readWholeFile(path.string(), kMaxFileSize);
    switch (file.status) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: return SkinFileCheck::Missing;
    case ReadStatus::Unreadable: return SkinFileCheck::Unreadable;
    case ReadStatus::NotRegular: return SkinFileCheck::NotRegular;
    case ReadStatus::TooLarge: return SkinFileCheck::TooLarge;
    }
    const SkinProbe p = probeHeader(file.bytes, file.bytes.size());
    if (probe)
        *probe = p;
    // Parsed again because p.ok is false both for a bad header and for a wrong size, and the two
    // need different answers.
    SkinHeader h;
    if (!SkinHeader::parse(file.bytes, h))
        return SkinFileCheck::NotASkin;
    if (!p.ok)
        return SkinFileCheck::WrongSize;
    // As the window loads it (pictures are decoded when drawn).
    return read(file.bytes, 0, true, false).headerRead ? SkinFileCheck::Ok : SkinFileCheck::NotASkin;
}

SkinProbe SkinReader::probeFile(const std::filesystem::path& path)
{
    // Regular files only: a device or FIFO named in the registry is no skin.
    const FileRead head = readFileHead(path.string(), skinfmt::kHeaderSize);
    if (!head.ok())
        return {};
    return probeHeader(head.bytes, head.fileSize);
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> SkinReader::pngSize(std::span<const std::uint8_t> bytes,
                                                                            std::uint32_t offset)
{
    // Signature, then the IHDR chunk: length 13, "IHDR", width and height big-endian.
    static constexpr std::uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (offset > bytes.size() || bytes.size() - offset < sizeof kStart + 8
        || std::memcmp(bytes.data() + offset, kStart, sizeof kStart) != 0)
        return std::nullopt;
    // Both fields lie within the 24 bytes checked above. The bytes 00 00 01 40 at offset 16 mean a
    // width of 320.
    return std::make_pair(skinfmt::bigEndian32(bytes, offset + 16), skinfmt::bigEndian32(bytes, offset + 20));
}

std::optional<DibImage> SkinReader::decodePngImage(std::span<const std::uint8_t> bytes, std::uint32_t offset)
{
    // Four bytes are enough to turn away an offset that holds no picture; libpng checks the full
    // signature itself.
    static constexpr std::uint8_t kSignature[4] = {0x89, 'P', 'N', 'G'};
    if (offset > bytes.size() || bytes.size() - offset < sizeof kSignature
        || std::memcmp(bytes.data() + offset, kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    // The header gives a picture's start but not its length, so the source runs to the end of the
    // skin.
    PngJob job{{bytes.data() + offset, bytes.size() - offset, 0}, {}, {}};
    const bool ok = decodeInto(png, info, &job);
    // Runs before the result is examined, so success and failure both free the libpng structures.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok || job.image.isNull())
        return std::nullopt;
    return std::move(job.image);
}

SkinContent SkinReader::read(std::span<const std::uint8_t> bytes, int scaleShift, bool checkSize,
                             bool decodePictures)
{
    SkinContent c;
    SkinHeader h;
    if (!SkinHeader::parse(bytes, h))
        return c;
    if (checkSize && h.totalSize != bytes.size())
        return c;
    // From here on the read counts as successful, whatever pictures or tables turn out to be
    // absent.
    c.headerRead = true;
    c.header = h;
    // The pictures are doubled once at most, so a larger scaleShift counts as 1 to keep the tables
    // in step with them.
    const int shift = scaleShift > 0 ? 1 : 0;

    c.backgroundKind = h.backgroundKind;
    if (h.backgroundKind == 0) {
        c.backgroundColour = h.backgroundColour;
    } else if (h.backgroundKind == 1) {
        decodeTo(bytes, h.backgroundImage, c.backgroundImage);
        // Worked out before doubleForScale enlarges the picture: 64 pixels at shift 1 give 128,
        // the width it will have then.
        c.tileWidth = c.backgroundImage.width << shift;
        c.tileHeight = c.backgroundImage.height << shift;
    }
    c.shadowColour = h.shadowColour;
    c.highlightColour = h.highlightColour;
    if (decodePictures) {
        decodeTo(bytes, h.windowFrameImage, c.windowFrame);
        for (std::size_t i = 0; i < 4; ++i)
            decodeTo(bytes, h.displayFrameImage[i], c.displayFrames[i]);
        decodeTo(bytes, h.converterCaptionImage, c.converterCaption);
        decodeTo(bytes, h.mortgageCaptionImage, c.mortgageCaption);
        decodeTo(bytes, h.tipCaptionImage, c.tipCaption);
        decodeTo(bytes, h.simpleKeyImage, c.simpleKey);
        decodeTo(bytes, h.keyImage, c.key);
        decodeTo(bytes, h.simpleLabelImage, c.simpleLabel);
        decodeTo(bytes, h.labelImage, c.label);
    }

    readTables(bytes, h, c);
    // Must come before the doubling, since it compares the records with the sizes stated in the
    // PNG headers.
    readAltCaptions(bytes, h, c);
    // The set was accepted on its PNG headers alone, so a picture with a damaged stream still
    // stays null here.
    if (decodePictures && c.hasAltCaptions) {
        decodeTo(bytes, h.altConverterCaptionImage, c.altConverterCaption);
        decodeTo(bytes, h.altMortgageCaptionImage, c.altMortgageCaption);
        decodeTo(bytes, h.altTipCaptionImage, c.altTipCaption);
    }
    if (shift)
        doubleForScale(c, shift);
    return c;
}

} // namespace tb
