#pragma once
// Draws a plot axis: tick marks on both sides, grid lines, and the labels, or
// small dots in their place when the labels do not fit; and the fonts of the
// plots. Nothing is antialiased, so every pixel keeps one of the plot colours.
#include <string_view>

#include <QColor>
#include <QFontMetrics>

#include "platform/UiFont.h"
#include "statistics/PlotAxis.h"

class QPainter;

namespace tb {

// The plots' colours; every one of them is in the plot bitmap's palette.
namespace plotcolour {
inline const QColor kBlack{0, 0, 0};
inline const QColor kWhite{255, 255, 255};
inline const QColor kGrid{200, 200, 200};
inline const QColor kRed{255, 0, 0};
inline const QColor kBlue{0, 0, 255};
inline const QColor kGreen{0, 255, 0};
inline const QColor kGrey{150, 150, 150};
} // namespace plotcolour

// DejaVu Sans (the CJK font for Chinese texts) at `height` base pixels, drawn without antialiasing.
UiFont plotFont(int height, int weight, int escapement, int scaleShift);

// Turns antialiasing off for shapes and text.
void plainPainting(QPainter& painter);

// GDI-style boxes (right and bottom just outside) as QPainter outlines them.
QRect outlineBox(int left, int top, int right, int bottom);

class AxisPainter {
public:
    explicit AxisPainter(int scaleShift);

    // Lays the labels out (rotation, dots) and draws the axis.
    void draw(QPainter& painter, PlotAxis& axis) const;
    // A label's width in the unrotated axis font.
    int labelWidth(std::u16string_view label) const;

private:
    void drawVertical(QPainter& painter, const PlotAxis& axis) const;
    void drawHorizontal(QPainter& painter, const PlotAxis& axis) const;
    void drawDot(QPainter& painter, int x, int y, bool selected) const;

    int k_;
    UiFont font_, rotatedFont_;
    QFontMetrics metrics_;
};

} // namespace tb
