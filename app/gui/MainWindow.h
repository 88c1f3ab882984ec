#pragma once
// The main window: the screen of the current mode (the back buffer of MainScreen)
// at (0, 0) with the menu strip below it. It dispatches: the pen to the pen
// tracker, keyboard keys through the hardware-key map, commands to itself, the
// clipboard or the page table, and the program's own messages; and it draws.
#include <functional>
#include <memory>

#include <QImage>
#include <QMenu>
#include <QWidget>

#include "app/gui/MenuStrip.h"
#include "app/gui/PenTracker.h"
#include "engine/EngineSet.h"
#include "engine/Mode.h"
#include "engine/WarningSink.h"
#include "gui/pages/PageContext.h"
#include "platform/DisplayScale.h"
#include "platform/Drawing.h"
#include "platform/ProgramMessages.h"

class QToolButton;

namespace tb {

class DisplayPanel;
class MainScreen;
class MemoryPanel;
class MemoryWindow;
class ModeListBoxes;
class PageShelf;
class Preferences;
class ReadoutClipboard;
class ScreenAccessibility;
class SkinLibrary;
class SkinFile;
class SoundEffect;
class WindowTimers;
struct ReadoutAssets;

struct MainWindowOptions {
    bool sound = true;
    QString dataFolder; // shown in the About box
    // The skins to choose from (its current skin is the window's); null: none.
    SkinLibrary* skins = nullptr;
    const Preferences* preferences = nullptr;
    // The view size checked in the main menu (0: none), and who takes the language and
    // view-size commands (app/gui/WindowHost); without one they do nothing.
    int viewSize = 0;
    std::function<void(int command)> onViewCommand;
};

class MainWindow : public QWidget, public ScreenSink, public UndoIndicator, public PageContext, private PenHost {
    Q_OBJECT
public:
    static constexpr int kMenuBarHeight = 26;
    static constexpr int kMarkerTimer = 10001;

    // The state, skin and texts stay owned by the caller and must outlive the window.
    MainWindow(AppState& state, const SkinFile& skin, const DisplayScale& scale, const UiTexts& texts,
               MainWindowOptions options = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Saves "set.dat" and leaves the current mode; runs once (the close does it,
    // the destructor otherwise).
    void shutdown();

    void runCommand(int command);
    void switchMode(int mode);
    void selectField(int index) override;
    // A key code as the keypad's message brings it (the keypad's own keys, the driver).
    void keypadKey(int code);
    // Presses and releases the visible key with this plain code at its centre;
    // false when no such key is on the keypad.
    bool tapKey(int code) { return pen_->tapKey(code); }
    // The tap, or the code as the keypad posts it when no visible key has it.
    void tapOrPostKey(int code)
    {
        if (!tapKey(code))
            keypadKey(code);
    }
    // A hardware character's key code in the current mode and logic (0: none).
    int characterKey(char16_t character) const;
    // Brings the window forward (a second start asked for it).
    void activate();

    MainScreen& screen() { return *screen_; }
    // The visible 240 x 268 screen as the user sees it, lists included.
    QImage screenImage() const;
    QMenu& mainMenu() { return strip_->mainMenu(); }
    QMenu& modeMenu() { return strip_->modeMenu(); }
    QMenu& optionsMenu() { return strip_->optionsMenu(); }
    QMenu& panelMenu() { return strip_->panelMenu(); }
    // The strip's buttons are made after the first paint.
    QToolButton* undoButton();
    ModeListBoxes& lists() { return *lists_; }
    int currentField() const override { return currentField_; }
    // Off while the memory window is open.
    bool keyHandlingOn() const { return !memoryPanelOpen(); }
    bool memoryPanelOpen() const override;
    MemoryPanel* memoryPanel() const;
    bool markerTimerRunning() const;
    // Device point of a base-pixel point.
    QPoint devicePoint(int x, int y) const { return {scale_.px(x), scale_.px(y)}; }

    // Where message boxes go; tests replace it. Default: a window-modal box.
    using MessageHandler = std::function<void(const QString& text, MessageKind kind)>;
    void setMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }

    // What pages get from the window (gui/pages/PageContext.h).
    AppState& state() override { return state_; }
    const DisplayScale& scale() const override { return scale_; }
    const UiTexts& texts() const override { return texts_; }
    QWidget* pageParent() override { return this; }
    QString dataFolder() const override { return options_.dataFolder; }
    PageShelf& pageShelf() override { return *shelf_; }
    void showMessage(const QString& text, MessageKind kind) override;
    void refreshDisplay() override;
    void refillList(int listId) override;
    // The whole screen again into the back buffer and onto the window.
    void repaintScreen() override;
    SkinLibrary* skinLibrary() override { return options_.skins; }
    const Preferences* preferences() const override { return options_.preferences; }
    // The Settings dialog's values (app/gui/SettingsApply).
    void applySettings(const SettingsValues& values) override;

    // Set while a skin removal runs: its uninstaller's close request is swallowed.
    void setIgnoreNextClose(bool on) { ignoreNextClose_ = on; }

    void copyToScreen(const QRect& deviceRect) override;
    void setUndoEnabled(bool enabled) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void customEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Mode mode() const;
    void makeScreen();
    void ensureMenuButtons();
    // What the first screen does not need, after its first paint.
    void finishStart();
    // `screenIsNew`: the screen was just made for the current mode.
    void enterModeScreen(bool screenIsNew = false);
    void leaveMode();
    void listChosen(int id, int index);
    void swapKey(int code);
    void playPop();
    void handleProgramMessage(const ProgramMessageEvent& message);
    void runWindowCommand(int command);

    // PenHost
    void memoryKeyHeld(int keyCode) override;
    void closeMemoryPanel() override;
    void showPanelMenu(const DisplayPanel& panel, QPoint at) override;

    void setLogic(Logic logic);
    void toggleShowStack();

    AppState& state_;
    const SkinFile& skin_;
    DisplayScale scale_;
    const UiTexts& texts_;
    MainWindowOptions options_;
    std::unique_ptr<ReadoutAssets> assets_;
    std::unique_ptr<EventMessagePoster> poster_;
    std::unique_ptr<SoundEffect> click_, pop_;
    std::unique_ptr<MenuStrip> strip_;
    std::unique_ptr<MainScreen> screen_;
    std::unique_ptr<ModeListBoxes> lists_;
    std::unique_ptr<PenTracker> pen_;
    std::unique_ptr<ReadoutClipboard> clipboard_;
    std::unique_ptr<MemoryWindow> memory_;
    WindowTimers* timers_ = nullptr;

    int currentField_ = -1;
    bool shutDown_ = false;
    bool firstPaint_ = true;
    bool ignoreNextClose_ = false;
    MessageHandler messageHandler_;
    // Goes before the screen it describes.
    std::unique_ptr<ScreenAccessibility> accessibility_;
    // Last of the members: the pages' windows go before the rest of the window.
    std::unique_ptr<PageShelf> shelf_;
};

} // namespace tb
