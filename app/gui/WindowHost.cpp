#include "app/gui/WindowHost.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "app/core/AppState.h"
#include "app/core/Preferences.h"
#include "gui/pages/Commands.h"
#include "platform/QtTranslations.h"
#include "platform/UiTexts.h"
#include "skin/SkinFile.h"
#include "skin/SkinLibrary.h"

namespace tb {

namespace {
DisplayScale scaleFor(int viewSize)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return viewSize ? DisplayScale::forViewSize(viewSize, screen) : DisplayScale::fromScreen(screen);
}
} // namespace

WindowHost::WindowHost(AppState& state, SkinLibrary& skins, MainWindowOptions options, int viewSize, Preferences* keep)
    : state_(state), skins_(skins), options_(std::move(options)), viewSize_(viewSize), keep_(keep)
{
    options_.onViewCommand = [this](int command) { choose(command); };
}

WindowHost::~WindowHost()
{
    if (window_ && onWindowChanged)
        onWindowChanged(nullptr);
}

int WindowHost::viewSize() const
{
    if (viewSize_)
        return viewSize_;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return scale_.devicePixelsPerBasePixel(screen ? screen->devicePixelRatio() : 1.0) >= 2 ? 2 : 1;
}

MainWindow& WindowHost::make()
{
    if (auto* app = QCoreApplication::instance())
        followInterfaceLanguage(*app, res::language() == res::Language::Chinese);
    texts_ = std::make_unique<UiTexts>();
    scale_ = scaleFor(viewSize_);
    scale_.applyToApplication();
    // A saved skin that is gone falls back to the first one, and the setting follows.
    Settings& s = state_.settings();
    SkinFile& skin = skins_.selectSkin(s.skinId, scale_.scaleShift, s.colourScheme);
    // Decoded on other threads while the window is made; its keypad waits for them.
    skin.decodeAhead(s.currentMode, s.colourScheme);
    options_.viewSize = viewSize();
    window_ = std::make_unique<MainWindow>(state_, skin, scale_, *texts_, options_);
    if (onWindowChanged)
        onWindowChanged(window_.get());
    return *window_;
}

void WindowHost::choose(int command)
{
    res::Language language = res::language();
    int size = viewSize_;
    switch (command) {
    case command::LanguageChinese: language = res::Language::Chinese; break;
    case command::LanguageEnglish: language = res::Language::English; break;
    case command::ViewSizeOne: size = 1; break;
    case command::ViewSizeTwo: size = 2; break;
    default: return;
    }
    // Only what was chosen is kept: a --scale of this run stays out of the file.
    if (keep_) {
        if (command == command::LanguageChinese || command == command::LanguageEnglish)
            keep_->setLanguage(res::languageName(language));
        else
            keep_->setViewSize(std::to_string(size));
        keep_->save();
    }
    if (language == res::language() && size == viewSize())
        return;
    // Not after the host is gone (the program may end before the event loop runs again).
    QTimer::singleShot(0, qApp, [this, alive = std::weak_ptr<int>(alive_), language, size] {
        if (alive.lock())
            remake(language, size);
    });
}

void WindowHost::remake(res::Language language, int viewSize)
{
    const QPoint at = window_->pos();
    const bool shown = window_->isVisible();
    // No window stands for a moment: that is not the end of the program.
    const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (onWindowChanged)
        onWindowChanged(nullptr);
    // The old window saves the state and leaves its mode; the skin it borrows goes after it.
    window_.reset();
    res::setLanguage(language);
    state_.reloadTexts();
    viewSize_ = viewSize;
    make();
    window_->move(at);
    if (shown)
        window_->show();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnClose);
}

} // namespace tb
