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
        return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    }
    return false;
}

MessageFunction messageBoxesOver(QWidget* parent)
{
    return [parent](const QString& text, MessageKind kind) { return showMessageBox(parent, text, kind); };
}

} // namespace tb
