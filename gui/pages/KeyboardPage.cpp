#include "gui/pages/KeyboardPage.h"


#include "app/core/KeyboardMap.h"
#include "engine/KeyCode.h"
#include "platform/QtText.h"

namespace tb {

namespace {

constexpr int kTextTitle = 42202, kTextRpn = 42209;
// The heading of each scope, in KeyScope order.
constexpr int kTextScopeFirst = 42203;
// The keys that move between the lists and menus: a heading, then its lines.
constexpr int kTextListKeysFirst = 41805, kTextListKeysLast = 41812;
// Where the action column starts, in base pixels.
constexpr int kActionColumn = 104;

QString actionName(KeyCode code)
{
    const std::string_view name = keypadKeyName(code);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString keyLine(std::string_view name, KeyCode code)
{
    return toQString(displayKeyName(name)) + QLatin1Char('\t') + actionName(code);
}

} // namespace

KeyboardPage::KeyboardPage(AppState&, const DisplayScale& scale) : Page(scale, uiText(kTextTitle)) {}

QString KeyboardPage::mapText()
{
    QStringList lines;
    int scope = -1;
    for (const KeyboardEntry& e : keyboardEntries()) {
        if (int(e.scope) != scope) {
            if (scope >= 0)
                lines << QString();
            scope = int(e.scope);
            lines << uiText(kTextScopeFirst + scope);
        }
        lines << keyLine(e.name, e.code);
        // RPN keeps Enter as its ENTER key.
        if (e.scope == KeyScope::EnterKey)
            lines << keyLine(e.name, Key::Enter) + QLatin1Char(' ') + uiText(kTextRpn);
    }
    lines << QString();
    for (int id = kTextListKeysFirst; id <= kTextListKeysLast; ++id)
        lines << uiText(id);
    return lines.join(QLatin1Char('\n'));
}

void KeyboardPage::onInitPage()
{
    window()->setObjectName(QStringLiteral("KEYBOARD_DLG"));
    text_ = new QPlainTextEdit(window());
    text_->setAccessibleName(title());
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(normalFont());
    text_->setTabStopDistance(scale().px(kActionColumn));
    text_->setPlainText(mapText());
    addControl(text_, MapText, {7, 33, 226, 224});
}

} // namespace tb
