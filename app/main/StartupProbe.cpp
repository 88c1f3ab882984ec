/*
 * Measures start-up from inside the program when an environment variable asks for it. The work
 * hangs on the window's first-paint callback: it prints the clock and memory figures, optionally
 * times 300 key presses, then closes the window. With the variable unset or empty, nothing is
 * installed.
 */
#include "app/main/StartupProbe.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "app/gui/MainWindow.h"
#include "engine/KeyCode.h"

namespace tb {

namespace {

// The wall clock, as the script that started the program reads it.
long long wallClockNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long residentKb()
{
    std::ifstream status("/proc/self/status");
    // The line reads like "VmRSS:   51200 kB"; stol skips the blanks and stops before the unit,
    // giving 51200. Without such a line the result is -1.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// One tap on a digit key, its posted code handled and the screen repainted.
double timeKeyPress(MainWindow& window, int code)
{
    QElapsedTimer t;
    t.start();
    window.tapKey(code);
    QCoreApplication::sendPostedEvents(&window);
    // repaint paints at once, where update would leave the painting outside the measured time.
    window.repaint();
    return double(t.nsecsElapsed()) / 1000.0;
}

} // namespace

bool installStartupProbe(MainWindow& window)
{
    const QByteArray probe = qgetenv("TALLYBROOK_STARTUP_PROBE");
    if (probe.isEmpty())
        return false;
    const bool keys = probe == "keys";
    // keys is captured by value because the callback runs after this function has returned.
    window.onFirstPaint = [&window, keys] {
        std::printf("first-paint-ns %lld\n", wallClockNs());
        std::printf("rss-kb %ld\n", residentKb());
        if (keys) {
            std::vector<double> us;
            // Every third press clears, so the entry stays short: the offsets from Digit1 run 0,
            // 1, clear, 3, 4, clear, 6, 7, clear, then repeat.
            for (int i = 0; i < 300; ++i)
                us.push_back(timeKeyPress(window, i % 3 == 2 ? Key::Clear : Key::Digit1 + i % 9));
            std::sort(us.begin(), us.end());
            // Of the 300 sorted times, the median is index 150 and the 90th percentile index 270.
            std::printf("key-us-median %.1f\n", us[us.size() / 2]);
            std::printf("key-us-p90 %.1f\n", us[us.size() * 9 / 10]);
        }
        std::fflush(stdout);
        window.close();
    };
    return true;
}

} // namespace tb
