/*
 * Runs the calculator's window: it builds the screen, lists, menus, pen tracker and memory window
 * around one AppState, passes input to them and shows the result. Pen, hardware keys, menu
 * commands and posted program messages come in by separate handlers and end in the engines, in a
 * page or in a change of the window itself. Drawing goes into the back buffer of MainScreen first,
 * with the lists on top, and paintEvent only copies from there. A switch of mode leaves the old
 * mode, enters the new one in the state and then sets up the screen, in that order.
 */
#include "app/gui/MainWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "app/core/AppState.h"
#include "app/core/Separators.h"
#include "app/gui/FocusRing.h"
#include "app/gui/HardwareKeys.h"
#include "app/gui/KeyTooltips.h"
#include "app/gui/MainMenus.h"
#include "app/gui/MemoryWindow.h"
#include "app/gui/MenuStrip.h"
#include "app/gui/ModeListBoxes.h"
#include "app/gui/OptionCommands.h"
#include "app/gui/ReadoutClipboard.h"
#include "app/gui/ScreenAccessible.h"
#include "app/gui/SkinSettings.h"
#include "app/gui/SettingsApply.h"
#include "app/gui/WindowWarningSink.h"
#include "controls/DialogMessages.h"
#include "engine/KeyCode.h"
#include "gui/pages/PageShelf.h"
#include "gui/pages/PageTable.h"
#include "platform/ProgramIcons.h"
#include "platform/QtText.h"
#include "platform/SoundEffect.h"
#include "platform/Timers.h"
#include "platform/UiTexts.h"
#include "resources/AssetIds.h"
#include "skin/MainScreen.h"
#include "skin/ReadoutAssets.h"
#include "skin/SkinFile.h"

namespace tb {

// Parts are made in the order they need one another: the menus before the view size is marked in
// them, the assets and the message poster before the screen, the screen and the lists before the
// pen tracker, which takes both. enterModeScreen comes last because it uses the screen, lists,
// strip and timers together.
MainWindow::MainWindow(AppState& state, const SkinFile& skin, const DisplayScale& scale, const UiTexts& texts,
                       MainWindowOptions options, QWidget* parent)
    : QWidget(parent), state_(state), skin_(skin), scale_(scale), texts_(texts), options_(std::move(options)),
      shelf_(std::make_unique<PageShelf>())
{
    setWindowTitle(texts_.qtext(1));
    setObjectName(texts_.qtext(3));
    setFocusPolicy(Qt::StrongFocus);
    // Qt then skips clearing the background; paintEvent copies finished pixels over the screen
    // part.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With a screen of 240 x 268 and 26 for the strip, the window is 240 x 294 base pixels before
    // scaling.
    setFixedSize(scale_.px(MainScreen::kWidth), scale_.px(MainScreen::kHeight + kMenuBarHeight));
    // A fixed size has nothing to maximize.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    CoreWorld& world = state_.world();
    world.setSeparators(computeSeparators(state_.settings(), readSystemRegionalInfo()));

    strip_ = std::make_unique<MenuStrip>(this, MainScreen::kHeight, scale_, texts_, [this](int id) { runCommand(id); });
    strip_->fillModes(state_.modeList(), state_.settings().currentMode);
    markViewSize(strip_->mainMenu(), options_.viewSize);

    assets_ = std::make_unique<ReadoutAssets>(scale_);
    poster_ = std::make_unique<EventMessagePoster>(this);
    memory_ = std::make_unique<MemoryWindow>(this, world, *poster_, scale_);
    timers_ = new WindowTimers(this);
    connect(timers_, &WindowTimers::timeout, this, [this](int id) {
        // currentField_ is -1 in modes without input fields, and then there is no marker to tick.
        if (id == kMarkerTimer && currentField_ >= 0)
            screen_->markerTick();
    });
    world.engines().setUndoIndicator(this);

    lists_ = std::make_unique<ModeListBoxes>(this, scale_, texts_);
    lists_->onChosen = [this](int id, int index) { listChosen(id, index); };

    // Entered before the screen is made, so that the new screen fits the mode from the start. The
    // enterModeScreen(true) below counts on it.
    state_.enterMode(state_.settings().currentMode);
    makeScreen();
    // PenHost is a private base and make_unique only forwards its arguments, so the conversion has
    // to be made here, where it is accessible.
    pen_ = std::make_unique<PenTracker>(this, scale_, state_, *screen_, *lists_, *this, static_cast<PenHost&>(*this));
    clipboard_ = std::make_unique<ReadoutClipboard>(state_, *screen_);
    // No pointer is kept: the window is its QObject parent and deletes it.
    new KeyTooltips(*this);
    accessibility_ = std::make_unique<ScreenAccessibility>(*this);
    new FocusRing(this, *lists_, *screen_, *this, [this](int code) { tapOrPostKey(code); });
    enterModeScreen(true);
}

Mode MainWindow::mode() const { return state_.settings().currentMode; }

void MainWindow::makeScreen()
{
    // The sound module and the device are opened on the first click, not at start-up.
    std::function<void()> click;
    // With sound off, `click` stays an empty function and is handed to the screen like that.
    if (options_.sound) {
        click_ = std::make_unique<SoundEffect>(res::assetid::kClickSound, this);
        click = [this] { click_->play(); };
    }
    ScreenSources sources;
    // The engine's parenthesis level is five per open parenthesis; the count is what is shown.
    sources.openParens = [this] { return int(state_.world().engineState().openParenCount); };
    sources.memoryInUse = [this] { return state_.world().memory().isInUse(); };
    sources.currentField = [this] { return currentField_ < 0 ? 0 : currentField_; };
    CoreWorld& world = state_.world();
    screen_ = std::make_unique<MainScreen>(skin_, scale_, *assets_, screenSettingsOf(state_.settings()), world.texts(), *poster_,
                                           std::move(sources), std::move(click));
    screen_->setScreen(this);
}

MainWindow::~MainWindow()
{
    shutdown();
    // The engines belong to the caller's state, which outlives the window, so they must not keep a
    // pointer to it.
    state_.world().engines().setUndoIndicator(nullptr);
}

// The flag is set before the work, so a second or nested call returns at once. The state is saved
// while the mode is still entered, and settings changed after this call are not saved by the
// window again.
void MainWindow::shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    state_.save();
    leaveMode();
}

// ---------------------------------------------------------------------------
// Menu strip

QToolButton* MainWindow::undoButton()
{
    ensureMenuButtons();
    return strip_->undoButton();
}

// Called from several places, because a menu key or a caller of undoButton can come before the
// first paint has led to finishStart.
void MainWindow::ensureMenuButtons() { strip_->ensureButtons(state_.world().engines().canUndo()); }

void MainWindow::finishStart()
{
    // No round trip first: the first screen is on its way, and the strip is made
    // while the X server draws it.
    ensureMenuButtons();
    setApplicationIconSoon(this);
}

void MainWindow::setUndoEnabled(bool enabled) { strip_->setUndoEnabled(enabled); }

// ---------------------------------------------------------------------------
// Modes

void MainWindow::switchMode(int mode)
{
    // Choosing the current mode again is ignored like a number out of range, so its screen and
    // lists are not rebuilt.
    if (mode < 0 || mode >= kModeCount || modeFromInt(mode) == state_.settings().currentMode)
        return;
    // The old mode is left before the state enters the new one, and enterModeScreen follows
    // because it builds everything from mode(), which reads the settings.
    leaveMode();
    state_.enterMode(modeFromInt(mode));
    enterModeScreen();
    strip_->checkMode(modeFromInt(mode));
}

// Stops what is tied to the old screen, the marker timer, the pen and the lists, before the state
// leaves the mode. With currentField_ at -1, a timeout that still arrives has no effect.
void MainWindow::leaveMode()
{
    timers_->stop(kMarkerTimer);
    pen_->reset();
    lists_->clear();
    state_.leaveMode();
    currentField_ = -1;
}

void MainWindow::enterModeScreen(bool screenIsNew)
{
    const bool fields = hasInputFields(mode());
    // The engines say which field is selected; a mode does not simply start at field 0.
    currentField_ = fields ? state_.world().engines().currentIndex() : -1;
    screen_->keypad().clearChanges();
    // A new screen has its keys, panels and chrome for the mode already; only the
    // field marker of the input-field modes is left to enterMode.
    if (!screenIsNew || fields)
        screen_->enterMode();
    lists_->build(mode(), state_);
    strip_->fillOptions(state_.settings());
    if (fields)
        timers_->start(kMarkerTimer, 100);
    repaintScreen();
}

bool MainWindow::markerTimerRunning() const { return timers_->isActive(kMarkerTimer); }

// ---------------------------------------------------------------------------
// Drawing

void MainWindow::copyToScreen(const QRect& deviceRect) { update(deviceRect); }

void MainWindow::paintEvent(QPaintEvent* event)
{
    // Rect by rect: a key and the display are two small copies, not their bounding rect.
    QPainter p(this);
    const QRect screen(0, 0, scale_.px(MainScreen::kWidth), scale_.px(MainScreen::kHeight));
    // Each rectangle is cut to the screen part, since the back buffer has no pixels for the menu
    // strip below it.
    for (const QRect& dirty : event->region())
        if (const QRect r = dirty & screen; !r.isEmpty())
            p.drawImage(r.topLeft(), screen_->backBuffer(), r);
    // The zero timer runs finishStart from the event loop, after this paint has returned, and the
    // flag lets that happen once. With `this` as its context, the call is dropped if the window is
    // destroyed first.
    if (firstPaint_) {
        firstPaint_ = false;
        QTimer::singleShot(0, this, [this] { finishStart(); });
    }
}

// The lists are drawn into the same buffer after the screen; the other way round, the screen would
// cover them.
void MainWindow::repaintScreen()
{
    screen_->paint();
    lists_->drawAll(screen_->backBuffer());
    copyToScreen(rect());
}

void MainWindow::refreshDisplay() { screen_->refreshDisplay(); }

void MainWindow::refillList(int listId)
{
    lists_->refill(listId, state_);
    lists_->draw(listId, screen_->backBuffer());
    copyToScreen(lists_->boxRect(listId));
}

QImage MainWindow::screenImage() const { return screen_->screenImage(); }

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Takes the keyboard focus each time the window is shown, so that keys reach keyPressEvent
    // without a click.
    setFocus();
}

void MainWindow::activate()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

// ---------------------------------------------------------------------------
// Keys

void MainWindow::keypadKey(int code)
{
    if (!keyHandlingOn())
        return;
    // The swap key is taken first, then a page may claim the code, and only what is left goes to
    // the state as an ordinary key.
    if (code == WindowKey::Swap)
        swapKey(code);
    else if (!runPageKey(*this, code))
        state_.keypadKey(code);
    refreshDisplay();
}

// The swap key also swaps the chosen entries of the from and to lists.
void MainWindow::swapKey(int code)
{
    // The key goes first: the lists then follow the state as it stands after the swap.
    state_.keypadKey(code);
    lists_->followFromAndTo(state_);
    copyToScreen(lists_->redrawFromAndTo(screen_->backBuffer()));
}

int MainWindow::characterKey(char16_t c) const
{
    return charToKey(c, mode(), state_.settings().logic);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    using Action = HardwareKeyAction;
    const Settings& s = state_.settings();
    const Action a = hardwareKeyAction(event->key(), event->modifiers(), event->text(), mode(), s.logic,
                                       s.engineeringRadix);
    switch (a.kind) {
    // QWidget ignores the key, so it can travel on to a parent. Ignore, by contrast, leaves the
    // event accepted and the key ends here.
    case Action::Pass: QWidget::keyPressEvent(event); break;
    case Action::Ignore: break;
    case Action::Command: runCommand(a.value); break;
    case Action::ModeEntry:
        // An id of 0 means there is no entry to switch to. Otherwise the distance from ModeFirst
        // is the mode number, whatever the entry's position.
        if (const int id = strip_->modeCommandAt(a.value))
            switchMode(id - command::ModeFirst);
        break;
    case Action::MainMenu:
    case Action::ModeMenu:
    case Action::OptionsMenu:
        ensureMenuButtons();
        strip_->showMenu(a.kind == Action::MainMenu   ? MenuStrip::Menu::Main
                         : a.kind == Action::ModeMenu ? MenuStrip::Menu::Mode
                                                      : MenuStrip::Menu::Options);
        break;
    case Action::KeypadTap: tapOrPostKey(a.value); break;
    case Action::EngineKey:
        state_.world().engines().routeKey(a.value);
        refreshDisplay();
        if (!a.thenNextField)
            break;
        // A key with thenNextField goes on as a step of one field forward, after the engine has
        // had it.
        [[fallthrough]];
    case Action::FieldStep: {
        const int n = state_.world().engines().fieldCount();
        // Steps wrap round in both directions; adding n keeps the sum from going negative. With 4
        // fields, +1 from field 3 gives (3 + 1 + 4) % 4 = 0, and -1 from field 0 gives (0 - 1 + 4)
        // % 4 = 3. With no field selected, -1 counts as 0.
        selectField((std::max(currentField_, 0) + (a.kind == Action::FieldStep ? a.value : 1) + n) % n);
        break;
    }
    }
}

void MainWindow::selectField(int index)
{
    if (!hasInputFields(mode()) || index < 0 || index >= state_.world().engines().fieldCount())
        return;
    // Kept because the screen needs both the old and the new field to move the marker, and
    // currentField_ is overwritten first.
    const int old = currentField_;
    state_.world().engines().selectField(index);
    currentField_ = index;
    screen_->selectField(old, index);
}

void MainWindow::playPop()
{
    if (!options_.sound)
        return;
    // Made at the first pop and kept for the later ones.
    if (!pop_)
        pop_ = std::make_unique<SoundEffect>(res::assetid::kMenuPopSound, this);
    pop_->play();
}

// ---------------------------------------------------------------------------
// Pen

void MainWindow::mousePressEvent(QMouseEvent* event) { pen_->down(event->position().toPoint(), event->button()); }

void MainWindow::mouseMoveEvent(QMouseEvent* event) { pen_->move(event->position().toPoint()); }

void MainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // down() is given the button but up() is not, so releases of other buttons are held back here.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        pen_->up(event->position().toPoint());
}

void MainWindow::showPanelMenu(const DisplayPanel& panel, QPoint at)
{
    // The panel prepares the shared menu just before each use. popup() returns at once, so the
    // user's choice arrives later as a command.
    panel.prepareContextMenu(panelMenu());
    panelMenu().popup(mapToGlobal(at));
}

// ---------------------------------------------------------------------------
// Lists

void MainWindow::listChosen(int id, int index)
{
    const bool changed = lists_->applyChoice(id, index, state_);
    // A new category brings other units into the from and to lists, so both are drawn again. The
    // chosen list itself is redrawn even if the choice changed nothing.
    if (changed && id == listid::Category)
        copyToScreen(lists_->redrawFromAndTo(screen_->backBuffer()));
    copyToScreen(lists_->redraw(id, screen_->backBuffer()));
    if (changed)
        refreshDisplay();
}

// ---------------------------------------------------------------------------
// Program messages

void MainWindow::customEvent(QEvent* event)
{
    // The type check is what makes the static_cast below valid.
    if (event->type() != ProgramMessageEvent::eventType()) {
        QWidget::customEvent(event);
        return;
    }
    const auto* m = static_cast<ProgramMessageEvent*>(event);
    handleProgramMessage(*m);
}

void MainWindow::handleProgramMessage(const ProgramMessageEvent& m)
{
    const std::intptr_t wParam = m.wParam(), lParam = m.lParam();
    switch (m.message()) {
    case KeypadKeyMessage: keypadKey(int(wParam)); break;
    case MemoryRegisterChosenMessage:
        memory_->chosen(int(wParam), int(lParam));
        refreshDisplay();
        break;
    case MemoriesChangedMessage:
        if (mode() != Mode::Tip)
            refreshDisplay();
        break;
    case MemoryPanelClosedMessage:
        // The message is posted, so the window may already be closed when it arrives.
        if (memory_->isOpen())
            memory_->close();
        break;
    case WarningTextMessage: showMessage(toQString(m.text()), MessageKind(wParam)); break;
    case ClearTapesMessage: state_.world().engines().clearTapes(); break;
    default: break;
    }
}

void MainWindow::showMessage(const QString& text, MessageKind kind)
{
    if (messageHandler_)
        messageHandler_(text, kind);
    else
        openMessageBox(this, text, kind);
}

// ---------------------------------------------------------------------------
// Commands

void MainWindow::runCommand(int id)
{
    using namespace command;
    // Handlers are tried in turn: modes, language and view size, options, clipboard, and last the
    // window's own and page commands. The first that knows the id ends the search. A mode's id is
    // ModeFirst plus its number, so ModeFirst + 2 switches to mode 2.
    if (id >= ModeFirst && id < ModeFirst + kModeCount) {
        switchMode(id - ModeFirst);
        // Repeated here because switchMode returns early for the current mode; the menu's mark is
        // then still set from the settings.
        strip_->checkMode(state_.settings().currentMode);
        return;
    }
    // Works as a range test, so the language and view-size ids must stay next to one another.
    if (id >= LanguageChinese && id <= ViewSizeTwo) {
        if (options_.onViewCommand)
            options_.onViewCommand(id);
        return;
    }
    // setLogic and toggleShowStack update the marks and repaint where needed themselves; the third
    // step does the marks and the display for the other options.
    const OptionSteps options{[this](Logic l) { setLogic(l); }, [this] { toggleShowStack(); }, [this] {
                                  strip_->updateOptionMarks(state_.settings());
                                  refreshDisplay();
                              }};
    if (runOptionCommand(id, state_.world(), state_.settings(), options))
        return;
    switch (clipboard_->run(id, currentField_, pen_->heldPanel())) {
    case ReadoutClipboard::Result::NotClipboard: runWindowCommand(id); return;
    case ReadoutClipboard::Result::Pasted: refreshDisplay(); break;
    case ReadoutClipboard::Result::NotANumber: showMessage(texts_.qtext(41800), MessageKind::Warning); break;
    case ReadoutClipboard::Result::Unchanged: break;
    }
    // Repaints the whole screen whatever the paste gave; the other clipboard commands refresh just
    // the display, and only after a paste.
    if (id == ToolPaste)
        repaintScreen();
}

void MainWindow::runWindowCommand(int id)
{
    using namespace command;
    switch (id) {
    case MemoryStore: memory_->open(Key::MemoryStore); break;
    case MemoryAdd: memory_->open(Key::MemoryAdd); break;
    case MemoryRecall: memory_->open(Key::MemoryRecall); break;
    case MemoryClear: memory_->open(Key::MemoryClear); break;
    case ToolUndo:
        state_.world().engines().undo();
        repaintScreen();
        break;
    // Goes through closeEvent, so the state is saved as with the window's close button.
    case Exit: close(); break;
    default: runPageCommand(*this, id); break;
    }
}

void MainWindow::setLogic(Logic logic)
{
    Settings& s = state_.settings();
    if (logic == s.logic)
        return;
    // `s` refers to the live settings, so the old logic has to be read before setLogic replaces
    // it; otherwise a change away from RPN would be missed.
    const bool rpnInvolved = logic == Logic::Rpn || s.logic == Logic::Rpn;
    state_.world().setLogic(logic);
    if (rpnInvolved && isCalculatorMode(mode())) {
        // The pen lets go of its panel before the screen changes for the new logic.
        // toggleShowStack keeps the same order.
        pen_->forgetPanel();
        screen_->logicChanged();
        repaintScreen();
    }
    strip_->updateOptionMarks(s);
}

void MainWindow::applySettings(const SettingsValues& values)
{
    // Receives the window's own setLogic, so a logic chosen in the dialog takes the same path as
    // one from the menu.
    SettingsApply(state_, options_.skins, scale_.scaleShift, *screen_, *strip_, [this](Logic l) { setLogic(l); })
        .run(values);
    repaintScreen();
}

void MainWindow::toggleShowStack()
{
    Settings& s = state_.settings();
    state_.world().setShowStack(!s.showStack);
    pen_->forgetPanel();
    screen_->stackChanged();
    strip_->updateOptionMarks(s);
    repaintScreen();
}

// ---------------------------------------------------------------------------
// Memory window

bool MainWindow::memoryPanelOpen() const { return memory_->isOpen(); }

MemoryPanel* MainWindow::memoryPanel() const { return memory_->panel(); }

void MainWindow::memoryKeyHeld(int keyCode)
{
    playPop();
    memory_->open(keyCode);
}

void MainWindow::closeMemoryPanel() { memory_->close(); }

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (ignoreNextClose_) {
        // A skin removal asks the program to close; that one request is not for us.
        ignoreNextClose_ = false;
        event->ignore();
        return;
    }
    // Saves while the window is still whole; the destructor's later call then finds the flag set
    // and does nothing.
    shutdown();
    event->accept();
}

} // namespace tb
