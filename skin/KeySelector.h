#pragma once
// A radio group of keys (number base, angle unit, word size, regression model). Its
// keys are not in the keypad's key list: the selector draws and hit-tests them.
#include <memory>
#include <vector>
#include <QImage>
#include <QPoint>

#include "skin/KeyButton.h"

namespace tb {

class KeySelector {
public:
    static constexpr int kMaxItems = 10;

    // Items beyond the tenth are ignored.
    void add(std::unique_ptr<KeyButton> key);
    // Clamped to the items; the chosen item is shown down and the others up.
    void select(int index);
    // A press on an item other than the selected one selects it and answers true; a
    // press on the selected item answers false. `pressed` tells whether a key was
    // under the point at all (the click sounds either way).
    bool hitTest(const QPoint& point, bool* pressed = nullptr);
    int selectedIndex() const { return selected_; }
    int selectedCode() const;
    void setVisible(bool on) { visible_ = on; }
    bool isVisible() const { return visible_; }
    void setShift(bool on);
    void draw(QImage& dc, const KeySpriteSheet& sprites, const KeyLabelTable& labels);

    int count() const { return int(keys_.size()); }
    KeyButton& item(int index) { return *keys_[std::size_t(index)]; }
    const KeyButton& item(int index) const { return *keys_[std::size_t(index)]; }

private:
    std::vector<std::unique_ptr<KeyButton>> keys_;
    int selected_ = 0;
    bool visible_ = true;
};

} // namespace tb
