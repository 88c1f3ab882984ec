#pragma once
// Qt's own texts (the buttons of standard message boxes and file dialogs) in the
// language of the interface, which is Chinese.
class QCoreApplication;

namespace tb {

// Installs Qt's Chinese translations from Qt's installed translations folder
// (Debian: qt6-translations-l10n). False when they are not installed; Qt then
// keeps its English texts.
bool installQtTranslations(QCoreApplication& app);

} // namespace tb
