/*
 * Looks up interface texts and shows message boxes under one common caption. showMessageBox()
 * waits for the user and returns the answer, while openMessageBox() returns at once and reports
 * nothing.
 */
#include "controls/DialogMessages.h"

#include <QMessageBox>

#include "platform/QtText.h"
#include "resources/Resources.h"

namespace tb {

QString uiText(int id)
{
    return toQString(res::text(id));
}

bool showMessageBox(QWidget* parent, const QString& text, MessageKind kind)
{
    const QString caption = uiText(40041);
    switch (kind) {
    case MessageKind::Error: QMessageBox::critical(parent, caption, text); return true;
    case MessageKind::Information: QMessageBox::information(parent, caption, text); return true;
    case MessageKind::Warning: QMessageBox::warning(parent, caption, text); return true;
    case MessageKind::Question:
        // No is the default button, and any result other than Yes counts as false.
        return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    }
    return false;
}

void openMessageBox(QWidget* parent, const QString& text, MessageKind kind)
{
    QMessageBox::Icon icon = QMessageBox::Warning;
    switch (kind) {
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Question: icon = QMessageBox::Question; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    }
    auto* box = new QMessageBox(icon, uiText(40041), text, QMessageBox::Ok, parent);
    // Nobody keeps a pointer to the box, so it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

MessageFunction messageBoxesOver(QWidget* parent)
{
    // The function keeps the bare pointer, so it must not be called once `parent` is destroyed.
    return [parent](const QString& text, MessageKind kind) { return showMessageBox(parent, text, kind); };
}

} // namespace tb
