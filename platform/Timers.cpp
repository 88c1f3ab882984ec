/*
 * Keeps one repeating QTimer per id, made at the first start and reused later, and relays its
 * timeouts as one signal carrying the id.
 */
#include "platform/Timers.h"

#include <QTimer>

namespace tb {

WindowTimers::WindowTimers(QObject* parent) : QObject(parent) {}
WindowTimers::~WindowTimers() = default;

void WindowTimers::start(int id, int intervalMs)
{
    // A new id gets a null entry here; the reference lets the timer made below land in the map.
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { emit timeout(id); });
    }
    timer->start(intervalMs);
}

void WindowTimers::stop(int id)
{
    const auto it = timers_.find(id);
    if (it != timers_.end())
        it->second->stop();
}

bool WindowTimers::isActive(int id) const
{
    const auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

} // namespace tb
