#pragma once
// Where each key code's label lies in the mode's label picture, and that picture.
#include <array>
#include <QImage>

namespace tb {

struct KeyLabel {
    int labelDx = 0, labelDy = 0; // from the key's top-left corner; labelDx 0 = no label
    int sourceX = 0, sourceY = 0; // normal label; the pressed one lies directly below
    int width = 0, height = 0;
};

class KeyLabelTable {
public:
    static constexpr int kSize = 130;

    void clear() { entries_.fill(KeyLabel{}); }
    // Codes outside the table are ignored; a later entry for a code replaces the earlier one.
    void set(int code, const KeyLabel& label)
    {
        if (code >= 0 && code < kSize)
            entries_[static_cast<std::size_t>(code)] = label;
    }
    const KeyLabel& at(int code) const
    {
        static const KeyLabel none{};
        return code >= 0 && code < kSize ? entries_[static_cast<std::size_t>(code)] : none;
    }

    void setImage(const QImage& image) { image_ = image; }
    const QImage& image() const { return image_; }

private:
    std::array<KeyLabel, kSize> entries_{};
    QImage image_;
};

} // namespace tb
