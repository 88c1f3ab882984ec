#pragma once
// Qt's own texts (the buttons of standard message boxes and file dialogs) in the
// language of the interface.
class QCoreApplication;

namespace tb {

// Installs Qt's Chinese translations from Qt's installed translations folder
// (Debian: qt6-translations-l10n). False when they are not installed; Qt then
// keeps its English texts.
bool installQtTranslations(QCoreApplication& app);
// Qt's texts for the interface's language: the Chinese translations installed
// (once) or removed for English. False when Chinese is asked and not installed.
bool followInterfaceLanguage(QCoreApplication& app, bool chinese);

} // namespace tb
