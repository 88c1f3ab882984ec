#include "platform/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "resources/Resources.h"

namespace tb {

namespace {

constexpr int kUnusableFolderTextId = 41801;
constexpr int kIsAFileTextId = 41802;
constexpr int kCannotCreateTextId = 41803;
constexpr int kNotWritableTextId = 41804;

QString folderPath(const QString& overrideDir)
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
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// The reason nothing could be saved in the folder (a string id), 0 when it is usable.
int problemWith(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return kIsAFileTextId;
    if (!QDir().mkpath(folder))
        return kCannotCreateTextId;
    // Permissions alone do not tell (an administrator writes anyway): try it.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open() ? 0 : kNotWritableTextId;
}

QString tableText(int id) { return QString::fromStdU16String(std::u16string(res::text(id))); }

} // namespace

DataFolderChoice chooseDataFolder(const QString& overrideDir)
{
    const QString folder = folderPath(overrideDir);
    if (const int reason = problemWith(folder)) {
        QString text = tableText(kUnusableFolderTextId);
        text.replace(QStringLiteral("%1"), QDir::toNativeSeparators(folder));
        text.replace(QStringLiteral("%2"), tableText(reason));
        return {{}, text};
    }
    return {folder, {}};
}

QString dataFolder(const QString& overrideDir) { return chooseDataFolder(overrideDir).path; }

QString dataFilePath(const QString& folder, const QString& fileName)
{
    return QDir(folder).filePath(fileName);
}

} // namespace tb
