#include "app/gui/MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include "app/core/Separators.h"
#include "app/gui/MainMenus.h"
#include "app/gui/ModeListBoxes.h"
#include "app/core/AppState.h"
#include "app/gui/Version.h"
#include "controls/MemoryPanel.h"
#include "app/gui/WindowWarningSink.h"
#include "engine/KeyCode.h"
#include "engine/Paste.h"
#include "platform/QtText.h"
#include "gui/pages/PageShelf.h"
#include "gui/pages/PageTable.h"
#include "platform/SoundEffect.h"
#include "platform/TapAndHold.h"
#include "platform/Timers.h"
#include "platform/UiTexts.h"
#include "resources/AssetIds.h"
#include "skin/MainScreen.h"
#include "skin/ReadoutAssets.h"
#include "skin/SkinFile.h"

namespace tb {

namespace {

constexpr int kMinPressMs = 30;

bool isMemoryKey(int code) { return code >= Key::MemoryRecall && code <= Key::MemoryStore; }

} // namespace

MainWindow::MainWindow(AppState& state, const SkinFile& skin, const DisplayScale& scale, const UiTexts& texts,
                       MainWindowOptions options, QWidget* parent)
    : QWidget(parent), state_(state), skin_(skin), scale_(scale), texts_(texts), options_(std::move(options)),
      shelf_(std::make_unique<PageShelf>())
{
    setWindowTitle(texts_.qtext(1));
    setObjectName(texts_.qtext(3));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(scale_.px(MainScreen::kWidth), scale_.px(MainScreen::kHeight + kMenuBarHeight));

    CoreWorld& world = state_.world();
    Settings& settings = state_.settings();
    world.setSeparators(computeSeparators(settings, readSystemRegionalInfo()));

    buildMenuStrip();
    fillModeMenu(modeMenu_, state_.modeList(), toInt(settings.currentMode));
    fillPanelMenu(panelMenu_, texts_);

    assets_ = std::make_unique<ReadoutAssets>(scale_);
    poster_ = std::make_unique<EventMessagePoster>(this);
    hold_ = new TapAndHold(this);
    timers_ = new WindowTimers(this);
    connect(timers_, &WindowTimers::timeout, this, [this](int id) {
        if (id == kMarkerTimer && currentField_ >= 0)
            screen_->markerTick();
    });
    world.engines().setUndoIndicator(this);

    // The sound device is opened on the first click, not at start-up.
    std::function<void()> click;
    if (options_.sound)
        click = [this] {
            if (!click_)
                click_ = std::make_unique<SoundEffect>(res::assetid::kClickSound, this);
            click_->play();
        };
    ScreenSources sources;
    // The engine's parenthesis level is five per open parenthesis; the count is what is shown.
    sources.openParens = [this] { return int(state_.world().engineState().openParenCount); };
    sources.memoryInUse = [this] { return state_.world().memory().isInUse(); };
    sources.currentField = [this] { return currentField_ < 0 ? 0 : currentField_; };

    lists_ = std::make_unique<ModeListBoxes>(this, scale_, texts_);
    lists_->onChosen = [this](int id, int index) { listChosen(id, index); };

    state_.enterMode(settings.currentMode);
    screen_ = std::make_unique<MainScreen>(skin_, scale_, *assets_, settings, world.texts(), *poster_,
                                           std::move(sources), std::move(click));
    screen_->setScreen(this);
    enterModeScreen(true);
}

MainWindow::~MainWindow()
{
    shutdown();
    state_.world().engines().setUndoIndicator(nullptr);
}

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

void MainWindow::buildMenuStrip()
{
    menuStrip_ = new QWidget(this);
    menuStrip_->setObjectName(QStringLiteral("menuStrip"));
    menuStrip_->setGeometry(0, scale_.px(MainScreen::kHeight), scale_.px(MainScreen::kWidth), scale_.px(kMenuBarHeight));
    menuStrip_->setAutoFillBackground(true);
    auto relay = [this](QAction* a) {
        if (const int id = commandOf(a))
            QTimer::singleShot(0, this, [this, id] { runCommand(id); });
    };
    for (QMenu* menu : {&mainMenu_, &modeMenu_, &optionsMenu_, &panelMenu_})
        connect(menu, &QMenu::triggered, this, relay);
    fillMainMenu(mainMenu_, texts_);
}

void MainWindow::ensureMenuButtons()
{
    // Made after the first paint: their texts need the fonts, which take long to load.
    if (menuButton_)
        return;
    auto* row = new QHBoxLayout(menuStrip_);
    row->setContentsMargins(scale_.px(2), 0, scale_.px(2), 0);
    row->setSpacing(0);
    auto menuButton = [&](QMenu& menu, int textId, const char* name) {
        auto* b = new QToolButton(menuStrip_);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(texts_.qtext(textId).trimmed());
        b->setMenu(&menu);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    menuButton_ = menuButton(mainMenu_, 40024, "menuButton");
    modeButton_ = menuButton(modeMenu_, 40014, "modeButton");
    optionsButton_ = menuButton(optionsMenu_, 40030, "optionsButton");
    row->addStretch(1);

    auto toolButton = [&](int command, const QString& tip, const char* icon) {
        auto* b = new QToolButton(menuStrip_);
        b->setObjectName(QStringLiteral("tool%1").arg(command));
        b->setToolTip(tip);
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon));
        if (themed.isNull())
            b->setText(tip);
        else
            b->setIcon(themed);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, command] { runCommand(command); });
        return b;
    };
    copyButton_ = toolButton(command::ToolCopy, texts_.qtext(40051), "edit-copy");
    pasteButton_ = toolButton(command::ToolPaste, texts_.qtext(40052), "edit-paste");
    undoButton_ = toolButton(command::ToolUndo, QStringLiteral("取消"), "edit-undo");
    undoButton_->setEnabled(state_.world().engines().canUndo());
    for (QWidget* w : menuStrip_->findChildren<QWidget*>())
        w->show();
}

void MainWindow::rebuildOptionsMenu() { fillOptionsMenu(optionsMenu_, state_.settings(), texts_); }

void MainWindow::setUndoEnabled(bool enabled)
{
    if (undoButton_)
        undoButton_->setEnabled(enabled);
}

// ---------------------------------------------------------------------------
// Modes

void MainWindow::switchMode(int mode)
{
    if (mode < 0 || mode >= kModeCount || modeFromInt(mode) == state_.settings().currentMode)
        return;
    leaveMode();
    state_.enterMode(modeFromInt(mode));
    enterModeScreen();
    if (QAction* a = findCommand(modeMenu_, command::ModeFirst + mode))
        a->setChecked(true);
}

void MainWindow::leaveMode()
{
    timers_->stop(kMarkerTimer);
    hold_->end();
    lists_->clear();
    state_.leaveMode();
    heldPanel_ = nullptr;
    trackingKey_ = false;
    currentField_ = -1;
}

void MainWindow::enterModeScreen(bool screenIsNew)
{
    const int mode = toInt(state_.settings().currentMode);
    currentField_ = mode == 4 || mode == 5 ? state_.world().engines().currentIndex() : -1;
    screen_->keypad().clearChanges();
    // A new screen has its keys, panels and chrome for the mode already; only the
    // field marker of modes 4 and 5 is left to enterMode.
    if (!screenIsNew || mode == 4 || mode == 5)
        screen_->enterMode();
    lists_->build(mode, state_);
    rebuildOptionsMenu();
    if (mode == 4 || mode == 5)
        timers_->start(kMarkerTimer, 100);
    repaintScreen();
}

bool MainWindow::markerTimerRunning() const { return timers_->isActive(kMarkerTimer); }

// ---------------------------------------------------------------------------
// Drawing

void MainWindow::copyToScreen(const QRect& deviceRect) { update(deviceRect); }

void MainWindow::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect r = event->rect() & QRect(0, 0, scale_.px(MainScreen::kWidth), scale_.px(MainScreen::kHeight));
    p.drawImage(r.topLeft(), screen_->backBuffer(), r);
    if (firstPaint_) {
        firstPaint_ = false;
        QTimer::singleShot(0, this, [this] {
            if (onFirstPaint)
                onFirstPaint();
            QTimer::singleShot(0, this, [this] { ensureMenuButtons(); });
        });
    }
}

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
    if (!keyHandlingOn_)
        return;
    const int mode = toInt(state_.settings().currentMode);
    switch (code) {
    case WindowKey::Swap:
        state_.keypadKey(code);
        if (mode == 3 && state_.unitDatabase()) {
            const auto [from, to] = state_.unitDatabase()->fromAndTo();
            lists_->setSelected(listid::From, from);
            lists_->setSelected(listid::To, to);
        } else if (mode == 4 && state_.currencyTable()) {
            lists_->setSelected(listid::From, state_.currencyTable()->fromPosition());
            lists_->setSelected(listid::To, state_.currencyTable()->toPosition());
        }
        lists_->draw(listid::From, screen_->backBuffer());
        lists_->draw(listid::To, screen_->backBuffer());
        copyToScreen(lists_->boxRect(listid::From) | lists_->boxRect(listid::To));
        break;
    default:
        if (!runPageKey(*this, code))
            state_.keypadKey(code);
        break;
    }
    refreshDisplay();
}

bool MainWindow::tapKey(int code)
{
    Keypad& pad = screen_->keypad();
    auto centre = [](const KeyButton& k) {
        return QPoint((k.touchLeft + k.touchRight) / 2, (k.touchTop + k.touchBottom) / 2);
    };
    for (const auto& k : pad.keys()) {
        if (k->visible && k->code1 == code) {
            const QPoint p = centre(*k);
            penDown(p, Qt::LeftButton);
            penUp(p);
            return true;
        }
    }
    for (SelectorId id : {SelectorId::Radix, SelectorId::Angle, SelectorId::WordSize, SelectorId::Model}) {
        KeySelector* s = pad.selector(id);
        if (!s || !s->isVisible())
            continue;
        for (int i = 0; i < s->count(); ++i) {
            if (s->item(i).code1 == code) {
                const QPoint p = centre(s->item(i));
                penDown(p, Qt::LeftButton);
                penUp(p);
                return true;
            }
        }
    }
    return false;
}

int MainWindow::characterKey(char16_t c) const
{
    return charToKey(c, state_.settings().currentMode, state_.settings().logic);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C: runCommand(command::ToolCopy); return;
        case Qt::Key_V: runCommand(command::ToolPaste); return;
        case Qt::Key_Z: runCommand(command::ToolUndo); return;
        default: break;
        }
    }
    if (mods == Qt::AltModifier) {
        if (key >= Qt::Key_1 && key <= Qt::Key_7) {
            // The n-th entry of the Mode menu.
            const auto actions = modeMenu_.actions();
            const int n = key - Qt::Key_1;
            if (n < actions.size())
                switchMode(commandOf(actions[n]) - command::ModeFirst);
            return;
        }
        if (key == Qt::Key_M || key == Qt::Key_D || key == Qt::Key_O) {
            ensureMenuButtons();
            QToolButton* button = key == Qt::Key_M ? menuButton_ : key == Qt::Key_D ? modeButton_ : optionsButton_;
            button->showMenu();
            return;
        }
    }
    if (key == Qt::Key_F10 && mods == Qt::NoModifier) {
        ensureMenuButtons();
        menuButton_->showMenu();
        return;
    }
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    EngineSet& engines = state_.world().engines();
    const int mode = toInt(state_.settings().currentMode);
    switch (key) {
    case Qt::Key_Escape: engines.routeKey(Key::Clear); refreshDisplay(); return;
    case Qt::Key_Delete: engines.routeKey(Key::ClearEntry); refreshDisplay(); return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (mode == 4 || mode == 5) {
            const int n = fieldCount();
            const int step = key == Qt::Key_Down ? 1 : n - 1;
            selectField((std::max(currentField_, 0) + step) % n);
        }
        return;
    default: break;
    }
    QString text = event->text();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Backspace)
        text = QStringLiteral("\b");
    if (text.size() != 1) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (const int code = characterKey(text[0].unicode())) {
        engines.routeKey(code);
        refreshDisplay();
    }
}

int MainWindow::fieldCount() const { return state_.world().engines().fieldCount(); }

void MainWindow::selectField(int index)
{
    const int mode = toInt(state_.settings().currentMode);
    if ((mode != 4 && mode != 5) || index < 0 || index >= fieldCount())
        return;
    const int old = currentField_;
    state_.world().engines().selectField(index);
    currentField_ = index;
    screen_->selectField(old, index);
}

// ---------------------------------------------------------------------------
// Pen

QRect MainWindow::fieldTapRect(int index) const
{
    const int mode = toInt(state_.settings().currentMode);
    if (mode == 4 && index >= 0 && index < 2)
        return scale_.rect(51, 109 + 24 * index, 236, 129 + 24 * index);
    if (mode == 5 && index >= 0 && index < 5)
        return scale_.rect(109, 42 + 23 * index, 236, 62 + 23 * index);
    return {};
}

DisplayPanel* MainWindow::panelAt(const QPoint& p) const
{
    const int mode = toInt(state_.settings().currentMode);
    if ((mode == 4 || mode == 5) && !screen_->stackShown()) {
        if (DisplayPanel* main = screen_->mainPanel(); main && main->contains(p))
            return main;
        for (int i = 0; i < fieldCount(); ++i)
            if (fieldTapRect(i).contains(p))
                return screen_->fieldPanel(i);
        return nullptr;
    }
    for (DisplayPanel* panel : screen_->hitPanels())
        if (panel->contains(p))
            return panel;
    return nullptr;
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    penDown(event->position().toPoint(), event->button());
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) { penMove(event->position().toPoint()); }

void MainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        penUp(event->position().toPoint());
}

void MainWindow::penDown(const QPoint& p, Qt::MouseButton button)
{
    if (penIgnored_)
        return;
    finishKeyDraw();
    if (memoryPanelOpen_) {
        closeMemoryPanel();
        return;
    }
    if (const int id = lists_->closeOpen()) {
        lists_->draw(id, screen_->backBuffer());
        copyToScreen(lists_->boxRect(id) | lists_->listWidget(id)->geometry());
        return;
    }
    const int mode = toInt(state_.settings().currentMode);
    if (mode == 4 || mode == 5)
        for (int i = 0; i < fieldCount(); ++i)
            if (i != currentField_ && fieldTapRect(i).contains(p))
                selectField(i);

    if (const DisplayPanel* panel = panelAt(p)) {
        heldPanel_ = panel;
        hold_->begin(p, button, [this](QPoint at) {
            if (!heldPanel_)
                return;
            heldPanel_->prepareContextMenu(panelMenu_);
            panelMenu_.popup(mapToGlobal(at));
        });
        return;
    }
    if (button == Qt::LeftButton && lists_->openAt(p))
        return;

    Keypad& pad = screen_->keypad();
    if (!pad.keypadArea().contains(p))
        return;
    if (button == Qt::RightButton) {
        // The right button is the hold: only the memory keys answer it.
        for (const auto& k : pad.keys())
            if (k->visible && k->contains(p) && isMemoryKey(k->currentCode)) {
                openMemoryPanel(k->currentCode);
                playPop();
            }
        return;
    }
    const bool hit = pad.press(p);
    applyKeypadChanges();
    if (!hit)
        return;
    pressTime_.start();
    pad.drawCurrentAndCopy(screen_->backBuffer(), *this);
    if (!pad.selectorHit())
        trackingKey_ = true;
    const int code = pad.currentCode();
    if (trackingKey_ && isMemoryKey(code)) {
        hold_->begin(p, Qt::LeftButton, [this, code](QPoint at) {
            if (!trackingKey_)
                return;
            playPop();
            openMemoryPanel(code);
            // The release posts the key's code while key handling is off: it is dropped.
            Keypad& keypad = screen_->keypad();
            keypad.release(at);
            keypad.drawCurrentAndCopy(screen_->backBuffer(), *this);
            trackingKey_ = false;
        });
    }
}

void MainWindow::penMove(const QPoint& p)
{
    if (penIgnored_)
        return;
    hold_->move(p);
    if (trackingKey_ && screen_->keypad().move(p))
        screen_->keypad().drawCurrentAndCopy(screen_->backBuffer(), *this);
}

void MainWindow::penUp(const QPoint& p)
{
    hold_->end();
    if (penIgnored_) {
        penIgnored_ = false;
        return;
    }
    if (!trackingKey_)
        return;
    trackingKey_ = false;
    Keypad& pad = screen_->keypad();
    const bool clicked = pad.release(p);
    const qint64 shown = pressTime_.isValid() ? pressTime_.elapsed() : kMinPressMs;
    if (clicked && shown < kMinPressMs) {
        // Every tap shows the pressed key for a moment.
        keyDrawPending_ = true;
        QTimer::singleShot(int(kMinPressMs - shown), this, [this] { finishKeyDraw(); });
    } else {
        pad.drawCurrentAndCopy(screen_->backBuffer(), *this);
    }
}

void MainWindow::finishKeyDraw()
{
    if (!keyDrawPending_)
        return;
    keyDrawPending_ = false;
    screen_->keypad().drawCurrentAndCopy(screen_->backBuffer(), *this);
}

void MainWindow::applyKeypadChanges()
{
    Keypad& pad = screen_->keypad();
    KeypadChanges c = pad.changes();
    pad.clearChanges();
    if (!c.radixChanged && !c.wordSizeChanged && !c.angleChanged)
        return;
    CoreWorld& world = state_.world();
    Settings& s = state_.settings();
    if (c.radixChanged) {
        world.setEngineeringRadix(s.engineeringRadix);
        screen_->numberBaseChanged();
    }
    if (c.wordSizeChanged) {
        world.setWordSize(s.wordSize);
        screen_->numberBaseChanged();
    }
    if (c.angleChanged) {
        if (c.convertAngle) {
            world.engineState().targetAngleUnit = c.conversionTarget;
            world.engines().convertAngle();
            world.setAngleUnit(c.conversionTarget);
        } else {
            world.setAngleUnit(s.angleUnit);
        }
    }
    refreshDisplay();
}

void MainWindow::playPop()
{
    if (!options_.sound)
        return;
    if (!pop_)
        pop_ = std::make_unique<SoundEffect>(res::assetid::kMenuPopSound, this);
    pop_->play();
}

// ---------------------------------------------------------------------------
// Lists

void MainWindow::listChosen(int id, int index)
{
    const int mode = toInt(state_.settings().currentMode);
    bool changed = false;
    if (mode == 3) {
        if (id == listid::Category && state_.chooseCategory(index)) {
            lists_->refill(listid::From, state_);
            lists_->refill(listid::To, state_);
            lists_->draw(listid::From, screen_->backBuffer());
            lists_->draw(listid::To, screen_->backBuffer());
            copyToScreen(lists_->boxRect(listid::From) | lists_->boxRect(listid::To));
            changed = true;
        } else if (id == listid::From) {
            changed = state_.chooseUnitFrom(index);
        } else if (id == listid::To) {
            changed = state_.chooseUnitTo(index);
        }
        if (changed)
            state_.placeConversion();
    } else if (mode == 4) {
        changed = id == listid::From ? state_.chooseCurrencyFrom(index) : state_.chooseCurrencyTo(index);
    } else if (mode == 6) {
        TipLists& tip = state_.tipLists();
        switch (id) {
        case listid::Persons: changed = tip.choose(TipLists::Persons, index, state_.tipMode()); break;
        case listid::Tax: changed = tip.choose(TipLists::Tax, index, state_.tipMode()); break;
        case listid::Tip: changed = tip.choose(TipLists::Tip, index, state_.tipMode()); break;
        case listid::Basis: changed = tip.chooseBasis(index, state_.tipMode()); break;
        default: break;
        }
    }
    lists_->draw(id, screen_->backBuffer());
    if (QListWidget* w = lists_->listWidget(id))
        copyToScreen(lists_->boxRect(id) | w->geometry());
    if (changed)
        refreshDisplay();
}

// ---------------------------------------------------------------------------
// Program messages

void MainWindow::customEvent(QEvent* event)
{
    if (event->type() != ProgramMessageEvent::eventType()) {
        QWidget::customEvent(event);
        return;
    }
    const auto* m = static_cast<ProgramMessageEvent*>(event);
    handleProgramMessage(m->message(), m->wParam(), m->lParam());
}

void MainWindow::handleProgramMessage(int message, std::intptr_t wParam, std::intptr_t lParam)
{
    CoreWorld& world = state_.world();
    switch (message) {
    case KeypadKeyMessage: keypadKey(int(wParam)); break;
    case MemoryRegisterChosenMessage:
        // The panel has hidden itself and made the chosen row the current register.
        memoryPanelOpen_ = false;
        closeMemoryPanelWindow();
        if (lParam >= 0 && lParam < MemoryBank::kRegisterCount)
            world.memory().setCurrent(int(lParam));
        memoryAction(isMemoryKey(int(wParam)) ? int(wParam) : memoryPanelKey_);
        refreshDisplay();
        keyHandlingOn_ = true;
        break;
    case MemoriesChangedMessage:
        if (state_.settings().currentMode != Mode::Tip)
            refreshDisplay();
        break;
    case MemoryPanelClosedMessage:
        if (memoryPanelOpen_)
            closeMemoryPanel();
        break;
    case WarningTextMessage: {
        const std::u16string text = WindowWarningSink::take(lParam);
        showMessage(toQString(text), MessageKind(wParam));
        break;
    }
    case ClearTapesMessage: world.engines().clearTapes(); break;
    default: break;
    }
}

void MainWindow::showMessage(const QString& text, MessageKind kind)
{
    if (messageHandler_) {
        messageHandler_(text, kind);
        return;
    }
    QMessageBox::Icon icon = QMessageBox::Warning;
    switch (kind) {
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Question: icon = QMessageBox::Question; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    }
    auto* box = new QMessageBox(icon, texts_.qtext(40041), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// ---------------------------------------------------------------------------
// Commands

void MainWindow::runCommand(int id)
{
    using namespace command;
    CoreWorld& world = state_.world();
    Settings& s = state_.settings();
    const int mode = toInt(s.currentMode);
    if (id >= ModeFirst && id <= ModeFirst + 6) {
        switchMode(id - ModeFirst);
        if (QAction* a = findCommand(modeMenu_, ModeFirst + toInt(s.currentMode)))
            a->setChecked(true);
        return;
    }
    if (id >= FormatFloat && id <= FormatFloat + 3) {
        world.setDisplayFormat(id - FormatFloat);
        updateOptionMarks(optionsMenu_, s);
        refreshDisplay();
        return;
    }
    if (id >= LogicSimple && id <= LogicSimple + 2) {
        setLogic(id - LogicSimple);
        return;
    }
    switch (id) {
    case CopyTotalCheck: copyPanel(screen_->mainPanel()); break;
    case PanelCopy: copyPanel(heldPanel_); break;
    case Paste: paste(); break;
    case Grouping:
        world.setGrouping(!s.grouping);
        updateOptionMarks(optionsMenu_, s);
        refreshDisplay();
        break;
    case MemoryStore: openMemoryPanel(Key::MemoryStore); break;
    case MemoryAdd: openMemoryPanel(Key::MemoryAdd); break;
    case MemoryRecall: openMemoryPanel(Key::MemoryRecall); break;
    case MemoryClear: openMemoryPanel(Key::MemoryClear); break;
    case CopyResult: copyPanel(mode == 3 ? screen_->hitPanels().size() > 1 ? screen_->hitPanels()[1] : nullptr
                                         : screen_->mainPanel());
        break;
    case CopyValue: copyPanel(screen_->mainPanel()); break;
    case CopyLoanAmount: copyPanel(screen_->fieldPanel(0)); break;
    case PasteLoanAmount: pasteLoanAmount(); break;
    case CopyToPay:
    case CopyTip:
    case CopyShare: {
        const auto panels = screen_->hitPanels(); // main (check), to pay, tip, share
        const std::size_t i = std::size_t(id - CopyToPay + 1);
        copyPanel(i < panels.size() ? panels[i] : nullptr);
        break;
    }
    case ShowStack: toggleShowStack(); break;
    case ToolCopy:
        copyPanel(mode == 4 || mode == 5 ? screen_->fieldPanel(currentField_) : screen_->mainPanel());
        break;
    case ToolPaste:
        paste();
        repaintScreen();
        break;
    case ToolUndo:
        world.engines().undo();
        repaintScreen();
        break;
    case Exit: close(); break;
    default: runPageCommand(*this, id); break;
    }
}

void MainWindow::copyPanel(const DisplayPanel* panel)
{
    if (!panel || !panel->text())
        return;
    QApplication::clipboard()->setText(toQString(*panel->text()));
}

void MainWindow::paste()
{
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty() && state_.world().paste(toU16(text)))
        refreshDisplay();
}

void MainWindow::pasteLoanAmount()
{
    const QString text = QApplication::clipboard()->text();
    CoreWorld& world = state_.world();
    if (!text.isEmpty() && pasteIntoField(world.engines(), world.numbers(), 0, toU16(text)))
        refreshDisplay();
}

void MainWindow::setLogic(int logic)
{
    Settings& s = state_.settings();
    if (logic < 0 || logic >= kLogicCount || logicFromInt(logic) == s.logic)
        return;
    const bool rpnInvolved = logicFromInt(logic) == Logic::Rpn || s.logic == Logic::Rpn;
    state_.world().setLogic(logicFromInt(logic));
    if (rpnInvolved && isCalculatorMode(s.currentMode)) {
        heldPanel_ = nullptr;
        screen_->logicChanged();
        repaintScreen();
    }
    updateOptionMarks(optionsMenu_, s);
}

void MainWindow::toggleShowStack()
{
    Settings& s = state_.settings();
    state_.world().setShowStack(!s.showStack);
    heldPanel_ = nullptr;
    screen_->stackChanged();
    updateOptionMarks(optionsMenu_, s);
    repaintScreen();
}

void MainWindow::memoryAction(int keyCode)
{
    EngineSet& engines = state_.world().engines();
    switch (keyCode) {
    case Key::MemoryRecall: engines.memoryRecall(); break;
    case Key::MemoryClear: engines.memoryClear(); break;
    case Key::MemoryAdd: engines.memoryAdd(); break;
    case Key::MemoryStore: engines.memoryStore(); break;
    default: break;
    }
}

void MainWindow::openMemoryPanel(int keyCode)
{
    memoryPanelKey_ = keyCode;
    memoryPanelOpen_ = true;
    keyHandlingOn_ = false;
    openMemoryPanelWindow(keyCode);
}

void MainWindow::closeMemoryPanel()
{
    closeMemoryPanelWindow();
    memoryPanelOpen_ = false;
    keyHandlingOn_ = true;
}

void MainWindow::openMemoryPanelWindow(int keyCode)
{
    if (!memoryPanel_)
        memoryPanel_ = new MemoryPanel(this, state_.world().memory(), *poster_, scale_);
    memoryPanel_->open(keyCode);
}

void MainWindow::closeMemoryPanelWindow()
{
    if (memoryPanel_)
        memoryPanel_->close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (ignoreNextClose_) {
        // A skin removal asks the program to close; that one request is not for us.
        ignoreNextClose_ = false;
        event->ignore();
        return;
    }
    shutdown();
    event->accept();
}

} // namespace tb
