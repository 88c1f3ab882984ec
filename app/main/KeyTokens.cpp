/*
 * Plays parsed key tokens on a real main window, so that scripted input takes the window's own key
 * and command paths. parseWindowKeys splits and checks the text, playTokens then runs the tokens
 * one by one against a WindowTokenTarget. The file loads and imports are done by the base class on
 * the window's state, and the overrides here add the redrawing.
 */
#include "app/main/KeyTokens.h"

#include <QApplication>
#include <QClipboard>

#include "app/gui/MainWindow.h"
#include "app/gui/ModeListBoxes.h"
#include "gui/pages/Commands.h"
#include "platform/QtText.h"

namespace tb {

std::optional<std::string> parseWindowKeys(const std::string& keys, std::vector<KeyToken>& tokens)
{
    return parseKeyTokens(splitKeyTokens(keys), tokens);
}

WindowTokenTarget::WindowTokenTarget(MainWindow& window) : StateTokenTarget(window.state()), window_(window) {}

void WindowTokenTarget::typeCharacter(char16_t character)
{
    // A character that characterKey maps to 0 is dropped.
    if (const int code = window_.characterKey(character))
        pressKey(code);
}

void WindowTokenTarget::pressKey(KeyCode code)
{
    // The keypad tap comes first; keypadKey takes the code only when tapKey reports false.
    if (code != 0 && !window_.tapKey(code))
        window_.keypadKey(code);
}

void WindowTokenTarget::undo() { window_.runCommand(command::ToolUndo); }

void WindowTokenTarget::paste(const std::u16string& text)
{
    // ToolPaste is given no text, so the clipboard is filled first. This replaces whatever the
    // user had there.
    QApplication::clipboard()->setText(toQString(text));
    window_.runCommand(command::ToolPaste);
}

void WindowTokenTarget::selectField(int index) { window_.selectField(index); }

bool WindowTokenTarget::loadDataSet(const std::string& path)
{
    const bool loaded = StateTokenTarget::loadDataSet(path);
    // Refreshed after a failed load too, unlike importRates, which leaves the display alone on
    // failure.
    window_.refreshDisplay();
    return loaded;
}

bool WindowTokenTarget::importCsv(const std::string& path)
{
    const bool imported = StateTokenTarget::importCsv(path);
    window_.refreshDisplay();
    return imported;
}

bool WindowTokenTarget::importRates(const std::string& path)
{
    const bool imported = StateTokenTarget::importRates(path);
    if (imported) {
        for (int id : {listid::From, listid::To})
            window_.refillList(id);
        window_.refreshDisplay();
    }
    return imported;
}

bool playTokens(MainWindow& window, const std::vector<KeyToken>& tokens,
                const std::function<void(const std::string& failure)>& failed)
{
    WindowTokenTarget target(window);
    bool allDone = true;
    for (const KeyToken& token : tokens) {
        const std::optional<std::string> failure = runKeyToken(token, target);
        // Delivers what this token posted to the window before its failure is reported and before
        // the next token runs.
        QCoreApplication::sendPostedEvents(&window);
        if (failure) {
            allDone = false;
            if (failed)
                failed(*failure);
        }
    }
    return allDone;
}

} // namespace tb
