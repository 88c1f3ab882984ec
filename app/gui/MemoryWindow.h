#pragma once
// The memory window as the main window uses it: opened by a held memory key or a
// memory command, closed by a tap elsewhere or by itself, and the action of the
// key it was opened for on the register chosen in it. While it is open the
// keypad's keys are not handled.
#include "platform/DisplayScale.h"

class QWidget;

namespace tb {

class CoreWorld;
class MemoryPanel;
class MessagePoster;

class MemoryWindow {
public:
    MemoryWindow(QWidget* window, CoreWorld& world, MessagePoster& poster, const DisplayScale& scale)
        : window_(window), world_(world), poster_(poster), scale_(scale)
    {
    }

    // For a memory key code (MR, MC, M+, MS); the panel is made on first use.
    void open(int keyCode);
    void close();
    bool isOpen() const { return open_; }
    MemoryPanel* panel() const { return panel_; }
    // The panel's choice: the register becomes current and the key's action runs on it.
    void chosen(int keyCode, int registerIndex);

private:
    void runAction(int keyCode);

    QWidget* window_;
    CoreWorld& world_;
    MessagePoster& poster_;
    DisplayScale scale_;
    MemoryPanel* panel_ = nullptr;
    bool open_ = false;
    int key_ = 0;
};

} // namespace tb
