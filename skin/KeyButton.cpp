/*
 * Keeps the look, modifiers and codes of one key through press, move and release, and draws it
 * from a sprite sheet and a label sheet. press flips the look and starts tracking, move flips it
 * again whenever the pointer crosses the touch edge, and release answers true when the point is
 * still inside, with currentCode then set by the modifiers. Selector items differ: they act on
 * press alone, and move and release answer false for them.
 */
#include "skin/KeyButton.h"

#include "platform/Drawing.h"
#include "skin/KeyLabelTable.h"
#include "skin/KeySpriteSheet.h"

namespace tb {

// The four codes start equal, and the longer constructors then replace those that differ.
KeyButton::KeyButton(int kind_, int x_, int y_, int width_, int height_, KeyBehaviour behaviour_, int code)
    : touchLeft(x_), touchTop(y_), touchRight(x_ + width_), touchBottom(y_ + height_), kind(kind_), x(x_), y(y_),
      right(x_ + width_), bottom(y_ + height_), width(width_), height(height_), currentCode(code), code1(code),
      code2(code), code3(code), code4(code), behaviour(behaviour_)
{
}

KeyButton::KeyButton(int kind_, int x_, int y_, int width_, int height_, KeyBehaviour behaviour_, int code,
                     int shiftedCode)
    : KeyButton(kind_, x_, y_, width_, height_, behaviour_, code)
{
    code2 = shiftedCode;
    hasShift = true;
}

KeyButton::KeyButton(int kind_, int x_, int y_, int width_, int height_, KeyBehaviour behaviour_, int code,
                     int shiftedCode, int hypCode, int shiftHypCode)
    : KeyButton(kind_, x_, y_, width_, height_, behaviour_, code, shiftedCode)
{
    code3 = hypCode;
    code4 = shiftHypCode;
    hasHyp = true;
}

int KeyButton::modifiedCode() const
{
    // The pair is tested first, or SHIFT alone would hide the fourth code.
    if (shiftOn && hypOn)
        return code4;
    if (shiftOn)
        return code2;
    if (hypOn)
        return code3;
    return code1;
}

QRect KeyButton::drawnRect(const KeySpriteSheet& sprites) const
{
    const KeySprite& s = sprites.sprite(kind);
    // The picture reaches beyond the key by its margins: x = 100 with a margin of 2 starts at 98.
    // draw uses the same offset.
    return QRect(x - s.marginX, y - s.marginY, s.width, s.height);
}

void KeyButton::draw(QImage& dc, const KeySpriteSheet& sprites, const KeyLabelTable& labels)
{
    if (!visible)
        return;
    const int labelCode = modifiedCode();
    int look = pressedLook;
    bool inverted = false;
    if (shiftOn || hypOn) {
        if (behaviour == KeyBehaviour::SelectorItem) {
            look = 1;
        } else {
            // A key with a modified meaning shows it by drawing the other way round.
            look = pressedLook ? 0 : 1;
            inverted = true;
            if (look && shiftOn && hypOn)
                look = 2;
        }
    }
    const KeySprite& s = sprites.sprite(kind);
    // In the sheet the down picture lies directly below the up one, one height further.
    blockCopy(dc, x - s.marginX, y - s.marginY, sprites.image(), s.sourceX, s.sourceY + (look ? s.height : 0),
              s.width, s.height);
    const KeyLabel& l = labels.at(labelCode);
    // An offset of 0 marks a code without a label picture.
    if (l.labelDx != 0)
        blockCopy(dc, x + l.labelDx, y + l.labelDy, labels.image(), l.sourceX, l.sourceY + (look ? l.height : 0),
                  l.width, l.height);
    // Stays set while the key is drawn inverted. A hidden key has returned earlier and keeps its
    // flag as it was.
    dirty = inverted;
}

bool KeyButton::press(const QPoint& point)
{
    if (!visible || !contains(point))
        return false;
    // A selector item already down stays down, while other keys flip, which is how a sticky key
    // comes up again.
    if (!(behaviour == KeyBehaviour::SelectorItem && pressedLook != 0)) {
        pressedLook = pressedLook ? 0 : 1;
        dirty = true;
    }
    currentCode = shiftOn ? code2 : code1;
    tracking = true;
    return true;
}

bool KeyButton::move(const QPoint& point)
{
    if (behaviour == KeyBehaviour::SelectorItem)
        return false;
    const bool inside = contains(point);
    // Acts on crossings only. Call it between press and release, since without a press merely
    // entering the key would flip its look.
    if (inside == tracking)
        return false;
    pressedLook = pressedLook ? 0 : 1;
    dirty = true;
    tracking = inside;
    return true;
}

bool KeyButton::release(const QPoint& point)
{
    tracking = false;
    if (behaviour == KeyBehaviour::SelectorItem)
        return false;
    // A sticky key keeps the look that press gave it.
    if (behaviour != KeyBehaviour::Sticky)
        pressedLook = 0;
    dirty = true;
    // Let go outside, the key sends nothing and currentCode keeps the value from press.
    if (!contains(point))
        return false;
    currentCode = modifiedCode();
    return true;
}

} // namespace tb
