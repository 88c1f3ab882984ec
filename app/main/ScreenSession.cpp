/*
 * Runs the calculator without a main window: it owns the core world, the skin and the composed
 * screen, and feeds them taps or text tokens. A token becomes a key code, and the code becomes a
 * tap at the centre of a visible key, or goes straight to the engines when no key carries it.
 * Codes posted by the keypad collect in poster_ and reach the engines through deliverMessages.
 * Setting changes made on the keypad are applied to the world before those codes. checkToken is
 * meant to pass a token before type gets it.
 */
#include "app/main/ScreenSession.h"

#include <charconv>
#include <cstdio>

#include "engine/KeyCode.h"
#include "platform/SoundEffect.h"
#include "resources/AssetIds.h"
#include "resources/Resources.h"
#include "skin/MainScreen.h"
#include "skin/ReadoutAssets.h"
#include "skin/SkinFile.h"

namespace tb {

namespace {

constexpr int kConstantsKey = 63, kSwapKey = 87, kListsKey = 106;

bool parseInt(std::string_view s, int& out)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be a number: "12" passes, while "12x" and an empty text fail. On "12x"
    // out has still been set to 12, so look at the result before using it.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// A token's key code: one character by the hardware-key table, "#N", or a key name.
int tokenCode(const std::string& token, int mode, int logic, bool& known)
{
    known = true;
    // A single character counts as known even when the table gives 0 for it; type then does
    // nothing.
    if (token.size() == 1)
        return charToKey(char16_t(static_cast<unsigned char>(token[0])), mode, logic);
    int code = 0;
    // "#63" gives 63. A bad number such as "#6x" falls through to the name look-up.
    if (token[0] == '#' && parseInt(std::string_view(token).substr(1), code) && code >= 0)
        return code;
    code = keyCodeFromName(token);
    known = code != 0;
    return code;
}

} // namespace

void StderrWarningSink::post(std::u16string_view text, MessageKind)
{
    std::fprintf(stderr, "message: %s\n", res::toUtf8(text).c_str());
}

int modeFromName(const std::string& name)
{
    // The position is the mode number returned, "simple" 0 to "tip" 6, so the order matters.
    static const char* const names[] = {"simple", "engineering", "statistics", "units", "currency", "mortgage", "tip"};
    for (int i = 0; i < 7; ++i)
        if (name == names[i])
            return i;
    return -1;
}

ScreenSession::ScreenSession(const DisplayScale& scale, Settings settings, bool withSound)
    : scale_(scale), settings_(settings)
{
    world_ = std::make_unique<CoreWorld>(settings_, warnings_, random_);
    world_->enterMode(settings_.currentMode);
    skin_ = std::make_unique<SkinFile>(res::asset(res::assetid::kBuiltinSkin), uiTexts_.qtext(40199));
    skin_->load(scale_.scaleShift, settings_.colourScheme);
    assets_ = std::make_unique<ReadoutAssets>(scale_);
    std::function<void()> click;
    // Without sound, click stays an empty function and no SoundEffect is made.
    if (withSound) {
        click_ = std::make_unique<SoundEffect>(res::assetid::kClickSound);
        click = [this] { click_->play(); };
    }
    // The screen asks through these functions, so each call reads the world as it is at that
    // moment. They capture this, so the session must stay where it is.
    ScreenSources sources;
    sources.openParens = [this] {
        const CalcEngine* e = world_->engines().currentEngine();
        return e ? int(e->parenLevel()) : 0;
    };
    sources.memoryInUse = [this] { return world_->memory().isInUse(); };
    sources.currentField = [this] { return world_->engines().currentIndex(); };
    screen_ = std::make_unique<MainScreen>(*skin_, scale_, *assets_, settings_, world_->texts(), poster_,
                                           std::move(sources), std::move(click));
    screen_->enterMode();
    screen_->paintAll();
}

// Defined here because the header only declares MainScreen, SkinFile and the others, and
// unique_ptr needs the complete types to delete them. screen_ is declared last and so goes first,
// before the skin, assets and poster it was given.
ScreenSession::~ScreenSession() = default;

std::optional<std::string> ScreenSession::checkToken(const std::string& token) const
{
    if (token.empty())
        return std::string("empty token");
    if (token == "undo" || token.rfind("paste:", 0) == 0)
        return std::nullopt;
    if (token.rfind("field:", 0) == 0) {
        int n = 0;
        // Fields count from 0, so "field:4" is the last one accepted.
        if (parseInt(std::string_view(token).substr(6), n) && n >= 0 && n < 5)
            return std::nullopt;
        return "unknown token '" + token + "'";
    }
    bool known = false;
    tokenCode(token, settings_.currentMode, settings_.logic, known);
    if (!known)
        return "unknown token '" + token + "'";
    return std::nullopt;
}

void ScreenSession::handleKey(int code)
{
    // The window acts on these itself; their dialogs do not exist headless.
    if (code == kConstantsKey || code == kSwapKey || code == kListsKey || code == 0)
        return;
    world_->engines().routeKey(code);
}

void ScreenSession::deliverMessages()
{
    // The queue is emptied before handling starts, so a code posted meanwhile waits for the next
    // call and does not disturb this loop.
    auto queue = std::move(poster_.queue);
    poster_.queue.clear();
    for (const auto& m : queue)
        if (m.message == KeypadKeyMessage)
            handleKey(int(m.wParam));
}

void ScreenSession::applyKeypadChanges()
{
    KeypadChanges& c = screen_->keypad().changes();
    if (c.radixChanged) {
        // settings_ already holds the new radix here; this carries it over to the world.
        world_->setEngineeringRadix(settings_.engineeringRadix);
        screen_->numberBaseChanged();
    }
    if (c.wordSizeChanged) {
        world_->setWordSize(settings_.wordSize);
        screen_->numberBaseChanged();
    }
    if (c.angleChanged) {
        if (c.convertAngle) {
            // The value is converted to the target unit first, and only then does that unit become
            // the current one.
            world_->engineState().targetAngleUnit = c.conversionTarget;
            world_->engines().convertAngle();
            world_->setAngleUnit(c.conversionTarget);
        } else {
            world_->setAngleUnit(settings_.angleUnit);
        }
    }
    // Without this the next tap would apply the same changes again.
    screen_->keypad().clearChanges();
}

void ScreenSession::tap(const QPoint& point)
{
    screen_->tap(point);
    applyKeypadChanges();
    deliverMessages();
    screen_->refreshDisplay();
}

bool ScreenSession::tapKeyWithCode(int code)
{
    Keypad& pad = screen_->keypad();
    for (const auto& k : pad.keys()) {
        // Only visible keys count, and only their code1; the first match is tapped.
        if (k->visible && k->code1 == code) {
            // The middle of the touch area: edges at 10 and 50 give 30.
            tap(QPoint((k->touchLeft + k->touchRight) / 2, (k->touchTop + k->touchBottom) / 2));
            return true;
        }
    }
    // The selectors' items are not found among the plain keys, so they are searched next; a
    // selector that is absent or hidden is passed over.
    for (SelectorId id : {SelectorId::Radix, SelectorId::Angle, SelectorId::WordSize, SelectorId::Model}) {
        KeySelector* s = pad.selector(id);
        if (!s || !s->isVisible())
            continue;
        for (int i = 0; i < s->count(); ++i) {
            const KeyButton& k = s->item(i);
            if (k.code1 == code) {
                tap(QPoint((k.touchLeft + k.touchRight) / 2, (k.touchTop + k.touchBottom) / 2));
                return true;
            }
        }
    }
    return false;
}

void ScreenSession::type(const std::string& token)
{
    if (token == "undo") {
        world_->engines().undo();
    } else if (token.rfind("paste:", 0) == 0) {
        world_->paste(res::fromUtf8(token.substr(6)));
    } else if (token.rfind("field:", 0) == 0) {
        int n = 0;
        parseInt(std::string_view(token).substr(6), n);
        // The screen needs both the field left and the field entered. The new one is read back
        // from the engines, not taken from n.
        const int old = world_->engines().currentIndex();
        world_->engines().selectField(n);
        screen_->selectField(old, world_->engines().currentIndex());
    } else {
        bool known = false;
        const int code = tokenCode(token, settings_.currentMode, settings_.logic, known);
        // The tap is preferred because it also brings the keypad's setting changes and redrawing;
        // handleKey serves codes that no visible key carries.
        if (code != 0 && !tapKeyWithCode(code))
            handleKey(code);
    }
    screen_->refreshDisplay();
}

QImage ScreenSession::screenImage()
{
    screen_->paintAll();
    return screen_->screenImage();
}

} // namespace tb
