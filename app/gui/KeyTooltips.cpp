/*
 * Turns a hover over the keypad into a tooltip. The event filter takes the window's tooltip
 * requests, looks up the key under the pointer and shows its name, with the keyboard shortcut when
 * there is one. The text is worked out anew at each request from the key's modified code and the
 * current settings, so nothing here has to be told of a change of mode, logic or base.
 */
#include "app/gui/KeyTooltips.h"

#include <QHelpEvent>
#include <QToolTip>

#include "app/core/AppState.h"
#include "app/core/KeyboardMap.h"
#include "app/gui/MainWindow.h"
#include "engine/KeyCode.h"
#include "platform/QtText.h"
#include "platform/UiTexts.h"
#include "skin/MainScreen.h"

namespace tb {

namespace {

constexpr int kWithShortcutTextId = 42200, kWithoutShortcutTextId = 42201;

// The window's own keys (HardwareKeys) stand where the map has none.
QString shortcutText(int code, const Settings& s)
{
    if (code == Key::Clear)
        return QStringLiteral("Esc");
    const std::u16string shortcut = shortcutOf(code, s.currentMode, s.logic, s.engineeringRadix);
    // Only a fallback: a shortcut found in the map wins.
    if (shortcut.empty() && code == Key::ClearEntry)
        return QStringLiteral("Delete");
    return toQString(shortcut);
}

} // namespace

KeyTooltips::KeyTooltips(MainWindow& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

QString KeyTooltips::textAt(QPoint p) const
{
    for (const auto& k : window_.screen().keypad().keys()) {
        if (!k->visible || !k->contains(p))
            continue;
        const int code = k->modifiedCode();
        const std::string_view name = keypadKeyName(code);
        // A visible key without a name ends the search; the empty text then hides the tooltip.
        if (name.empty())
            return {};
        const QString key = QString::fromLatin1(name.data(), qsizetype(name.size()));
        const QString shortcut = shortcutText(code, window_.state().settings());
        if (shortcut.isEmpty())
            return window_.texts().qtext(kWithoutShortcutTextId).arg(key);
        return window_.texts().qtext(kWithShortcutTextId).arg(key, shortcut);
    }
    return {};
}

bool KeyTooltips::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_ || event->type() != QEvent::ToolTip)
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = textAt(help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, &window_);
    // Taken even when there was no text, so the window does not handle the request as well.
    return true;
}

} // namespace tb
