/*
 * Switches Qt's own texts between Chinese and the built-in English. The translator is loaded at
 * the first request for Chinese and afterwards only installed or removed; a flag keeps repeated
 * requests from installing it twice.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace tb {

namespace {
// The one translator of the process, kept between changes of language.
QPointer<QTranslator> chineseTranslator;
bool chineseInstalled = false;
} // namespace

bool installQtTranslations(QCoreApplication& app) { return followInterfaceLanguage(app, true); }

bool followInterfaceLanguage(QCoreApplication& app, bool chinese)
{
    if (!chinese) {
        if (chineseTranslator && chineseInstalled)
            QCoreApplication::removeTranslator(chineseTranslator);
        chineseInstalled = false;
        return true;
    }
    if (!chineseTranslator) {
        // The application owns the translator; the QPointer turns null when it is deleted.
        auto* translator = new QTranslator(&app);
        if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            // The shared pointer is still null here, so a later request tries the load again.
            delete translator;
            return false;
        }
        chineseTranslator = translator;
    }
    if (!chineseInstalled)
        chineseInstalled = QCoreApplication::installTranslator(chineseTranslator);
    return chineseInstalled;
}

} // namespace tb
