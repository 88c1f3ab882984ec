#pragma once
// The composed screen of the current mode: the skin chrome, the read-out panels and
// the keypad, drawn into the back buffer (240 x 296 base pixels) that the window
// copies to the screen. Also used without a window to render screenshots.
#include <array>
#include <functional>
#include <memory>
#include <vector>
#include <QImage>
#include <QPoint>

#include "platform/DisplayScale.h"
#include "platform/Drawing.h"
#include "skin/DisplayPanel.h"
#include "skin/IndicatorPanel.h"
#include "skin/Keypad.h"
#include "skin/ScreenSettings.h"
#include "skin/SkinPainter.h"
#include "statistics/gui/StatisticsCounts.h"

namespace tb {

class MessagePoster;
class SkinFile;
struct ReadoutAssets;
struct SharedTexts;

// What a read-out stands for, for the accessibility layer to name it.
enum class ReadoutRole { Display, TaxRate, Stack, Count, Result, Field, TipResult };
struct ScreenReadout {
    const DisplayPanel* panel;
    ReadoutRole role;
    int index; // stack X Y Z T, count x y, field, tip result (to pay, tip, share)
};

// What the screen shows that the core owns.
struct ScreenSources {
    std::function<int()> openParens;  // open parentheses of the current engine
    std::function<bool()> memoryInUse;
    std::function<int()> currentField; // selected input field of modes 4 and 5
};

class MainScreen {
public:
    static constexpr int kWidth = 240, kHeight = 268, kBackBufferHeight = 296;

    MainScreen(const SkinFile& skin, const DisplayScale& scale, const ReadoutAssets& assets, const ScreenSettings& settings,
               const SharedTexts& texts, MessagePoster& poster, ScreenSources sources,
               std::function<void()> click = {});
    ~MainScreen();

    void setScreen(ScreenSink* screen) { screen_ = screen ? screen : &nullScreen_; }

    // Builds the keypad and panels of settings.currentMode and draws its chrome.
    void enterMode();
    // Background, frames, separators, captions and field boxes of the mode.
    void drawChrome();
    // Everything but the chrome: keypad, panels, captions that go with the counts.
    void paint();
    // After a key or a value change: the panels that may have changed, copied to the screen.
    void refreshDisplay();
    // The whole screen: chrome, then paint.
    void paintAll();

    // Settings changes that touch the screen.
    void logicChanged();       // RPN substitutions and the stack panels
    void stackChanged();       // showStack toggled
    void numberBaseChanged();  // radix or word size: the Engineering font
    void schemeChanged();      // the skin's scheme colour was refreshed
    void skinChanged();

    // Modes 4 and 5: moves the marker from one field to another.
    void selectField(int oldIndex, int newIndex);
    void markerTick();

    // A tap at a device point on the keypad: press, release and their drawing.
    bool tap(const QPoint& point);

    QImage& backBuffer() { return back_; }
    // The visible 240 x 268 screen.
    QImage screenImage() const;

    Keypad& keypad() { return *keypad_; }
    const SkinPainter& painter() const { return painter_; }
    DisplayPanel* mainPanel() const { return main_; }
    // Panels the window hit-tests for the copy / paste menu, in its order.
    std::vector<DisplayPanel*> hitPanels() const;
    DisplayPanel* fieldPanel(int index) const;
    // Every read-out of the mode, top to bottom.
    std::vector<ScreenReadout> readouts() const;
    bool stackShown() const;
    Mode mode() const { return mode_; }

private:
    DisplayPanel* addPanel(int x, int y, int w, int h, const DigitFont& font, const std::u16string* text,
                           bool white, int flags);
    void buildPanels();
    void paintPanels(bool afterKey);
    void drawStackCaptions();
    void redrawMarker();
    const DigitFont& engineeringFont() const;
    QColor schemeFill() const;

    const SkinFile& skin_;
    DisplayScale scale_;
    const ReadoutAssets& assets_;
    ScreenSettings settings_;
    const SharedTexts& texts_;
    ScreenSources sources_;
    SkinPainter painter_;
    std::unique_ptr<Keypad> keypad_;
    NullScreenSink nullScreen_;
    ScreenSink* screen_ = &nullScreen_;
    QImage back_;
    Mode mode_ = Mode::Simple;

    std::vector<std::unique_ptr<DisplayPanel>> panels_;
    DisplayPanel* main_ = nullptr;
    DisplayPanel* rate_ = nullptr;
    std::array<DisplayPanel*, 3> stack_{};   // Y, Z, T
    StatisticsCounts counts_;
    DisplayPanel* result_ = nullptr;
    std::array<DisplayPanel*, 5> fields_{};
    std::array<DisplayPanel*, 3> tipResults_{}; // to pay, tip, share
    std::unique_ptr<IndicatorPanel> indicator_;
    std::unique_ptr<MemoryCaption> memory_;
};

} // namespace tb
