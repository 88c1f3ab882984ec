#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a call on the Qt event loop, so that a
// program asked to end by the session or a terminal closes its window in order
// and saves its state, instead of dying with the changes of the run.
#include <functional>

namespace tb {

// Installs the handlers once; `onSignal` runs on the thread of the event loop.
// Returns false when the handlers could not be installed.
bool watchTerminationSignals(std::function<void()> onSignal);

} // namespace tb
