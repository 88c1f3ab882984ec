// tallybrook-skin: the skin registry's command-line tool and the program's uninstaller.
#include <cstdio>

#include <QCoreApplication>
#include <QTextStream>

#include "app/skintool/SkinTool.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tallybrook-skin"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = app.arguments();
    // Drops the program name that arguments() puts first, so a `remove` typed right after it
    // arrives at index 0. removeFirst() needs a non-empty list.
    arguments.removeFirst();
    const int rc = tb::runSkinTool(arguments, out, err);
    out.flush();
    err.flush();
    return rc;
}
