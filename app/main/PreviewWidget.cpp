/*
 * Shows the session's composed screen in a widget of fixed size and passes left-button presses and
 * releases to the keypad. A press only changes how the keypad is drawn; the release is what gets
 * the posted codes handled and the readout refreshed.
 */
#include "app/main/PreviewWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/main/ScreenSession.h"
#include "skin/MainScreen.h"

namespace tb {

PreviewWidget::PreviewWidget(ScreenSession& session, QWidget* parent) : QWidget(parent), session_(session)
{
    const QImage image = session_.screen().screenImage();
    setFixedSize(image.size());
}

void PreviewWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, session_.screen().screenImage());
}

void PreviewWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Keypad& pad = session_.screen().keypad();
    const QPoint pt = event->position().toPoint();
    // Points outside the keypad area never reach press, and nothing is redrawn unless press
    // accepts the point.
    if (pad.keypadArea().contains(pt) && pad.press(pt)) {
        pad.drawCurrent(session_.screen().backBuffer());
        update();
    }
}

void PreviewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Keypad& pad = session_.screen().keypad();
    pad.release(event->position().toPoint());
    pad.drawCurrent(session_.screen().backBuffer());
    // Codes are handled before the refresh, so that the readout shows their result.
    session_.deliverMessages();
    session_.screen().refreshDisplay();
    update();
}

} // namespace tb
