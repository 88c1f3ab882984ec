#include "skin/SkinFile.h"

#include <cstring>
#include <filesystem>

#include "skin/KeyLabelTable.h"
#include "skin/KeySpriteSheet.h"

namespace tb {

namespace {

// The library gives names of up to 100 characters with the terminator.
constexpr qsizetype kMaxName = 99;

QColor toColour(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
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
    release();
    std::vector<std::uint8_t> fileBytes;
    std::span<const std::uint8_t> bytes = resourceBytes_;
    bool readable = true;
    if (isFile_) {
        readable = SkinReader::readFile(toPath(path_), fileBytes);
        bytes = fileBytes;
    }
    if (readable)
        content_ = SkinReader::read(bytes, scaleShift, isFile_);
    isLoaded_ = true;
    if (!content_.headerRead)
        return false;

    if (content_.backgroundKind == 0)
        backgroundBrush_ = QBrush(toColour(content_.backgroundColour));
    else if (content_.backgroundKind == 1)
        background_ = toImage(content_.backgroundImage);
    windowFrame_ = toImage(content_.windowFrame);
    refreshSchemeBrush(colourScheme);
    for (int i = 0; i < 4; ++i)
        displayFrames_[i] = toImage(content_.displayFrames[static_cast<std::size_t>(i)]);
    converterCaption_ = toImage(content_.converterCaption);
    mortgageCaption_ = toImage(content_.mortgageCaption);
    tipCaption_ = toImage(content_.tipCaption);
    simpleKey_ = toImage(content_.simpleKey);
    key_ = toImage(content_.key);
    simpleLabel_ = toImage(content_.simpleLabel);
    label_ = toImage(content_.label);

    // The pictures live on as QImages; the decoded bitmaps are not needed again.
    for (DibImage* d : {&content_.backgroundImage, &content_.windowFrame, &content_.displayFrames[0],
                        &content_.displayFrames[1], &content_.displayFrames[2], &content_.displayFrames[3],
                        &content_.converterCaption, &content_.mortgageCaption, &content_.tipCaption,
                        &content_.simpleKey, &content_.key, &content_.simpleLabel, &content_.label})
        *d = DibImage{};
    return true;
}

void SkinFile::release()
{
    if (!isLoaded_)
        return;
    content_ = SkinContent{};
    backgroundBrush_ = QBrush();
    schemeBrush_ = QBrush();
    schemeColour_ = 0;
    for (QImage* img : {&background_, &windowFrame_, &displayFrames_[0], &displayFrames_[1], &displayFrames_[2],
                        &displayFrames_[3], &simpleKey_, &simpleLabel_, &key_, &label_, &converterCaption_,
                        &mortgageCaption_, &tipCaption_})
        *img = QImage();
    isLoaded_ = false;
}

void SkinFile::refreshSchemeBrush(int colourScheme)
{
    schemeColour_ = tb::schemeColour(colourScheme);
    schemeBrush_ = QBrush(toColour(schemeColour_));
}

const QImage& SkinFile::displayFrameBitmap(int scheme) const
{
    static const QImage none;
    return scheme >= 0 && scheme < 4 ? displayFrames_[scheme] : none;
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

QImage SkinFile::decodePngImage(std::span<const std::uint8_t> bytes, std::uint32_t offset)
{
    auto dib = SkinReader::decodePngImage(bytes, offset);
    return dib ? toImage(*dib) : QImage();
}

QImage SkinFile::toImage(const DibImage& dib)
{
    if (dib.isNull() || dib.bits.size() < dib.stride() * static_cast<std::size_t>(dib.height))
        return {};
    QImage img(dib.width, dib.height, QImage::Format_RGB32);
    for (int y = 0; y < dib.height; ++y) {
        const std::uint8_t* from = dib.row(y);
        auto* to = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < dib.width; ++x)
            to[x] = qRgb(from[3 * x + 2], from[3 * x + 1], from[3 * x]);
    }
    return img;
}

} // namespace tb
