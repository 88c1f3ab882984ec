#include "platform/SessionBus.h"

#include <QDBusConnection>

namespace tb {

std::future<void> connectSessionBusAhead()
{
    // The connection made here is the one the whole program then shares.
    return std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
}

} // namespace tb
