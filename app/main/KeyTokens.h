#pragma once
// The window's side of --keys: the driver's tokens (app/core/KeyTokens.h),
// played on the real window. Characters are typed on the keyboard, codes
// tapped on the keypad, undo and paste run as the tool commands.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/KeyTokens.h"

namespace tb {

class MainWindow;

// The tokens of a --keys value; the message of the first unknown one instead.
std::optional<std::string> parseWindowKeys(const std::string& keys, std::vector<KeyToken>& tokens);

class WindowTokenTarget final : public StateTokenTarget {
public:
    explicit WindowTokenTarget(MainWindow& window);

    void typeCharacter(char16_t character) override;
    void pressKey(KeyCode code) override;
    void undo() override;
    void paste(const std::u16string& text) override;
    void selectField(int index) override;
    bool loadDataSet(const std::string& path) override;
    bool importCsv(const std::string& path) override;
    bool importRates(const std::string& path) override;

private:
    MainWindow& window_;
};

// Runs the tokens on the window, each one's posted events (its messages among
// them) delivered before the next. `failed` hears a file command that failed
// after the messages of its token, as the driver prints them. False when any failed.
bool playTokens(MainWindow& window, const std::vector<KeyToken>& tokens,
                const std::function<void(const std::string& failure)>& failed);

} // namespace tb
