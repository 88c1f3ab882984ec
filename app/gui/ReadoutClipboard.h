#pragma once
// The clipboard commands: which read-out each copy command copies, and pasting
// a number into the current value or into the loan amount.
#include "engine/Mode.h"

namespace tb {

class AppState;
class DisplayPanel;
class MainScreen;

class ReadoutClipboard {
public:
    // NotANumber: the clipboard held a text that is no number to paste.
    enum class Result { NotClipboard, Unchanged, Pasted, NotANumber };

    ReadoutClipboard(AppState& state, MainScreen& screen) : state_(state), screen_(screen) {}

    // Runs a clipboard command; `held` is the read-out whose menu was opened.
    Result run(int command, int currentField, const DisplayPanel* held);

private:
    const DisplayPanel* panelFor(int command, int currentField, const DisplayPanel* held) const;
    static void copy(const DisplayPanel* panel);
    Result paste(bool loanAmount);
    Mode mode() const;

    AppState& state_;
    MainScreen& screen_;
};

} // namespace tb
