// tallybrook: the program. Start-up in order: the user-interface texts, the
// skin, the single-instance check, the state (mode objects, statistics, "set.dat"),
// then the main window; the state files are written when the window goes.
#include <charconv>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QThread>

#include "app/gui/MainWindow.h"
#include "app/gui/PageNames.h"
#include "app/core/AppState.h"
#include "app/core/Preferences.h"
#include "app/core/StartChoices.h"
#include "app/gui/SingleInstance.h"
#include "app/gui/Version.h"
#include "app/gui/WindowHost.h"
#include "app/main/KeyTokens.h"
#include "app/main/StartState.h"
#include "engine/Mode.h"
#include "gui/pages/Page.h"
#include "gui/pages/PageShelf.h"
#include "gui/pages/StatPlotPage.h"
#include "platform/AssetImages.h"
#include "platform/DisplayScale.h"
#include "platform/QtTranslations.h"
#include "platform/SessionBus.h"
#include "platform/QtText.h"
#include "platform/TerminationSignals.h"
#include "platform/UiTexts.h"
#include "resources/AssetIds.h"
#include "resources/Language.h"
#include "resources/Resources.h"
#include "resources/Utf8.h"
#include "skin/SkinFile.h"
#include "skin/SkinLibrary.h"

namespace {

constexpr int kRegistryIgnoredTextId = 42301;
constexpr int kNotAnsweringTextId = 42303;
constexpr int kFolderInUseTextId = 42304;

// "[window] x, y" of preferences.ini: where the window stood when it closed.
std::optional<int> windowCoordinate(const tb::Preferences& preferences, const char* key)
{
    const std::string text = preferences.value("window", key);
    int v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

// Only where the window's corner is still on a screen (a monitor may be gone).
void restoreWindowPosition(QWidget& window, const tb::Preferences& preferences)
{
    const std::optional<int> x = windowCoordinate(preferences, "x"), y = windowCoordinate(preferences, "y");
    if (x && y && QGuiApplication::screenAt(QPoint(*x, *y)))
        window.move(*x, *y);
}

void keepWindowPosition(const QWidget& window, tb::Preferences& preferences)
{
    preferences.set("window", "x", std::to_string(window.pos().x()));
    preferences.set("window", "y", std::to_string(window.pos().y()));
    preferences.save();
}

struct Options {
    std::string screenshot;
    std::string mode;
    std::string keys;
    std::string page;
    std::string dataDir;
    std::string skin; // --skin: a listed skin's name, or "builtin"
    tb::PlotViewChoices plot; // --plot, --plot-data, --plot-model, --bins
    std::string plotSave;
    int scale = 0; // 0: from the saved choice, else the screen
    std::optional<tb::res::Language> language; // --lang
    bool help = false, version = false;
};

void printUsage(std::FILE* to)
{
    std::fputs("Usage: tallybrook [--data-dir DIR] [--scale 1|2] [--lang zh|en]\n"
               "       tallybrook --screenshot FILE [--mode NAME] [--page NAME] [--scale 1|2] [--lang zh|en] [--skin NAME] [--keys \"TOKENS\"] [--data-dir DIR]\n"
               "  --data-dir  folder of the state files (default $XDG_DATA_HOME/tallybrook)\n"
               "  --scale     1 or 2 device pixels per base pixel (default: the saved view size,\n"
               "              else from the screen)\n"
               "  --lang      zh or en, the interface language (default: the saved choice, else\n"
               "              English when the desktop's language is, else Chinese)\n"
               "  --screenshot  render the screen to a PNG file and exit; the state files\n"
               "              are only read and written when --data-dir is given\n"
               "  --skin      the skin of this run: a listed skin's name (a shipped or\n"
               "              installed skin) or builtin\n"
               "  --mode      simple engineering statistics units currency mortgage tip\n"
               "  --keys      key tokens as for tallybrook-keys, separated by white space\n"
               "  --page      with --screenshot, the page as it opens instead of the screen:\n"
               "              data summary units-edit currency-values currency-edit currency-entry\n"
               "              tip-lists tip-value plot settings settings:0 .. settings:3 (a tab)\n"
               "              skin-preview skin-info keyboard\n"
               "  --plot line|histogram|scatter, --plot-data x|y|xy, --plot-model lin|log|exp|pow,\n"
               "  --bins 5..15  with --page plot: the plot's choices\n"
               "  --plot-save PATH  with --page plot: also write the plot as the page saves it (BMP)\n"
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
            if (!value(o.mode) || !tb::modeFromName(o.mode))
                return std::fprintf(stderr, "tallybrook: unknown mode '%s'\n", o.mode.c_str()), 2;
        } else if (a == "--keys") {
            if (!value(o.keys))
                return std::fprintf(stderr, "tallybrook: --keys needs tokens\n"), 2;
        } else if (a == "--page") {
            if (!value(o.page) || !tb::findPageName(o.page))
                return std::fprintf(stderr, "tallybrook: unknown page '%s'\n", o.page.c_str()), 2;
        } else if (a == "--plot" || a == "--plot-data" || a == "--plot-model" || a == "--bins") {
            if (!value(v) || !o.plot.set(a.substr(2), v))
                return std::fprintf(stderr, "tallybrook: bad value for %s\n", a.c_str()), 2;
        } else if (a == "--plot-save") {
            if (!value(o.plotSave) || o.plotSave.empty())
                return std::fprintf(stderr, "tallybrook: --plot-save needs a file\n"), 2;
        } else if (a == "--skin") {
            if (!value(o.skin) || o.skin.empty())
                return std::fprintf(stderr, "tallybrook: --skin needs a skin's name\n"), 2;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty())
                return std::fprintf(stderr, "tallybrook: --data-dir needs a folder\n"), 2;
        } else if (a == "--scale") {
            if (!value(v) || (v != "1" && v != "2"))
                return std::fprintf(stderr, "tallybrook: --scale must be 1 or 2\n"), 2;
            o.scale = v == "1" ? 1 : 2;
        } else if (a == "--lang") {
            if (!value(v) || !(o.language = tb::res::languageFromName(v)))
                return std::fprintf(stderr, "tallybrook: --lang must be zh or en\n"), 2;
        } else {
            return std::fprintf(stderr, "tallybrook: unknown option '%s'\n", a.c_str()), 2;
        }
    }
    if (!o.page.empty() && o.screenshot.empty())
        return std::fprintf(stderr, "tallybrook: --page needs --screenshot\n"), 2;
    if ((!o.plot.empty() || !o.plotSave.empty()) && o.page != "plot")
        return std::fprintf(stderr, "tallybrook: the plot options need --page plot\n"), 2;
    return 0;
}

// The id of the listed skin of this name ("builtin": the built-in skin).
std::optional<std::uint32_t> skinIdByName(const tb::SkinLibrary& skins, const QString& name)
{
    for (int i = 0; i < skins.count(); ++i) {
        const tb::SkinEntry& e = skins.entry(i);
        if (e.name == name || (e.kind == 1 && name == QLatin1String("builtin")))
            return e.skinId;
    }
    return std::nullopt;
}

// The page of a name as it shows after opening (run without its modal loop),
// after `prepare` (when given) has set its choices.
QImage pagePicture(tb::MainWindow& window, const tb::PageName& name,
                   const std::function<void(tb::Page&)>& prepare = {})
{
    tb::PageShelf& shelf = window.pageShelf();
    shelf.setViewOnly(true);
    window.runCommand(name.command);
    tb::Page* page = shelf.shown();
    if (page && name.view)
        page = name.view(*page);
    if (!page || !page->window())
        return {};
    if (prepare)
        prepare(*page);
    page->window()->show();
    QCoreApplication::processEvents();
    return page->window()->grab().toImage();
}

// The menu strip's pictures in the language of the start (both sizes, the screen
// not being known yet), then the window icon's: decoded on a worker while the
// window is made, and taken when the window first needs them.
std::vector<int> startPictures(tb::res::Language language)
{
    namespace id = tb::res::assetid;
    std::vector<int> ids;
    if (language == tb::res::Language::English)
        ids = {id::kMenuCaptionEn, id::kMenuCaptionEn2x, id::kModeCaptionEn,
               id::kModeCaptionEn2x, id::kOptionsCaptionEn, id::kOptionsCaptionEn2x};
    else
        ids = {id::kMenuCaption, id::kMenuCaption2x, id::kModeCaption,
               id::kModeCaption2x, id::kOptionsCaption, id::kOptionsCaption2x};
    ids.insert(ids.end(), {id::kCopyIcon, id::kCopyIcon2x, id::kPasteIcon, id::kPasteIcon2x, id::kUndoIcon, id::kUndoIcon2x});
    for (const id::SizedIcon& icon : id::kAppIcons)
        ids.push_back(icon.id);
    return ids;
}

// What the worker makes before the window, from the command line.
tb::StartRequest startRequest(const Options& o, bool headless)
{
    tb::StartRequest r;
    r.dataDir = o.dataDir;
    r.useFolder = !headless || !o.dataDir.empty();
    r.language = o.language;
    if (!o.mode.empty())
        r.mode = tb::modeFromName(o.mode);
    else if (const tb::PageName* page = tb::findPageName(o.page); page && page->mode)
        r.mode = *page->mode;
    r.builtinSkinAhead = o.skin.empty();
    r.viewSize = o.scale;
    return r;
}

// Whoever holds the folder's lock is the one program on it; the lock is taken
// before the state and the window are made, so that two starts close together
// cannot both get a window, and held until the state is saved. An exit status
// when this start ends here.
std::optional<int> claimFolder(tb::StartState& start, bool headless, std::unique_ptr<tb::SingleInstance>& instance)
{
    tb::FileLock* lock = start.lock();
    if (!lock)
        return std::nullopt;
    const QString& folder = start.folder();
    tb::StartKind kind = tb::StartKind::Instance;
    if (headless) {
        // A screenshot does not raise anything: it refuses a folder in use.
        if (lock->state() == tb::FileLock::State::Busy) {
            std::fprintf(stderr, "tallybrook: %s\n", tb::textWith(kFolderInUseTextId, folder).toUtf8().constData());
            return 1;
        }
        kind = lock->held() ? tb::StartKind::Instance : tb::StartKind::Unlocked;
    } else {
        instance = std::make_unique<tb::SingleInstance>(tb::SingleInstance::keyFor(folder));
        kind = tb::startOnFolder(*lock, *instance);
    }
    if (kind == tb::StartKind::Raised)
        return 0;
    if (kind == tb::StartKind::NotAnswering) {
        const QString text = tb::textWith(kNotAnsweringTextId, folder);
        std::fprintf(stderr, "tallybrook: %s\n", text.toUtf8().constData());
        // Without a display (offscreen) there is nobody to close a box.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::warning(nullptr, QString::fromStdU16String(std::u16string(tb::res::text(40041))), text);
        return 1;
    }
    // The folder's last program closed while this one waited.
    if (!start.loaded())
        start.load();
    return std::nullopt;
}

// --screenshot: the tokens played, then the screen or the page written as a PNG.
// False when a token's file command failed or nothing could be written.
bool takeScreenshot(const Options& o, tb::MainWindow& window, const std::vector<tb::KeyToken>& tokens)
{
    // Engine messages go to standard error, as the driver prints them.
    window.setMessageHandler([](const QString& text, tb::MessageKind) {
        std::fprintf(stderr, "message: %s\n", tb::res::toUtf8(tb::messageLine(tb::toU16(text))).c_str());
    });
    // A failed file command is said and ends the run with status 1, as in the driver.
    bool done = tb::playTokens(window, tokens, [](const std::string& failure) {
        std::fprintf(stderr, "tallybrook: %s\n", failure.c_str());
    });
    QCoreApplication::sendPostedEvents();
    QImage image;
    if (const tb::PageName* page = tb::findPageName(o.page)) {
        bool plotNotSaved = false;
        image = pagePicture(window, *page, [&](tb::Page& shown) {
            if (auto* plot = dynamic_cast<tb::StatPlotPage*>(&shown)) {
                plot->applyChoices(o.plot);
                plotNotSaved = !o.plotSave.empty() && !plot->savePlot(o.plotSave);
            }
        });
        if (plotNotSaved) {
            std::fprintf(stderr, "tallybrook: cannot write '%s'\n", o.plotSave.c_str());
            done = false;
        }
    } else {
        window.repaintScreen();
        image = window.screenImage();
    }
    if (!image.save(QString::fromStdString(o.screenshot), "PNG")) {
        std::fprintf(stderr, "tallybrook: cannot write '%s'\n", o.screenshot.c_str());
        return false;
    }
    return done;
}

// The skins, the window and its run (or the screenshot); the exit status.
int runWindow(const Options& o, QApplication& app, tb::StartState& start, tb::SingleInstance* instance,
              const std::vector<tb::KeyToken>& tokens)
{
    const bool headless = !o.screenshot.empty();
    tb::Preferences& preferences = start.preferences();
    // The built-in skin and those installed in the data folder's registry.
    tb::SkinLibrary skins(tb::SkinLibraryOptions{start.folder(), QString::fromStdString(preferences.uninstaller())},
                          tb::systemSkinsFolder());
    if (skins.registryStatus() != tb::ReadStatus::Ok && skins.registryStatus() != tb::ReadStatus::Missing)
        start.warnings().post(tb::res::text(kRegistryIgnoredTextId), tb::MessageKind::Information);
    tb::AppState& state = start.state();
    if (!o.skin.empty()) {
        const std::optional<std::uint32_t> id = skinIdByName(skins, QString::fromStdString(o.skin));
        if (!id) {
            std::fprintf(stderr, "tallybrook: no skin named '%s' is listed\n", o.skin.c_str());
            return 2;
        }
        state.settings().skinId = std::int32_t(*id);
    }
    const QString& folder = start.folder();
    const bool saving = start.saving();
    tb::MainWindowOptions options;
    options.sound = !headless;
    options.dataFolder = folder;
    options.skins = &skins;
    options.preferences = &preferences;
    const bool keepChoices = saving && !folder.isEmpty() && !headless;
    auto host = std::make_unique<tb::WindowHost>(state, skins, options, start.viewSize(), keepChoices ? &preferences : nullptr);
    host->onWindowChanged = [&start](tb::MainWindow* w) { start.warnings().setReceiver(w); };
    tb::MainWindow* window = &host->make();
    start.dropAheadPictures();
    skins.setIgnoreNextCloseHook([h = host.get()](bool on) { h->window().setIgnoreNextClose(on); });

    if (headless) {
        const bool done = takeScreenshot(o, *window, tokens);
        host.reset();
        return done ? 0 : 1;
    }

    tb::WindowHost* shown = host.get();
    if (instance)
        instance->setOnActivate([shown] { shown->window().activate(); });
    // Asked to end (log-out, kill, Ctrl+C in a terminal): close as the Exit command does.
    tb::watchTerminationSignals([shown] { shown->window().close(); });
    restoreWindowPosition(*window, preferences);
    window->show();
    const int rc = app.exec();
    if (saving && !folder.isEmpty())
        keepWindowPosition(host->window(), preferences);
    host.reset();
    return rc;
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
        std::printf("tallybrook %s\n", tb::kVersionText);
        return 0;
    }
    // Every token is checked before the window is made, as the driver checks them.
    std::vector<tb::KeyToken> tokens;
    if (const std::optional<std::string> refused = tb::parseWindowKeys(o.keys, tokens)) {
        std::fprintf(stderr, "tallybrook: %s\n", refused->c_str());
        return 2;
    }
    const bool headless = !o.screenshot.empty();
    // Screenshots need no display.
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tb::DisplayScale::roundDevicePixelRatio();
    // Until the saved choice is read, the texts of the early messages follow the
    // command line and the desktop.
    const tb::EnvironmentLookup environment = tb::processEnvironment();
    tb::res::setLanguage(tb::chooseLanguage(o.language, {}, environment));
    tb::StartState start(startRequest(o, headless), environment);
    // Qt takes the first thread that makes a Qt object for the main thread: this
    // one, before the workers below make theirs.
    QThread::currentThread();
    // Both made while QApplication connects to the display, which is mostly waiting;
    // the window's accessibility waits for the session bus.
    std::future<void> sessionBus;
    if (!headless)
        sessionBus = tb::connectSessionBusAhead();
    std::future<void> preparing = std::async(std::launch::async, [&start] { start.prepare(); });
    QApplication app(argc, argv);
    preparing.get();
    std::optional<tb::AssetsDecodedAhead> pictures;
    if (!headless)
        pictures.emplace(startPictures(tb::res::language()));
    app.setApplicationName(QStringLiteral("tallybrook"));
    // Lets the desktop match the window with its menu entry (and its icon).
    app.setDesktopFileName(QStringLiteral("org.tallybrook.Tallybrook"));
    app.setApplicationVersion(QString::fromLatin1(tb::kVersionText));
    // The window icon (the program's own pictures, no icon-theme look-up) is set
    // by the window after its first paint.
    tb::followInterfaceLanguage(app, tb::res::language() == tb::res::Language::Chinese);
    if (!start.folderProblem().isEmpty())
        std::fprintf(stderr, "tallybrook: %s\n", start.folderProblem().toUtf8().constData());
    std::unique_ptr<tb::SingleInstance> instance;
    if (const std::optional<int> rc = claimFolder(start, headless, instance))
        return *rc;
    return runWindow(o, app, start, instance.get(), tokens);
}
