#pragma once
// The font of every dialog, page and caption text: "Tahoma" by name, falling back to
// the system sans and, for the Chinese texts, an installed CJK font.
#include <QFont>

class QPainter;
class QPoint;
class QString;

namespace tb {

struct UiFont {
    QFont font;
    int escapement = 0; // text direction in tenths of a degree, counter-clockwise
    operator const QFont&() const { return font; }
};

// height in base pixels (shifted by scaleShift); weight 400 normal, 500 medium, 600 semi-bold, 700 bold.
UiFont createUiFont(int height, int weight, int escapement, bool underline, int scaleShift);

// Draws text with its top-left at `at`, turned by the font's escapement.
void drawUiText(QPainter& painter, const UiFont& font, const QPoint& at, const QString& text);

} // namespace tb
