#pragma once
// tallybrook-skin: lists, installs and removes the skins of the skin registry in
// the data folder; the program runs `remove` as its uninstaller. Names and paths
// are data only: nothing here passes them to a shell.
#include <QString>
#include <QStringList>

class QTextStream;

namespace tb {

// `arguments` without the program name. 0 done, 1 failed, 2 bad usage.
int runSkinTool(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace tb
