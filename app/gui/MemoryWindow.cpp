/*
 * Shows the memory panel for the key that opened it and, once a register is chosen there, has the
 * engines carry out that key's operation.
 */
#include "app/gui/MemoryWindow.h"

#include "app/gui/PenTracker.h"
#include "controls/MemoryPanel.h"
#include "app/core/CoreWorld.h"

namespace tb {

void MemoryWindow::open(int keyCode)
{
    key_ = keyCode;
    open_ = true;
    if (!panel_)
        panel_ = new MemoryPanel(window_, world_.memory(), poster_, scale_);
    panel_->open(keyCode);
}

void MemoryWindow::close()
{
    if (panel_)
        panel_->close();
    open_ = false;
}

void MemoryWindow::chosen(int keyCode, int registerIndex)
{
    // The panel has hidden itself and made the chosen row the current register.
    close();
    // An index out of range leaves the current register unchanged, and the action still runs.
    if (registerIndex >= 0 && registerIndex < MemoryBank::kRegisterCount)
        world_.memory().setCurrent(registerIndex);
    // A code that is no memory key falls back to the key last given to open().
    runAction(isMemoryKey(keyCode) ? keyCode : key_);
}

void MemoryWindow::runAction(int keyCode)
{
    EngineSet& engines = world_.engines();
    switch (keyCode) {
    case Key::MemoryRecall: engines.memoryRecall(); break;
    case Key::MemoryClear: engines.memoryClear(); break;
    case Key::MemoryAdd: engines.memoryAdd(); break;
    case Key::MemoryStore: engines.memoryStore(); break;
    default: break;
    }
}

} // namespace tb
