// Writes every built-in asset of the program into one folder:
//   tb_assetgen OUTPUT_DIR [--preview DIR]
//   tb_assetgen OUTPUT_DIR --dark-skin DIR   (also the dark skin's source folder)
// Run it through tools/assets/generate.sh (offscreen Qt, the fonts installed).
#include <cstdio>

#include <QDir>
#include <QGuiApplication>

#include "skin/format/SkinReader.h"
#include "tools/assets/Controls.h"
#include "tools/assets/DarkSkin.h"
#include "tools/assets/Fonts.h"
#include "tools/assets/Icons.h"
#include "tools/assets/PngOut.h"
#include "tools/assets/SkinBuilder.h"
#include "tools/assets/Sounds.h"

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tb_assetgen OUTPUT_DIR [--preview DIR]\n");
        return 2;
    }
    const QString out = args[1];
    QString preview;
    const qsizetype p = args.indexOf(QStringLiteral("--preview"));
    if (p > 0 && p + 1 < args.size())
        preview = args[p + 1];
    QDir().mkpath(out);
    if (!preview.isEmpty())
        QDir().mkpath(preview);

    bool ok = true;
    const auto skin = tbgen::buildSkin(preview);
    ok = ok && !skin.empty() && tbgen::writeFile(out + QStringLiteral("/builtin_skin.bin"), skin);
    if (ok) {
        // The skin must load with the program's own reader.
        const tb::SkinContent c = tb::SkinReader::read(skin, 0, true);
        ok = c.headerRead && !c.label.isNull() && !c.simpleLabel.isNull() && !c.key.isNull();
        if (!ok)
            std::fprintf(stderr, "tb_assetgen: the built skin does not read back\n");
    }
    const qsizetype d = args.indexOf(QStringLiteral("--dark-skin"));
    if (ok && d > 0 && d + 1 < args.size())
        ok = tbgen::writeDarkSkinFolder(skin, args[d + 1]);
    ok = ok && tbgen::writeFonts(out, preview);
    ok = ok && tbgen::writeControls(out, preview);
    ok = ok && tbgen::writeIcons(out, preview);
    ok = ok && tbgen::writeSounds(out);
    if (!ok) {
        std::fprintf(stderr, "tb_assetgen: failed\n");
        return 1;
    }
    std::printf("assets written to %s (skin %zu bytes)\n", qPrintable(out), skin.size());
    return 0;
}
