// tallybrook: the program. Until the main window exists it renders the composed
// screen (--screenshot) or shows it in a plain window.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "app/core/Settings.h"
#include "app/main/PreviewWidget.h"
#include "app/main/ScreenSession.h"
#include "platform/DataFolder.h"
#include "platform/DisplayScale.h"

namespace {

struct Options {
    std::string screenshot;
    std::string mode;
    std::string keys;
    std::string dataDir;
    int scale = 0; // 0: from the screen
    bool help = false, version = false;
};

void printUsage(std::FILE* to)
{
    std::fputs("Usage: tallybrook [--data-dir DIR] [--scale 1|2]\n"
               "       tallybrook --screenshot FILE [--mode NAME] [--scale 1|2] [--keys \"TOKENS\"]\n"
               "  --mode      simple engineering statistics units currency mortgage tip\n"
               "  --keys      key tokens as for tallybrook-keys, separated by white space\n"
               "  --help, --version\n",
               to);
}

// 0 fine, 2 bad usage.
int parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty())
                return std::fprintf(stderr, "tallybrook: --screenshot needs a file\n"), 2;
        } else if (a == "--mode") {
            if (!value(o.mode) || tb::modeFromName(o.mode) < 0)
                return std::fprintf(stderr, "tallybrook: unknown mode '%s'\n", o.mode.c_str()), 2;
        } else if (a == "--keys") {
            if (!value(o.keys))
                return std::fprintf(stderr, "tallybrook: --keys needs tokens\n"), 2;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty())
                return std::fprintf(stderr, "tallybrook: --data-dir needs a folder\n"), 2;
        } else if (a == "--scale") {
            if (!value(v) || (v != "1" && v != "2"))
                return std::fprintf(stderr, "tallybrook: --scale must be 1 or 2\n"), 2;
            o.scale = v == "1" ? 1 : 2;
        } else {
            return std::fprintf(stderr, "tallybrook: unknown option '%s'\n", a.c_str()), 2;
        }
    }
    return 0;
}

std::vector<std::string> splitTokens(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (const int rc = parse(argc, argv, o))
        return rc;
    if (o.help) {
        printUsage(stdout);
        return 0;
    }
    if (o.version) {
        std::puts("tallybrook 0.1.0");
        return 0;
    }
    const bool headless = !o.screenshot.empty();
    // Screenshots need no display.
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    tb::Settings settings;
    if (!o.mode.empty())
        settings.currentMode = tb::modeFromName(o.mode);
    const tb::DisplayScale scale =
        o.scale ? tb::DisplayScale::fromScale(o.scale) : tb::DisplayScale::fromScreen(QGuiApplication::primaryScreen());
    if (!headless && tb::dataFolder(QString::fromStdString(o.dataDir)).isEmpty())
        std::fprintf(stderr, "tallybrook: cannot create the data folder\n");

    tb::ScreenSession session(scale, settings, !headless);
    const std::vector<std::string> tokens = splitTokens(o.keys);
    for (const std::string& t : tokens) {
        if (const auto error = session.checkToken(t)) {
            std::fprintf(stderr, "tallybrook: %s\n", error->c_str());
            return 2;
        }
    }
    for (const std::string& t : tokens)
        session.type(t);

    if (headless) {
        const QImage image = session.screenImage();
        if (!image.save(QString::fromStdString(o.screenshot), "PNG")) {
            std::fprintf(stderr, "tallybrook: cannot write '%s'\n", o.screenshot.c_str());
            return 1;
        }
        return 0;
    }
    tb::PreviewWidget widget(session);
    widget.setWindowTitle(QStringLiteral("Tallybrook"));
    widget.show();
    return app.exec();
}
