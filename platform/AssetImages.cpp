#include "platform/AssetImages.h"

#include <cstring>

#include <QBuffer>
#include <QImageReader>

#include "platform/DisplayScale.h"
#include "platform/Drawing.h"
#include "resources/Resources.h"

namespace tb {

QByteArray assetBytes(int id)
{
    const auto bytes = res::asset(id);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QImage assetImage(int id) { return toSurface(assetImageWithAlpha(id)); }

QImage assetImageWithAlpha(int id)
{
    const auto bytes = res::asset(id);
    if (bytes.empty())
        return {};
    // Qt's own PNG reader, named outright: left to guess, Qt loads and asks every
    // image plugin first, which costs more than the decoding.
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof kPng || std::memcmp(bytes.data(), kPng, sizeof kPng) != 0)
        return QImage::fromData(bytes.data(), int(bytes.size()));
    QBuffer device;
    device.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage assetImage(int normalId, int largeId, const DisplayScale& scale)
{
    return assetImage(scale.displayClass == 1 ? largeId : normalId);
}

} // namespace tb
