#include "gui/pages/NotAvailableBox.h"

#include <QStringList>

#include "gui/pages/PageContext.h"
#include "platform/UiTexts.h"

namespace tb {

QString NotAvailableBox::text(const UiTexts& texts, int command)
{
    // A menu text without its "..." and its shortcut column.
    const QString name = texts.qtext(command).remove(QStringLiteral("...")).split(QLatin1Char('\t')).first();
    return texts.qtext(41200).replace(QStringLiteral("%s"), name);
}

void NotAvailableBox::run(PageContext& context, int command)
{
    context.showMessage(text(context.texts(), command), MessageKind::Information);
}

} // namespace tb
