#pragma once
// The look of the built-in skin: key colours by kind, key pictures with depth and a
// pressed state, and labels typeset from a small markup:
//   {^2} superscript, {_n} subscript, {-x} x with a bar, {hx} x with a hat.
#include <QColor>
#include <QImage>
#include <QString>

namespace tbgen {

inline const QColor kSkinBackground(208, 207, 217);
inline const QColor kSkinShadow(114, 113, 122);
inline const QColor kSkinHighlight(224, 223, 240);

enum class KeyStyle { Digit, Operator, Memory, Clear, Function, Modifier, Selector, Accent, Hex };

struct LabelFont {
    int pixelSize = 12;
    bool bold = false;
};

// A key picture of w x h pixels: the face with its rim and lip, on the skin background.
QImage renderKey(int w, int h, KeyStyle style, bool pressed);
// The same key with its label drawn in.
QImage renderKeyWithLabel(int w, int h, KeyStyle style, bool pressed, const QString& markup, LabelFont font);
// The label font that suits a key of this size and text.
LabelFont labelFontFor(int w, int h, KeyStyle style, const QString& markup);

// Text on the skin background in the panel-caption style, left-aligned and
// vertically centred in a box of w x h.
QImage renderCaption(int w, int h, const QString& text, int pixelSize, const QString& family);

// The face of a key picture (where a label may go), in the picture's coordinates.
QRect keyFace(int w, int h);

} // namespace tbgen
