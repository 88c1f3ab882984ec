/*
 * Draws a text-only button whose size and painting both rely on the same stored font, so the
 * measured box fits the drawn text.
 */
#include "gui/pages/LinkControl.h"

#include <QFontMetrics>
#include <QPainter>

namespace tb {

LinkControl::LinkControl(const QString& text, const DisplayScale& scale, QWidget* parent)
    : QAbstractButton(parent), font_(createUiFont(13, 500, 0, true, scale.scaleShift))
{
    setText(text);
    setFont(font_);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize LinkControl::sizeHint() const
{
    const QFontMetrics m(font_.font);
    // Two pixels are added each way: text 60 wide and 14 high asks for 62 by 16.
    return {m.horizontalAdvance(text()) + 2, m.height() + 2};
}

void LinkControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setFont(font_.font);
    painter.setPen(isDown() ? kPressedColour : kLinkColour);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, text());
}

} // namespace tb
