/*
 * Keeps a row of keys of which one is chosen, with selected_ as the index that the key looks,
 * selectedIndex() and selectedCode() depend on. Visibility gates hit-testing and drawing, while
 * select() and setShift() also work on a hidden selector.
 */
#include "skin/KeySelector.h"

#include <algorithm>

namespace tb {

void KeySelector::add(std::unique_ptr<KeyButton> key)
{
    if (int(keys_.size()) < kMaxItems)
        keys_.push_back(std::move(key));
}

void KeySelector::select(int index)
{
    // std::clamp needs a valid range, and with no items the upper bound would be -1.
    if (keys_.empty())
        return;
    selected_ = std::clamp(index, 0, count() - 1);
    for (int i = 0; i < count(); ++i)
        keys_[std::size_t(i)]->setLook(i == selected_);
}

bool KeySelector::hitTest(const QPoint& point, bool* pressed)
{
    if (pressed)
        *pressed = false;
    if (!visible_)
        return false;
    for (int i = 0; i < count(); ++i) {
        if (!keys_[std::size_t(i)]->press(point))
            continue;
        // Set before the selected item is ruled out, so a repeated tap still clicks.
        if (pressed)
            *pressed = true;
        if (i == selected_)
            return false;
        select(i);
        return true;
    }
    return false;
}

int KeySelector::selectedCode() const
{
    return keys_.empty() ? 0 : keys_[std::size_t(selected_)]->currentCode;
}

void KeySelector::setShift(bool on)
{
    for (auto& k : keys_)
        k->setShift(on);
}

void KeySelector::draw(QImage& dc, const KeySpriteSheet& sprites, const KeyLabelTable& labels)
{
    if (!visible_)
        return;
    for (auto& k : keys_)
        k->draw(dc, sprites, labels);
}

} // namespace tb
