#pragma once
// A skin's first-screen pictures decoded before the skin is loaded: a start makes
// them on its worker while QApplication still connects to the display, and
// SkinFile takes them (found by the skin's bytes, the picture's offset and the
// scale) instead of decoding again. One set is held at a time; what nobody took
// goes with it.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QImage>

#include "engine/Mode.h"

namespace tb {

class SkinPicturesAhead {
public:
    // Decodes them on the calling thread. The bytes are not owned and must outlive
    // this (the built-in skin's are static); the pictures are doubled when
    // `scaleShift` is 1, as SkinFile::load does.
    SkinPicturesAhead(std::span<const std::uint8_t> skinBytes, Mode mode, int colourScheme, int scaleShift);
    ~SkinPicturesAhead();
    SkinPicturesAhead(const SkinPicturesAhead&) = delete;
    SkinPicturesAhead& operator=(const SkinPicturesAhead&) = delete;

    // Whether the set held now has the picture at `offset` of these bytes at this
    // scale, not taken yet (one that did not decode is not held).
    static bool holds(std::span<const std::uint8_t> skinBytes, std::uint32_t offset, int scaleShift);
    // That picture, once; nothing when not held.
    static std::optional<QImage> take(std::span<const std::uint8_t> skinBytes, std::uint32_t offset, int scaleShift);

private:
    struct Entry {
        std::uint32_t offset = 0;
        QImage image; // null once taken
    };
    Entry* find(std::span<const std::uint8_t> skinBytes, std::uint32_t offset, int scaleShift);

    std::span<const std::uint8_t> bytes_;
    int scaleShift_ = 0;
    std::vector<Entry> entries_;
};

} // namespace tb
