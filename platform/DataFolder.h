#pragma once
// The per-user folder of the state files.
#include <QString>

namespace tb {

// `overrideDir` (from --data-dir) when given, else $XDG_DATA_HOME/tallybrook, else
// ~/.local/share/tallybrook. The folder is created when missing; empty when that fails.
QString dataFolder(const QString& overrideDir = {});

// Path of a state file inside the folder.
QString dataFilePath(const QString& folder, const QString& fileName);

} // namespace tb
