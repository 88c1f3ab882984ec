#pragma once
// One on-screen key: its place, its sprite kind, up to four codes (plain, SHIFT, HYP,
// SHIFT+HYP), its look and the modifier state it shows.
#include <QImage>
#include <QPoint>
#include <QRect>

#include "skin/KeyLayouts.h"

namespace tb {

class KeySpriteSheet;
class KeyLabelTable;

class KeyButton {
public:
    // Device-pixel position; the size comes from the sprite (less its margins).
    KeyButton(int kind, int x, int y, int width, int height, KeyBehaviour behaviour, int code);
    KeyButton(int kind, int x, int y, int width, int height, KeyBehaviour behaviour, int code, int shiftedCode);
    KeyButton(int kind, int x, int y, int width, int height, KeyBehaviour behaviour, int code, int shiftedCode,
              int hypCode, int shiftHypCode);

    void draw(QImage& dc, const KeySpriteSheet& sprites, const KeyLabelTable& labels);
    bool press(const QPoint& point);
    bool move(const QPoint& point);
    bool release(const QPoint& point);

    void setCode(int code) { code1 = code; currentCode = code; }
    void setShift(bool on) { if (hasShift) shiftOn = on; }
    void setHyp(bool on) { if (hasHyp) hypOn = on; }
    void setVisible(bool on) { visible = on; }
    void setLook(bool down) { pressedLook = down ? 1 : 0; dirty = true; }

    bool contains(const QPoint& p) const
    {
        return p.x() >= touchLeft && p.x() < touchRight && p.y() >= touchTop && p.y() < touchBottom;
    }
    // The code the modifiers select (the code drawn and sent on release).
    int modifiedCode() const;
    // The area the key's picture covers, in device pixels.
    QRect drawnRect(const KeySpriteSheet& sprites) const;

    int pressedLook = 0; // 0 up, 1 down, 2 down with both modifiers (drawn like 1)
    int touchLeft, touchTop, touchRight, touchBottom;
    int kind;
    int x, y, right, bottom, width, height;
    int currentCode;
    int code1, code2, code3, code4;
    KeyBehaviour behaviour;
    bool tracking = false;
    bool hasShift = false, shiftOn = false, hasHyp = false, hypOn = false;
    bool visible = true;
    bool dirty = true;
    bool focused = false; // has the keyboard focus: the keypad draws its mark
};

} // namespace tb
