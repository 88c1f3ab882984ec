/*
 * Builds the interface font from a height, weight and direction, and draws text with it at a given
 * corner.
 */
#include "platform/UiFont.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace tb {

UiFont createUiFont(int height, int weight, int escapement, bool underline, int scaleShift)
{
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                                 QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    // Height 12 with a shift of 1 gives 24 pixels. The floor of 1 is there because Qt rejects a
    // pixel size of zero.
    font.setPixelSize(std::max(1, height << scaleShift));
    // Weights between two steps take the lower one: 650 becomes DemiBold.
    font.setWeight(weight >= 700   ? QFont::Bold
                   : weight >= 600 ? QFont::DemiBold
                   : weight >= 500 ? QFont::Medium
                                   : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(underline);
    font.setStrikeOut(false);
    return UiFont{font, escapement};
}

void drawUiText(QPainter& painter, const UiFont& font, const QPoint& at, const QString& text)
{
    painter.save();
    painter.setFont(font.font);
    // Moving the origin before rotating makes the text turn about `at`.
    painter.translate(at);
    // QPainter turns clockwise for positive angles, hence the minus: an escapement of 900 rotates
    // by -90 degrees and the text runs upwards.
    if (font.escapement != 0)
        painter.rotate(-font.escapement / 10.0);
    // drawText places the baseline, so the ascent moves the text down until its top meets the
    // origin.
    painter.drawText(QPoint(0, QFontMetrics(font.font).ascent()), text);
    painter.restore();
}

} // namespace tb
