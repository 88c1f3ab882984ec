#include "controls/DialogMessages.h"

#include <QMessageBox>

#include "resources/Resources.h"

namespace tb {

QString uiText(int id)
{
    const std::u16string_view t = res::text(id);
    return QString::fromUtf16(t.data(), qsizetype(t.size()));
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
