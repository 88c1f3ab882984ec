/*
 * Copies a read-out's text to the system clipboard, or pastes the clipboard's text as a number.
 * run() sorts the commands: a copy finds its read-out through panelFor(), and a paste reports how
 * it went. A copy gives Unchanged even when there was nothing to copy.
 */
#include "app/gui/ReadoutClipboard.h"

#include <QApplication>
#include <QClipboard>

#include "app/core/AppState.h"
#include "engine/Paste.h"
#include "gui/pages/Commands.h"
#include "platform/QtText.h"
#include "skin/MainScreen.h"

namespace tb {

Mode ReadoutClipboard::mode() const { return state_.settings().currentMode; }

ReadoutClipboard::Result ReadoutClipboard::run(int command, int currentField, const DisplayPanel* held)
{
    using namespace command;
    switch (command) {
    case Paste:
    case ToolPaste: return paste(false);
    case PasteLoanAmount: return paste(true);
    case CopyTotalCheck:
    case PanelCopy:
    case CopyResult:
    case CopyValue:
    case CopyLoanAmount:
    case CopyToPay:
    case CopyTip:
    case CopyShare:
    case ToolCopy: copy(panelFor(command, currentField, held)); return Result::Unchanged;
    default: return Result::NotClipboard;
    }
}

const DisplayPanel* ReadoutClipboard::panelFor(int command, int currentField, const DisplayPanel* held) const
{
    using namespace command;
    switch (command) {
    case PanelCopy: return held;
    case CopyResult:
        // The unit converter's result is its second read-out.
        if (mode() == Mode::Units) {
            const auto panels = screen_.hitPanels();
            return panels.size() > 1 ? panels[1] : nullptr;
        }
        return screen_.mainPanel();
    case CopyLoanAmount: return screen_.fieldPanel(0);
    case CopyToPay:
    case CopyTip:
    case CopyShare: {
        const auto panels = screen_.hitPanels(); // main (check), to pay, tip, share
        // Relies on the three commands having consecutive numbers in the order of the panels:
        // CopyToPay gives 1, CopyToPay + 2 gives 3. Index 0 is the main read-out and is skipped.
        const std::size_t i = std::size_t(command - CopyToPay + 1);
        return i < panels.size() ? panels[i] : nullptr;
    }
    case ToolCopy: return hasInputFields(mode()) ? screen_.fieldPanel(currentField) : screen_.mainPanel();
    default: return screen_.mainPanel(); // CopyTotalCheck, CopyValue
    }
}

void ReadoutClipboard::copy(const DisplayPanel* panel)
{
    // With no read-out or no text, the clipboard keeps what it held.
    if (!panel || !panel->text())
        return;
    QApplication::clipboard()->setText(toQString(*panel->text()));
}

ReadoutClipboard::Result ReadoutClipboard::paste(bool loanAmount)
{
    const QString text = QApplication::clipboard()->text();
    // A clipboard without text, such as one holding a picture, is no failed paste, so it is not
    // reported as NotANumber.
    if (text.isEmpty())
        return Result::Unchanged;
    CoreWorld& world = state_.world();
    // The loan amount is field 0, as for CopyLoanAmount, and is filled whichever field is current.
    const bool pasted = loanAmount ? pasteIntoField(world.engines(), world.numbers(), 0, toU16(text))
                                   : world.paste(toU16(text));
    return pasted ? Result::Pasted : Result::NotANumber;
}

} // namespace tb
