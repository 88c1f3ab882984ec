#pragma once
// Pictures and sounds compiled into the program, looked up by resource id.
#include <optional>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QImage>

namespace tb {

struct DisplayScale;

QByteArray assetBytes(int id);
// The decoded picture in the surface format; null when the id is unknown or broken.
QImage assetImage(int id);
// The decoded picture as stored, its alpha channel kept (icons, pre-drawn texts).
QImage assetImageWithAlpha(int id);
// Pictures the start needs soon, decoded on a worker thread meanwhile: while it
// lives, assetImage and assetImageWithAlpha take each of them once (waiting for one
// still being decoded); the others are dropped when it goes.
class AssetsDecodedAhead {
public:
    explicit AssetsDecodedAhead(std::vector<int> ids);
    ~AssetsDecodedAhead();
    AssetsDecodedAhead(const AssetsDecodedAhead&) = delete;
    AssetsDecodedAhead& operator=(const AssetsDecodedAhead&) = delete;

    // The picture of `id` when it was decoded ahead and not taken yet.
    static std::optional<QImage> take(int id);

private:
    std::thread worker_;
};

// The first id on ordinary screens, the second (twice as large) when displayClass is 1.
QImage assetImage(int normalId, int largeId, const DisplayScale& scale);

} // namespace tb
