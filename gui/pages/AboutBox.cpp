/*
 * Composes the About text as HTML and shows it in a message box that does not block the caller.
 */
#include "gui/pages/AboutBox.h"

#include <QMessageBox>

#include "app/gui/Version.h"
#include "gui/pages/PageContext.h"
#include "platform/UiTexts.h"

namespace tb {

QString AboutBox::text(const UiTexts& texts, const QString& dataFolder)
{
    // The folder is escaped because a path may contain characters such as & that rich text would
    // interpret.
    return QStringLiteral("<b>Tallybrook</b> %1<br>%2<br><br>%3<br>%4")
        .arg(QString::fromLatin1(kVersionText), texts.qtext(41203), texts.qtext(41204), dataFolder.toHtmlEscaped());
}

void AboutBox::run(PageContext& context)
{
    const UiTexts& texts = context.texts();
    auto* box = new QMessageBox(QMessageBox::Information, texts.qtext(40041), text(texts, context.dataFolder()),
                                QMessageBox::Ok, context.pageParent());
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setTextFormat(Qt::RichText);
    // open() returns at once, so the box lives on the heap and deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace tb
