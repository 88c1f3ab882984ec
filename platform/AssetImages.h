#pragma once
// Pictures and sounds compiled into the program, looked up by resource id.
#include <QByteArray>
#include <QImage>

namespace tb {

struct DisplayScale;

QByteArray assetBytes(int id);
// The decoded picture in the surface format; null when the id is unknown or broken.
QImage assetImage(int id);
// The decoded picture as stored, its alpha channel kept (icons, pre-drawn texts).
QImage assetImageWithAlpha(int id);
// The first id on ordinary screens, the second (twice as large) when displayClass is 1.
QImage assetImage(int normalId, int largeId, const DisplayScale& scale);

} // namespace tb
