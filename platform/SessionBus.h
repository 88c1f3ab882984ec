#pragma once
// The desktop's session bus, connected ahead on a worker thread: the window's
// accessibility bridge asks for it while the window is made, and connecting (or
// finding that there is none) takes milliseconds that the start need not wait for.
// It may start before QApplication: without a bus, the failed look-up forks a
// helper, which is cheapest while the process is still small.
#include <future>

namespace tb {

// Starts connecting; the future waits for the worker when it goes.
std::future<void> connectSessionBusAhead();

} // namespace tb
