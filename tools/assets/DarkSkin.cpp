#include "tools/assets/DarkSkin.h"

#include <cstdio>
#include <set>

#include <QImage>

#include "skin/format/SkinFolder.h"
#include "tools/assets/Art.h"
#include "tools/assets/PngOut.h"

namespace tbgen {

namespace {

// Light case, dark ink becomes dark case, light ink; hue and saturation stay, so
// the coloured keys keep their colour families.
QColor darken(const QColor& c)
{
    float h = 0, s = 0, l = 0;
    c.getHslF(&h, &s, &l);
    const float dark = 0.12f + (1.0f - l) * 0.74f;
    return QColor::fromHslF(h, s * 0.85f, dark);
}

QImage recolour(const QImage& in, const std::set<QRgb>* only)
{
    QImage out = in.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = out.pixel(x, y) | 0xff000000u;
            if (!only || only->count(p))
                out.setPixel(x, y, darken(QColor(p)).rgb());
        }
    return out;
}

std::uint32_t skinColour(const QColor& c) { return tb::skinRgb(c.red(), c.green(), c.blue()); }

} // namespace

bool writeDarkSkinFolder(std::span<const std::uint8_t> builtinSkin, const QString& folder)
{
    tb::SkinParts parts;
    std::string reason;
    if (!tb::splitSkin(builtinSkin, parts, reason)) {
        std::fprintf(stderr, "tb_assetgen: %s\n", reason.c_str());
        return false;
    }
    const auto image = [&](tb::SkinPicture p) {
        const auto& png = parts.picture(p);
        return QImage::fromData(png.data(), int(png.size()), "PNG");
    };
    // The read-out frames keep their glass (the program fills it with the scheme's
    // colour); only the case around it, the colours of the window frame, goes dark.
    std::set<QRgb> caseColours = {kSkinBackground.rgb(), kSkinHighlight.rgb()};
    const QImage windowFrame = image(tb::SkinPicture::WindowFrame).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < windowFrame.height(); ++y)
        for (int x = 0; x < windowFrame.width(); ++x)
            caseColours.insert(windowFrame.pixel(x, y) | 0xff000000u);
    for (std::size_t i = 0; i < tb::kSkinPictureCount; ++i) {
        const auto p = tb::SkinPicture(i);
        if (parts.pictures[i].empty())
            continue;
        const bool frame = p >= tb::SkinPicture::DisplayFrame0 && p <= tb::SkinPicture::DisplayFrame3;
        parts.pictures[i] = encodeRgb(recolour(image(p), frame ? &caseColours : nullptr));
    }
    parts.skinId = kDarkSkinId;
    parts.backgroundColour = skinColour(darken(kSkinBackground));
    parts.shadowColour = skinColour(QColor(18, 18, 24));
    parts.highlightColour = skinColour(QColor(92, 92, 108));
    parts.padTo = 0;
    const tb::SkinFolderResult r = tb::unpackSkin(tb::writeSkin(parts), folder.toStdString());
    if (!r.ok)
        std::fprintf(stderr, "tb_assetgen: %s\n", r.message.c_str());
    return r.ok;
}

} // namespace tbgen
