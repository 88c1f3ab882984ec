#pragma once
// What a page or dialog gets from the main window: the state, the scale, the texts,
// a parent for its widgets, the message box, the refreshes it may need after it
// changed the state, and the shelf of pages that live until the window closes.
#include <QString>

#include "engine/WarningSink.h"

class QWidget;

namespace tb {

class AppState;
class PageShelf;
class Preferences;
class SkinLibrary;
struct SettingsValues;
class UiTexts;
struct DisplayScale;

class PageContext {
public:
    virtual ~PageContext() = default;

    virtual AppState& state() = 0;
    virtual const DisplayScale& scale() const = 0;
    virtual const UiTexts& texts() const = 0;
    // The parent of the page's widgets (the main window).
    virtual QWidget* pageParent() = 0;
    // The folder of the user's state files.
    virtual QString dataFolder() const = 0;
    virtual PageShelf& pageShelf() = 0;

    virtual void showMessage(const QString& text, MessageKind kind) = 0;
    // The read-outs and counts of the current mode after a value changed.
    virtual void refreshDisplay() = 0;
    // One drop-down list (a listid) filled again from the state and redrawn.
    virtual void refillList(int listId) = 0;
    // The whole screen again, lists included.
    virtual void repaintScreen() = 0;

    // The skins the user can choose; null when the window has none.
    virtual SkinLibrary* skinLibrary() { return nullptr; }
    // "preferences.ini"; null when the window has none.
    virtual const Preferences* preferences() const { return nullptr; }
    // The Settings dialog was confirmed: the window takes its values.
    virtual void applySettings(const SettingsValues& /*values*/) {}
};

} // namespace tb
