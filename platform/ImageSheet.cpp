/*
 * Keeps a picture, and optionally a second one, in the surface format and copies pieces of the
 * first through blockCopy, which does the clipping.
 */
#include "platform/ImageSheet.h"

#include "platform/AssetImages.h"
#include "platform/Drawing.h"

namespace tb {

ImageSheet::ImageSheet(const QImage& image) : image_(toSurface(image)) {}

ImageSheet ImageSheet::fromAsset(int id)
{
    return ImageSheet(assetImage(id));
}

ImageSheet ImageSheet::fromAsset(int normalId, int largeId, const DisplayScale& scale)
{
    return ImageSheet(assetImage(normalId, largeId, scale));
}

ImageSheet ImageSheet::fromAssets(int firstId, int secondId)
{
    ImageSheet sheet(assetImage(firstId));
    sheet.second_ = assetImage(secondId);
    return sheet;
}

void ImageSheet::copyTo(QImage& dst, int x, int y) const
{
    blockCopy(dst, x, y, image_, 0, 0, width(), height());
}

void ImageSheet::copyTo(QImage& dst, int x, int y, int sx, int sy) const
{
    // Near the edge less is copied: a sheet 100 wide with sx = 30 gives 70 columns.
    blockCopy(dst, x, y, image_, sx, sy, width(), height());
}

void ImageSheet::copyTo(QImage& dst, int x, int y, int w, int h, int sx, int sy) const
{
    blockCopy(dst, x, y, image_, sx, sy, w, h);
}

void ImageSheet::release()
{
    // Afterwards the sheet is null with size 0, and copying from it does nothing.
    image_ = QImage();
    second_ = QImage();
}

} // namespace tb
