/*
 * Turns a skin's bytes, from a file or from memory, into the tables and pictures that the drawing
 * code borrows. load reads the records, background and scheme brush at once, but notes the other
 * pictures only as offsets marked pending. picture decodes one on first request or takes the
 * result of a worker that decodeAhead started. Since late decoding and workers both read the kept
 * bytes, release waits for the workers before dropping anything, and load begins with release.
 */
#include "skin/SkinFile.h"

#include <cstring>
#include <filesystem>

#include "platform/QtText.h"
#include "skin/KeyLabelTable.h"
#include "skin/KeySpriteSheet.h"
#include "skin/SkinPicturesAhead.h"

namespace tb {

namespace {

// The library gives names of up to 100 characters with the terminator.
constexpr qsizetype kMaxName = 99;

// Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor toColour(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace

SkinFile::SkinFile(const QString& path, const QString& name)
    : name_(name.left(kMaxName)), path_(path), isFile_(true)
{
}

SkinFile::SkinFile(std::span<const std::uint8_t> bytes, const QString& name)
    : name_(name.left(kMaxName)), resourceBytes_(bytes), isFile_(false)
{
}

SkinFile::~SkinFile()
{
    // Workers hold a pointer to this object, so they have to finish before its members go.
    release();
}

SkinProbe SkinFile::probe() const
{
    if (!isFile_)
        return {};
    return SkinReader::probeFile(toPath(path_));
}

bool SkinFile::load(int scaleShift, int colourScheme)
{
    // Must come before readFile, which refills the buffer that workers of the previous load may
    // still be reading.
    release();
    std::span<const std::uint8_t> bytes = resourceBytes_;
    bool readable = true;
    if (isFile_) {
        readable = SkinReader::readFile(toPath(path_), fileBytes_);
        bytes = fileBytes_;
    }
    // The pictures are decoded when first asked for: a start needs only a few.
    if (readable)
        content_ = SkinReader::read(bytes, scaleShift, isFile_, false);
    const SkinHeader& header = content_.header;
    // Set before the header is checked, so that release also clears up after a failed load. An
    // unreadable file leaves the empty content from release, whose header counts as not read.
    isLoaded_ = true;
    if (!content_.headerRead) {
        // No picture is pending after this failure, so nothing needs the bytes any more.
        fileBytes_ = {};
        return false;
    }
    scaleShift_ = scaleShift > 0 ? 1 : 0;

    if (content_.backgroundKind == 0)
        backgroundBrush_ = QBrush(toColour(content_.backgroundColour));
    else if (content_.backgroundKind == 1)
        background_ = toImage(content_.backgroundImage);
    // The background has been converted by now; dropping the bitmap avoids keeping it twice.
    content_.backgroundImage = DibImage{};
    refreshSchemeBrush(colourScheme);

    for (int i = 0; i < PictureCount; ++i)
        pictures_[std::size_t(i)] = Picture{pictureOffset(header, PictureId(i)), true, QImage(), {}};
    return true;
}

std::uint32_t SkinFile::pictureOffset(const SkinHeader& header, PictureId id)
{
    // The order must be that of PictureId, which indexes the array: Key is 9, and entry 9 is
    // keyImage. A new picture needs its place in both.
    const std::uint32_t offsets[PictureCount] = {
        header.windowFrameImage,      header.displayFrameImage[0], header.displayFrameImage[1],
        header.displayFrameImage[2],  header.displayFrameImage[3], header.converterCaptionImage,
        header.mortgageCaptionImage,  header.tipCaptionImage,      header.simpleKeyImage,
        header.keyImage,              header.simpleLabelImage,     header.labelImage,
        header.altConverterCaptionImage, header.altMortgageCaptionImage, header.altTipCaptionImage};
    return offsets[id];
}

void SkinFile::release()
{
    if (!isLoaded_)
        return;
    // The workers read the bytes dropped here.
    waitForWorkers();
    content_ = SkinContent{};
    fileBytes_ = {};
    backgroundBrush_ = QBrush();
    schemeBrush_ = QBrush();
    schemeColour_ = 0;
    background_ = QImage();
    pictures_ = {};
    isLoaded_ = false;
}

QImage SkinFile::decode(std::uint32_t offset) const
{
    // Runs on the calling thread or on a worker. It reads only the bytes and scaleShift_, which
    // stay unchanged while workers run.
    if (std::optional<QImage> early = SkinPicturesAhead::take(bytes(), offset, scaleShift_))
        return std::move(*early);
    return decodePngImage(bytes(), offset, scaleShift_);
}

const QImage& SkinFile::picture(PictureId id) const
{
    Picture& p = pictures_[std::size_t(id)];
    if (p.pending) {
        // Cleared whatever the outcome, so a picture that does not decode stays null and is not
        // tried again. It also ensures that get, which empties the future, is called once; get
        // blocks while the worker is still running.
        p.pending = false;
        p.image = p.ahead.valid() ? p.ahead.get() : decode(p.offset);
    }
    return p.image;
}

std::vector<SkinFile::PictureId> SkinFile::firstPictures(Mode mode, int colourScheme)
{
    const bool simple = mode == Mode::Simple;
    std::vector<PictureId> first{WindowFrame, simple ? SimpleKey : Key, simple ? SimpleLabel : Label};
    // A scheme outside 0 to 3 has no frame, and adding it to DisplayFrame0 would name some other
    // picture.
    if (colourScheme >= 0 && colourScheme < 4)
        first.push_back(PictureId(DisplayFrame0 + colourScheme));
    return first;
}

std::vector<std::uint32_t> SkinFile::firstPictureOffsets(const SkinHeader& header, Mode mode, int colourScheme)
{
    std::vector<std::uint32_t> offsets;
    for (PictureId id : firstPictures(mode, colourScheme))
        offsets.push_back(pictureOffset(header, id));
    return offsets;
}

void SkinFile::decodeAhead(Mode mode, int colourScheme)
{
    for (PictureId id : firstPictures(mode, colourScheme)) {
        // Pictures already decoded, already being decoded or held from before the load are passed
        // over. The explicit async policy matters: a deferred task would run only at get, on the
        // thread that is meant not to wait.
        Picture& p = pictures_[std::size_t(id)];
        // One decoded before the skin was loaded is only taken.
        if (p.pending && !p.ahead.valid() && !SkinPicturesAhead::holds(bytes(), p.offset, scaleShift_))
            p.ahead = std::async(std::launch::async, [this, offset = p.offset] { return decode(offset); });
    }
}

void SkinFile::waitForWorkers()
{
    // Waits without taking the results, so the futures remain usable by picture.
    for (Picture& p : pictures_)
        if (p.ahead.valid())
            p.ahead.wait();
}

SkinFile::PanelCaptions SkinFile::panelCaptions(Mode mode, res::Language language) const
{
    std::size_t first = 0, count = 0;
    switch (mode) {
    case Mode::Units: first = 0; count = 4; break;
    case Mode::Currency: first = 4; count = 4; break;
    case Mode::Mortgage: first = 8; count = 5; break;
    case Mode::Tip: first = 13; count = 5; break;
    default: return {};
    }
    // An index counted from the first caption picture. The normal and alternative captions stand
    // in the same order in PictureId, so one index serves both.
    const auto picture = static_cast<int>(skinfmt::captionPictureOf(first));
    if (language == res::Language::English && content_.hasAltCaptions) {
        // Records and picture are returned from the same set, because the records say where to
        // copy from in their own picture. If the alternative picture is null, both come from the
        // first set.
        const QImage& alt = this->picture(PictureId(AltConverterCaption + picture));
        if (!alt.isNull())
            return {std::span<const PanelLabelRecord>(content_.altPanelLabels).subspan(first, count), &alt};
    }
    return {std::span<const PanelLabelRecord>(content_.panelLabels).subspan(first, count),
            &this->picture(PictureId(ConverterCaption + picture))};
}

void SkinFile::refreshSchemeBrush(int colourScheme)
{
    // The tb:: is needed because the member schemeColour() hides the free function.
    schemeColour_ = tb::schemeColour(colourScheme);
    schemeBrush_ = QBrush(toColour(schemeColour_));
}

const QImage& SkinFile::displayFrameBitmap(int scheme) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const QImage none;
    return scheme >= 0 && scheme < 4 ? picture(PictureId(DisplayFrame0 + scheme)) : none;
}

void SkinFile::fillKeyLabelTable(int mode, KeyLabelTable& table) const
{
    table.clear();
    for (const KeyFaceRecord& k : content_.keyFacesOf(mode))
        table.set(k.code, KeyLabel{k.labelDx, k.labelDy, k.sourceX, k.sourceY, k.width, k.height});
}

void SkinFile::fillSpriteSheet(SpriteSet set, KeySpriteSheet& sheet) const
{
    for (const SpriteRecord& s : content_.spriteSet(set))
        sheet.append(KeySprite{s.marginX, s.marginY, s.sourceX, s.sourceY, s.width, s.height});
}

QImage SkinFile::decodePngImage(std::span<const std::uint8_t> bytes, std::uint32_t offset, int scaleShift)
{
    const std::optional<DibImage> dib = SkinReader::decodePngImage(bytes, offset);
    return dib ? toImage(scaleShift > 0 ? dib->doubled() : *dib) : QImage();
}

QImage SkinFile::toImage(const DibImage& dib)
{
    // A buffer shorter than stride times height would be read past its end below, so it gives a
    // null picture.
    if (dib.isNull() || dib.bits.size() < dib.stride() * static_cast<std::size_t>(dib.height))
        return {};
    QImage img(dib.width, dib.height, QImage::Format_RGB32);
    for (int y = 0; y < dib.height; ++y) {
        const std::uint8_t* from = dib.row(y);
        auto* to = reinterpret_cast<QRgb*>(img.scanLine(y));
        int x = 0;
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            // Four pixels from three words: blue, green, red in memory already read as
            // an RGB32 pixel but for its top byte.
            for (const std::uint8_t* p = from; x + 4 <= dib.width; x += 4, p += 12) {
                // From the lowest byte up, a holds B0 G0 R0 B1, b holds G1 R1 B2 G2 and c holds R2
                // B3 G3 R3. Pixel 1 takes blue from the top of a, green and red from the bottom of
                // b. A neighbour's stray byte lands in the top byte, where 0xFF covers it.
                std::uint32_t a, b, c;
                // memcpy because p need not be aligned for a 32-bit read.
                std::memcpy(&a, p, 4);
                std::memcpy(&b, p + 4, 4);
                std::memcpy(&c, p + 8, 4);
                to[x] = 0xFF000000u | a;
                to[x + 1] = 0xFF000000u | a >> 24 | b << 8;
                to[x + 2] = 0xFF000000u | b >> 16 | c << 16;
                to[x + 3] = 0xFF000000u | c >> 8;
            }
        }
        // Finishes the last one to three pixels: a width of 10 leaves two. On a big-endian machine
        // it converts the whole row.
        for (; x < dib.width; ++x)
            to[x] = qRgb(from[3 * x + 2], from[3 * x + 1], from[3 * x]);
    }
    return img;
}

} // namespace tb
