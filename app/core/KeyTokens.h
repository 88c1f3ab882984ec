#pragma once
// The key tokens of tallybrook-keys and of the window's --keys: one parser and
// one dispatcher, so that both front ends take the same tokens, do the same
// with them and say the same about the ones they refuse.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/KeyCode.h"

namespace tb {

class AppState;

struct KeyToken {
    enum Kind {
        Character, Code, Undo, Paste, Field, DataSetSave, DataSetLoad, SummarySave, CsvImport, CsvExport, RatesImport,
        DesktopKey
    };
    Kind kind = Code;
    std::string original;   // as given, for traces
    char16_t character = 0; // Character
    KeyCode code = 0;       // Code
    std::u16string text;    // Paste
    int field = 0;          // Field
    std::string path;       // the file commands
    std::string keyName;    // DesktopKey: the keyboard map's name, canonical
};

// One token; nothing when it is none of the token forms.
std::optional<KeyToken> parseKeyToken(std::string_view text);
// What both front ends say about a token that is none of them.
std::string unknownTokenMessage(std::string_view text);
// Every token in order; the message of the first unknown one instead (then
// `tokens` holds those before it).
std::optional<std::string> parseKeyTokens(const std::vector<std::string>& texts, std::vector<KeyToken>& tokens);
// The words of a token string, split on white space.
std::vector<std::string> splitKeyTokens(std::string_view text);

// What a front end does for each kind of token.
class KeyTokenTarget {
public:
    virtual ~KeyTokenTarget() = default;
    virtual void typeCharacter(char16_t character) = 0;
    // As the keypad posts the code.
    virtual void pressKey(KeyCode code) = 0;
    virtual void undo() = 0;
    virtual void paste(const std::u16string& text) = 0;
    virtual void selectField(int index) = 0;
    // A key of the desktop keyboard map (app/core/KeyboardMap.h), as the window takes it.
    virtual void pressDesktopKey(const std::string& name) = 0;
    // The Statistics mode's file commands; false when the file could not be
    // written or read, or is not a data-set file (nothing is loaded then).
    virtual bool saveDataSet(const std::string& path) = 0;
    virtual bool loadDataSet(const std::string& path) = 0;
    virtual bool saveSummary(const std::string& path) = 0;
    // A CSV import replaces the data set and posts its report; false when the
    // file could not be read (the data set then stays as it was).
    virtual bool importCsv(const std::string& path) = 0;
    virtual bool exportCsv(const std::string& path) = 0;
    // Currency rates from a file into the currency table, as the edit
    // dialog's import followed by OK; false when the file failed as a whole
    // (its message is posted) or the currency converter is not the mode.
    virtual bool importRates(const std::string& path) = 0;
};

// Runs one token. The file commands are silent in the program; a script
// should still learn that one failed, so the message ("cannot write 'P'") is
// returned for the front end to print.
std::optional<std::string> runKeyToken(const KeyToken& token, KeyTokenTarget& target);

// A message box's text as one output line: each run of line breaks becomes a space.
std::u16string messageLine(std::u16string_view text);

// The application state as the driver reaches it: characters through the
// mode's and logic's table, codes as the keypad posts them.
class StateTokenTarget : public KeyTokenTarget {
public:
    explicit StateTokenTarget(AppState& state) : state_(state) {}

    void typeCharacter(char16_t character) override;
    void pressKey(KeyCode code) override;
    void undo() override;
    void paste(const std::u16string& text) override;
    void selectField(int index) override;
    // The map's codes go through pressKey, so a front end with a keypad taps them
    // there; a name without an entry is its character, if it is one.
    void pressDesktopKey(const std::string& name) override;
    bool saveDataSet(const std::string& path) override;
    bool loadDataSet(const std::string& path) override;
    bool saveSummary(const std::string& path) override;
    bool importCsv(const std::string& path) override;
    bool exportCsv(const std::string& path) override;
    bool importRates(const std::string& path) override;

protected:
    AppState& state_;
};

} // namespace tb
