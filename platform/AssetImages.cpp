/*
 * Turns the bytes compiled in under a resource id into pictures, or hands them out as they are.
 * Picture requests first ask the store of pictures decoded ahead and otherwise decode on the
 * calling thread. That store is one process-wide state under a mutex, filled by the worker thread
 * and emptied by the callers.
 */
#include "platform/AssetImages.h"

#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include <QBuffer>
#include <QImageReader>

#include "platform/DisplayScale.h"
#include "platform/Drawing.h"
#include "resources/Resources.h"

namespace tb {

namespace {

QImage decodeAsset(int id)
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
    // fromRawData makes no copy: the buffer reads straight from the resource bytes, which must
    // stay valid until the read below is done.
    device.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The pictures being decoded ahead and those decoded but not taken yet.
struct AheadState {
    std::mutex mutex;
    std::condition_variable ready;
    std::set<int> pending;
    std::map<int, QImage> images;
};

AheadState& aheadState()
{
    static AheadState state;
    return state;
}

} // namespace

AssetsDecodedAhead::AssetsDecodedAhead(std::vector<int> ids)
{
    AheadState& state = aheadState();
    {
        const std::lock_guard lock(state.mutex);
        // Marked before the thread starts, so that a take right after construction waits for the
        // worker instead of decoding the picture a second time.
        state.pending.insert(ids.begin(), ids.end());
    }
    worker_ = std::thread([ids = std::move(ids)] {
        AheadState& state = aheadState();
        for (int id : ids) {
            // Decoded outside the lock, so that takers of finished pictures are not held up.
            QImage image = decodeAsset(id);
            const std::lock_guard lock(state.mutex);
            // An id listed twice is stored once: the second erase finds nothing and that copy is
            // dropped. A picture that fails to decode is stored too, as a null image.
            if (state.pending.erase(id))
                state.images.emplace(id, std::move(image));
            state.ready.notify_all();
        }
    });
}

AssetsDecodedAhead::~AssetsDecodedAhead()
{
    // Joined before clearing, or the worker could still add pictures afterwards.
    worker_.join();
    AheadState& state = aheadState();
    const std::lock_guard lock(state.mutex);
    state.images.clear();
}

std::optional<QImage> AssetsDecodedAhead::take(int id)
{
    AheadState& state = aheadState();
    std::unique_lock lock(state.mutex);
    // An id that was never listed is not pending and passes at once.
    state.ready.wait(lock, [&] { return !state.pending.count(id); });
    const auto it = state.images.find(id);
    if (it == state.images.end())
        return std::nullopt;
    QImage image = std::move(it->second);
    state.images.erase(it);
    return image;
}

QByteArray assetBytes(int id)
{
    const auto bytes = res::asset(id);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QImage assetImage(int id) { return toSurface(assetImageWithAlpha(id)); }

QImage assetImageWithAlpha(int id)
{
    if (std::optional<QImage> ahead = AssetsDecodedAhead::take(id))
        return *ahead;
    return decodeAsset(id);
}

QImage assetImage(int normalId, int largeId, const DisplayScale& scale)
{
    return assetImage(scale.displayClass == 1 ? largeId : normalId);
}

} // namespace tb
