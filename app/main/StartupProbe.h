#pragma once
// Measurements for bench/startup.sh, switched on by TALLYBROOK_STARTUP_PROBE:
// after the first paint the program prints the wall clock and its resident
// memory; with the value "keys" it then times key presses on the keypad up to
// the repainted screen; then it quits as a user would.
namespace tb {

class MainWindow;

// True when the probe was asked for; installs it on the window.
bool installStartupProbe(MainWindow& window);

} // namespace tb
