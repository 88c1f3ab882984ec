#include "platform/AssetImages.h"

#include "platform/DisplayScale.h"
#include "platform/Drawing.h"
#include "resources/Resources.h"

namespace tb {

QByteArray assetBytes(int id)
{
    const auto bytes = res::asset(id);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QImage assetImage(int id)
{
    const auto bytes = res::asset(id);
    if (bytes.empty())
        return {};
    return toSurface(QImage::fromData(bytes.data(), int(bytes.size())));
}

QImage assetImage(int normalId, int largeId, const DisplayScale& scale)
{
    return assetImage(scale.displayClass == 1 ? largeId : normalId);
}

} // namespace tb
