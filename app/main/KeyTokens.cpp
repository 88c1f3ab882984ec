#include "app/main/KeyTokens.h"

#include <charconv>
#include <sstream>

#include <QApplication>
#include <QClipboard>

#include "app/gui/MainMenus.h"
#include "app/gui/MainWindow.h"
#include "engine/KeyCode.h"
#include "resources/Resources.h"

namespace tb {

namespace {

bool parseInt(std::string_view s, int& out)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

std::vector<std::string> splitTokens(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

std::optional<std::string> checkToken(const std::string& token)
{
    if (token.empty())
        return std::string("empty token");
    if (token.size() == 1 || token == "undo" || startsWith(token, "paste:"))
        return std::nullopt;
    int n = 0;
    if (startsWith(token, "field:") && parseInt(std::string_view(token).substr(6), n) && n >= 0 && n < 5)
        return std::nullopt;
    if (token[0] == '#' && parseInt(std::string_view(token).substr(1), n) && n >= 0)
        return std::nullopt;
    if (!startsWith(token, "field:") && keyCodeFromName(token) != 0)
        return std::nullopt;
    return "unknown token '" + token + "'";
}

void playToken(MainWindow& window, const std::string& token)
{
    int code = 0;
    if (token == "undo") {
        window.runCommand(command::ToolUndo);
    } else if (startsWith(token, "paste:")) {
        QApplication::clipboard()->setText(QString::fromStdString(token.substr(6)));
        window.runCommand(command::ToolPaste);
    } else if (startsWith(token, "field:")) {
        parseInt(std::string_view(token).substr(6), code);
        window.selectField(code);
    } else {
        if (token.size() == 1)
            code = window.characterKey(char16_t(static_cast<unsigned char>(token[0])));
        else if (token[0] == '#')
            parseInt(std::string_view(token).substr(1), code);
        else
            code = keyCodeFromName(token);
        if (code != 0 && !window.tapKey(code))
            window.keypadKey(code);
    }
    QCoreApplication::sendPostedEvents(&window);
}

} // namespace tb
