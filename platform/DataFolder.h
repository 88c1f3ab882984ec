#pragma once
// The per-user folder of the state files.
#include <QString>

namespace tb {

struct DataFolderChoice {
    QString path;    // empty when the folder cannot hold the state files
    QString problem; // then: a message naming the folder and the reason
};

// `overrideDir` (from --data-dir) when given, else $XDG_DATA_HOME/tallybrook, else
// ~/.local/share/tallybrook. The folder is created when missing and must take a file.
DataFolderChoice chooseDataFolder(const QString& overrideDir = {});
// The path alone; empty when the folder is unusable.
QString dataFolder(const QString& overrideDir = {});

// Path of a state file inside the folder.
QString dataFilePath(const QString& folder, const QString& fileName);

} // namespace tb
