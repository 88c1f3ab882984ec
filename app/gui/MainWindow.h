#pragma once
// The main window: the screen of the current mode (the back buffer of MainScreen)
// at (0, 0) with the menu strip below it, the mode switch, every menu and tool
// command, the pen, the hardware keys, the field-marker timer and the program's
// own messages.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "engine/EngineSet.h"
#include "engine/WarningSink.h"
#include "gui/pages/PageContext.h"
#include "platform/DisplayScale.h"
#include "platform/Drawing.h"
#include "platform/ProgramMessages.h"

class QMessageBox;
class QToolButton;

namespace tb {

class DisplayPanel;
class MemoryPanel;
class ModeListBoxes;
class AppState;
class SkinFile;
class SoundEffect;
class TapAndHold;
class UiTexts;
class WindowTimers;
class MainScreen;
struct ReadoutAssets;

struct MainWindowOptions {
    bool sound = true;
    QString dataFolder; // shown in the About box
};

class MainWindow : public QWidget, public ScreenSink, public UndoIndicator, public PageContext {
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
    void selectField(int index);
    // A key code as the keypad's message brings it (the keypad's own keys, the driver).
    void keypadKey(int code);
    // Presses and releases the visible key with this plain code at its centre;
    // false when no such key is on the keypad.
    bool tapKey(int code);
    // A hardware character's key code in the current mode and logic (0: none).
    int characterKey(char16_t character) const;
    // Brings the window forward (a second start asked for it).
    void activate();

    MainScreen& screen() { return *screen_; }
    // The visible 240 x 268 screen as the user sees it, lists included.
    QImage screenImage() const;
    QMenu& mainMenu() { return mainMenu_; }
    QMenu& modeMenu() { return modeMenu_; }
    QMenu& optionsMenu() { return optionsMenu_; }
    QMenu& panelMenu() { return panelMenu_; }
    // The strip's buttons are made after the first paint.
    QToolButton* undoButton() { ensureMenuButtons(); return undoButton_; }
    ModeListBoxes& lists() { return *lists_; }
    int currentField() const { return currentField_; }
    bool keyHandlingOn() const { return keyHandlingOn_; }
    bool memoryPanelOpen() const { return memoryPanelOpen_; }
    MemoryPanel* memoryPanel() const { return memoryPanel_; }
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
    void repaintScreen() override;

    // Runs once, after the first paint of the screen (start-up measurements).
    std::function<void()> onFirstPaint;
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
    void buildMenuStrip();
    void ensureMenuButtons();
    void rebuildOptionsMenu();
    // `screenIsNew`: the screen was just made for the current mode.
    void enterModeScreen(bool screenIsNew = false);
    void leaveMode();
    void listChosen(int id, int index);
    void playPop();
    void openMemoryPanelWindow(int keyCode);
    void closeMemoryPanelWindow();
    void applyKeypadChanges();
    void handleProgramMessage(int message, std::intptr_t wParam, std::intptr_t lParam);

    void penDown(const QPoint& point, Qt::MouseButton button);
    void penMove(const QPoint& point);
    void penUp(const QPoint& point);
    void finishKeyDraw();
    DisplayPanel* panelAt(const QPoint& point) const;
    QRect fieldTapRect(int index) const;
    int fieldCount() const;

    void copyPanel(const DisplayPanel* panel);
    void paste();
    void pasteLoanAmount();
    void setDisplayFormat(int format);
    void setLogic(int logic);
    void toggleShowStack();
    void openMemoryPanel(int keyCode);
    void closeMemoryPanel();
    void memoryAction(int keyCode);

    AppState& state_;
    const SkinFile& skin_;
    DisplayScale scale_;
    const UiTexts& texts_;
    MainWindowOptions options_;
    std::unique_ptr<ReadoutAssets> assets_;
    std::unique_ptr<EventMessagePoster> poster_;
    std::unique_ptr<SoundEffect> click_, pop_;
    std::unique_ptr<MainScreen> screen_;
    std::unique_ptr<ModeListBoxes> lists_;
    TapAndHold* hold_ = nullptr;
    MemoryPanel* memoryPanel_ = nullptr;
    WindowTimers* timers_ = nullptr;

    QWidget* menuStrip_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QToolButton* modeButton_ = nullptr;
    QToolButton* optionsButton_ = nullptr;
    QToolButton* copyButton_ = nullptr;
    QToolButton* pasteButton_ = nullptr;
    QToolButton* undoButton_ = nullptr;
    QMenu mainMenu_, modeMenu_, optionsMenu_, panelMenu_;

    bool keyHandlingOn_ = true;
    bool penIgnored_ = false;
    bool memoryPanelOpen_ = false;
    int memoryPanelKey_ = 0;
    bool trackingKey_ = false;
    bool keyDrawPending_ = false;
    QElapsedTimer pressTime_;
    const DisplayPanel* heldPanel_ = nullptr;
    int currentField_ = -1;
    bool shutDown_ = false;
    bool firstPaint_ = true;
    bool ignoreNextClose_ = false;
    MessageHandler messageHandler_;
    // Last of the members: the pages' windows go before the rest of the window.
    std::unique_ptr<PageShelf> shelf_;
};

} // namespace tb
