#pragma once
// The key backgrounds of one keypad build: the sprite records of the mode's set and
// the key picture they point into.
#include <array>
#include <QImage>

namespace tb {

struct KeySprite {
    int marginX = 0, marginY = 0;  // the picture overhangs the touch area by these
    int sourceX = 0, sourceY = 0;  // normal picture; the pressed one lies directly below
    int width = 0, height = 0;
};

class KeySpriteSheet {
public:
    static constexpr int kMaxSprites = 14;

    // Sprites beyond the fourteenth are ignored.
    void append(const KeySprite& sprite)
    {
        if (count_ < kMaxSprites)
            sprites_[static_cast<std::size_t>(count_++)] = sprite;
    }
    int count() const { return count_; }
    // An unknown kind gives an empty sprite, so a short skin draws nothing for it.
    const KeySprite& sprite(int kind) const
    {
        static const KeySprite none{};
        return kind >= 0 && kind < count_ ? sprites_[static_cast<std::size_t>(kind)] : none;
    }
    void clear() { count_ = 0; }

    void setImage(const QImage& image) { image_ = image; }
    const QImage& image() const { return image_; }

private:
    std::array<KeySprite, kMaxSprites> sprites_{};
    int count_ = 0;
    QImage image_;
};

} // namespace tb
