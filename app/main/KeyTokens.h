#pragma once
// The key tokens of --keys (the driver's syntax): a character typed on the
// keyboard, "#N" or a key name pressed on the keypad, "undo", "paste:TEXT" and
// "field:N", played on the real window.
#include <optional>
#include <string>
#include <vector>

namespace tb {

class MainWindow;

std::vector<std::string> splitTokens(const std::string& text);
// An error text for a token that names nothing.
std::optional<std::string> checkToken(const std::string& token);
void playToken(MainWindow& window, const std::string& token);

} // namespace tb
