/*
 * Tells a hold from a tap with a single-shot timer, which a left press starts and movement or
 * release stops; a right press skips the wait.
 */
#include "platform/TapAndHold.h"

namespace tb {

TapAndHold::TapAndHold(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TapAndHold::fire);
}

void TapAndHold::begin(const QPoint& point, Qt::MouseButton button, std::function<void(QPoint)> onHold)
{
    timer_.stop();
    start_ = point;
    onHold_ = std::move(onHold);
    if (button == Qt::RightButton)
        fire();
    else if (button == Qt::LeftButton)
        timer_.start(holdMs_);
}

void TapAndHold::move(const QPoint& point)
{
    // The distance is the sum of both axes: with a slop of 8, moving 5 across and 3 down still
    // waits, 5 and 4 cancels.
    if (timer_.isActive() && (point - start_).manhattanLength() > slop_)
        timer_.stop();
}

void TapAndHold::end()
{
    timer_.stop();
    onHold_ = nullptr;
}

void TapAndHold::fire()
{
    // Emptied before the call, so a callback that begins a new press does not lose the new one's
    // handler.
    auto callback = std::move(onHold_);
    onHold_ = nullptr;
    if (callback)
        callback(start_);
}

} // namespace tb
