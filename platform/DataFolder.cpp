#include "platform/DataFolder.h"

#include <QDir>

namespace tb {

QString dataFolder(const QString& overrideDir)
{
    QString folder = overrideDir;
    if (folder.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
        // A relative XDG_DATA_HOME is invalid and must be ignored.
        if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
            folder = QDir(xdg).filePath(QStringLiteral("tallybrook"));
        else
            folder = QDir::home().filePath(QStringLiteral(".local/share/tallybrook"));
    }
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (!QDir().mkpath(folder))
        return {};
    return folder;
}

QString dataFilePath(const QString& folder, const QString& fileName)
{
    return QDir(folder).filePath(fileName);
}

} // namespace tb
