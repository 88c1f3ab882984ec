#pragma once
// A memory surface holding one picture, with plain block copies out of it.
#include <QImage>

namespace tb {

struct DisplayScale;

class ImageSheet {
public:
    ImageSheet() = default;
    // Around a picture given to it.
    explicit ImageSheet(const QImage& image);
    // A picture of the program, by resource id.
    static ImageSheet fromAsset(int id);
    // The second id is used on high-density screens (displayClass 1).
    static ImageSheet fromAsset(int normalId, int largeId, const DisplayScale& scale);
    // Two pictures kept side by side (a second is reached by `second()`).
    static ImageSheet fromAssets(int firstId, int secondId);

    bool isNull() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage& image() const { return image_; }
    const QImage& second() const { return second_; }

    // The whole sheet to (x, y).
    void copyTo(QImage& dst, int x, int y) const;
    // A sheet-sized piece from (sx, sy) to (x, y).
    void copyTo(QImage& dst, int x, int y, int sx, int sy) const;
    // A w x h piece from (sx, sy) to (x, y).
    void copyTo(QImage& dst, int x, int y, int w, int h, int sx, int sy) const;
    void release();

private:
    QImage image_, second_;
};

} // namespace tb
