#pragma once
// The program's own icons and pre-drawn captions (made by the asset generator): the
// window asks no icon theme and draws no system-font text to start. The theme is
// asked only where the program's copy is missing.
#include <QColor>
#include <QIcon>
#include <QObject>
#include <QString>

#include "resources/Language.h"

namespace tb {

// The application and window icon, one picture per size from 16 to 256 pixels.
QIcon applicationIcon();
// Sets it as the application's icon a little later, unless one is set by then:
// its eight sizes, decoded and sent to the X server, cost more than the first
// screen, so they wait for it and for the menu strip's paint.
void setApplicationIconSoon(QObject* context);

// A picture at 1x and 2x as one icon (QIcon takes the 2x one for doubled sizes and
// a device pixel ratio of 2); the theme's `themeName` when the program has neither.
QIcon pictureIcon(int id, int id2x, const QString& themeName);

enum class ToolIcon { Copy, Paste, Undo, Save };
QIcon toolIcon(ToolIcon icon);
// The program's icon for a theme icon name it draws itself ("edit-copy",
// "edit-paste", "edit-undo", "document-save"); any other name asks the theme.
QIcon namedIcon(const QString& themeName);

// The menu strip's button caption of string `textId` (40024, 40014 or 40030) in
// `language`, tinted `colour`, at 1x and 2x; null for another id.
QIcon stripCaption(int textId, res::Language language, const QColor& colour);

} // namespace tb
