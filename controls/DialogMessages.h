#pragma once
// Message boxes of the dialogs: QMessageBox with the program title (string 40041)
// as caption and an icon by kind. Dialogs take the function as a value so that
// tests can answer in place of a user.
#include <functional>
#include <QString>

#include "engine/WarningSink.h"

class QWidget;

namespace tb {

// MessageKind (engine/WarningSink.h): Warning is the exclamation box.
// True for OK, or for Yes when the kind is Question.
using MessageFunction = std::function<bool(const QString& text, MessageKind kind)>;

bool showMessageBox(QWidget* parent, const QString& text, MessageKind kind);
// A window-modal box over `parent` that the caller does not wait for (no answer).
void openMessageBox(QWidget* parent, const QString& text, MessageKind kind);
// A function showing boxes over `parent`.
MessageFunction messageBoxesOver(QWidget* parent);

// A text of the string table as a QString.
QString uiText(int id);

} // namespace tb
