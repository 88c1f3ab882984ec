/*
 * Paints one plot axis from the tick positions a PlotAxis holds. The axis first lays out its
 * labels, measured with the font they are drawn in, and the vertical or horizontal painter then
 * reads back the alignment, rotation or dots decided there. Tick lengths are multiples of k_, the
 * scale factor, so they grow with the plot. The font and painter helpers are shared with the plots
 * themselves.
 */
#include "statistics/gui/AxisPainter.h"

#include <QPainter>
#include <QStringList>

#include "platform/QtText.h"

namespace tb {

UiFont plotFont(int height, int weight, int escapement, int scaleShift)
{
    UiFont f = createUiFont(height, weight, escapement, false, scaleShift);
    // Qt tries the families in order, so a character the first one lacks is taken from a later
    // one.
    f.font.setFamilies(QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"),
                                   QStringLiteral("Noto Sans CJK SC")});
    // Smoothed glyph edges would bring in mixed colours that the plot palette does not have.
    f.font.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void plainPainting(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QRect outlineBox(int left, int top, int right, int bottom)
{
    // A one-pixel pen covers one pixel more than the QRect's width, hence the - 1: left 0 and
    // right 10 give width 9 and paint pixels 0 to 9.
    return QRect(left, top, right - left - 1, bottom - top - 1);
}

// The 900 is in tenths of a degree: the second font is for labels turned by 90 degrees.
AxisPainter::AxisPainter(int scaleShift)
    : k_(1 << scaleShift), font_(plotFont(11, 500, 0, scaleShift)), rotatedFont_(plotFont(11, 500, 900, scaleShift)),
      metrics_(font_.font)
{
}

int AxisPainter::labelWidth(std::u16string_view label) const { return metrics_.horizontalAdvance(toQString(label)); }

void AxisPainter::draw(QPainter& painter, PlotAxis& axis) const
{
    // Must come before the drawing: it settles the alignments, rotated() and markersInstead() that
    // both painters read, which is why draw needs a non-const axis.
    axis.layoutLabels([this](std::u16string_view label) { return labelWidth(label); });
    painter.save();
    plainPainting(painter);
    painter.setFont(font_.font);
    if (axis.orientation() == PlotAxis::Vertical)
        drawVertical(painter, axis);
    else
        drawHorizontal(painter, axis);
    painter.restore();
}

void AxisPainter::drawDot(QPainter& painter, int x, int y, bool selected) const
{
    // With k_ = 1 a plain dot has f = 3 and spans x - 2 to x + 2; a selected one has f = 4 and
    // spans x - 3 to x + 3, so both stay centred on x.
    const int f = selected ? 3 * k_ + 1 : 3 * k_;
    painter.setPen(QPen(plotcolour::kBlack, k_));
    painter.setBrush(selected ? plotcolour::kRed : plotcolour::kGreen);
    painter.drawEllipse(outlineBox(x - f + 1, y - f + 1, x + f, y + f));
}

void AxisPainter::drawVertical(QPainter& painter, const PlotAxis& axis) const
{
    const int x0 = axis.originX(), y0 = axis.originY(), span = axis.span(), k = k_;
    const int h = QFontMetrics(font_.font).boundingRect(QStringLiteral("12")).height();
    const QPen black(plotcolour::kBlack, k, Qt::SolidLine, Qt::FlatCap);
    const QPen grid(plotcolour::kGrid, k, Qt::SolidLine, Qt::FlatCap);
    for (int i = 0; i < axis.tickCount(); ++i) {
        const AxisTick& t = axis.tick(i);
        // Positions count upwards from the origin while the painter's y grows downwards.
        const int y = y0 - t.position;
        painter.setPen(black);
        painter.drawLine(x0, y, x0 + 4 * k, y);
        painter.drawLine(x0 + span - 4 * k, y, x0 + span, y);
        if (axis.grid) {
            painter.setPen(grid);
            // The grid line runs between the two tick marks, so the grey does not cover their
            // black.
            painter.drawLine(x0 + 4 * k, y, x0 + span - 4 * k, y);
        }
        if (axis.markersInstead()) {
            const int dy = t.alignment == PlotAxis::FromTick ? -3 * k : t.alignment == PlotAxis::ToTick ? 3 * k : 0;
            drawDot(painter, x0 - 7 * k, y + dy, t.selected);
            continue;
        }
        if (t.label.empty())
            continue;
        QRect box;
        int vertical = Qt::AlignVCenter;
        switch (t.alignment) {
        // With y = 100, k = 1 and h = 9 the box starts at 94 and the text sits on its bottom edge,
        // just below the tick; ToTick mirrors this and hangs the text from 98 down.
        case PlotAxis::FromTick: box = QRect(0, y + 3 * k - h, x0 - 3 * k, h); vertical = Qt::AlignBottom; break;
        case PlotAxis::ToTick: box = QRect(0, y - 2 * k, x0 - 3 * k, h); vertical = Qt::AlignTop; break;
        default: box = QRect(0, y - h / 2, x0 - 3 * k, h); break;
        }
        painter.setPen(plotcolour::kBlack);
        painter.drawText(box, Qt::AlignRight | vertical | Qt::TextSingleLine | Qt::TextDontClip, toQString(t.label));
    }
}

void AxisPainter::drawHorizontal(QPainter& painter, const PlotAxis& axis) const
{
    const int x0 = axis.originX(), y0 = axis.originY(), span = axis.span(), k = k_;
    const QPen black(plotcolour::kBlack, k, Qt::SolidLine, Qt::FlatCap);
    const QPen grid(plotcolour::kGrid, k, Qt::SolidLine, Qt::FlatCap);
    for (int i = 0; i < axis.tickCount(); ++i) {
        const AxisTick& t = axis.tick(i);
        const int x = x0 + t.position;
        painter.setPen(black);
        painter.drawLine(x, y0, x, y0 - 4 * k);
        painter.drawLine(x, y0 - span + 4 * k, x, y0 - span);
        if (axis.grid) {
            painter.setPen(grid);
            painter.drawLine(x, y0 - span + 4 * k, x, y0 - 4 * k);
        }
        if (axis.markersInstead()) {
            drawDot(painter, x, y0 + 7 * k, t.selected);
            continue;
        }
        if (t.label.empty())
            continue;
        const QString label = toQString(t.label);
        const int w = labelWidth(t.label);
        painter.setPen(plotcolour::kBlack);
        if (!axis.rotated()) {
            // FromTick starts the label at the tick and ToTick ends it there; otherwise it is
            // centred.
            const int left = t.alignment == PlotAxis::FromTick ? x : t.alignment == PlotAxis::ToTick ? x - w : x - w / 2;
            painter.drawText(QRect(left, y0 + 2, w, 20 * k - 2), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, label);
            continue;
        }
        // Read upwards, ending 3k below the axis.
        const int h = QFontMetrics(rotatedFont_.font).height();
        const int left = t.alignment == PlotAxis::FromTick ? x : t.alignment == PlotAxis::ToTick ? x - h : x - h / 2;
        painter.save();
        painter.setFont(rotatedFont_.font);
        // After the turn, text runs up the screen from this point, so the origin is put a text
        // width lower: with k = 1 and w = 30 it starts at y0 + 33 and ends at y0 + 3.
        painter.translate(left, y0 + 3 * k + w);
        painter.rotate(-rotatedFont_.escapement / 10.0);
        painter.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, label);
        painter.restore();
    }
}

} // namespace tb
