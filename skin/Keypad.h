#pragma once
// The keypad of the current mode: keys drawn from the skin, modifiers (SHIFT, HYP),
// pages, selectors and the RPN substitutions. A click posts KeypadKeyMessage with
// the key's code to the window.
#include <functional>
#include <memory>
#include <vector>
#include <QImage>
#include <QPoint>
#include <QRect>

#include "platform/DisplayScale.h"
#include "skin/KeyButton.h"
#include "skin/KeyLabelTable.h"
#include "skin/KeyLayouts.h"
#include "skin/KeySelector.h"
#include "skin/KeySpriteSheet.h"
#include "skin/ScreenSettings.h"

namespace tb {

class MessagePoster;
class ScreenSink;
class SkinFile;
class SkinPainter;

// What a selector tap changed, for the window to act on.
struct KeypadChanges {
    bool radixChanged = false;
    int previousRadix = 0;
    bool angleChanged = false;
    bool convertAngle = false; // SHIFT was on: convert the shown value to the target
    int conversionTarget = 0;
    bool wordSizeChanged = false;
};

class Keypad {
public:
    // `settings` supplies and receives the mode, logic, radix, angle unit, word size,
    // model, pages and the key-click flag. `click` plays the key click.
    Keypad(const SkinPainter& painter, const ScreenSettings& settings, MessagePoster& poster,
           std::function<void()> click = {});
    ~Keypad();

    // After a mode change: modifiers off, every key made again for the current mode.
    void rebuild();
    // New pictures and label positions from a new skin; key positions stay.
    void skinChanged();
    // The RPN substitutions for the current logic.
    void logicChanged();
    void applyRadixVisibility();

    bool press(const QPoint& point);
    bool move(const QPoint& point);
    bool release(const QPoint& point);
    int currentCode() const;

    void drawAll(QImage& dc);
    void drawCurrent(QImage& dc);
    void drawCurrentAndCopy(QImage& backBuffer, ScreenSink& screen);

    // The key with this plain code takes the keyboard focus (0: none) and shows
    // its mark; answers the device rectangles to redraw (the old key's and the new).
    QRect setFocusedKey(int code, QImage& dc);
    int focusedKey() const;

    // The area where taps reach the keypad, and the band below its top that the
    // window copies after a tap (device pixels).
    QRect keypadArea() const;
    QRect keypadBand() const;

    KeypadChanges& changes() { return changes_; }
    void clearChanges() { changes_ = {}; }

    bool shiftOn() const { return shiftOn_; }
    bool hypOn() const { return hypOn_; }
    bool fullRedraw() const { return fullRedraw_; }
    bool selectorHit() const { return selectorHit_; }
    Mode mode() const { return mode_; }

    // The key list in list order, for the window and for tests.
    const std::vector<std::unique_ptr<KeyButton>>& keys() const { return keys_; }
    KeyButton* currentKey() const { return current_; }
    KeyButton* keyWithCode(int code) const; // first key whose plain code is `code`
    KeySelector* selector(SelectorId id) const;
    const KeySpriteSheet& sprites() const { return sprites_; }
    const KeyLabelTable& labels() const { return labels_; }

private:
    struct Range {
        int first = -1, last = -1;
    };

    void build();
    void loadPictures();
    void showRange(const Range& r, bool on);
    void showPage(bool pageA);
    void setShiftState(bool on);
    void setHypState(bool on);
    void playClick();
    std::unique_ptr<KeyButton> makeKey(const KeyDef& def) const;
    void drawKey(KeyButton& key, QImage& dc);

    const SkinPainter& painter_;
    ScreenSettings settings_;
    MessagePoster& poster_;
    std::function<void()> click_;
    DisplayScale scale_;
    Mode mode_ = Mode::Simple;

    KeySpriteSheet sprites_;
    KeyLabelTable labels_;
    std::vector<std::unique_ptr<KeyButton>> keys_;
    KeyButton* current_ = nullptr;
    KeyButton* shiftKey_ = nullptr;
    KeyButton* hypKey_ = nullptr;
    KeyButton* equalsKey_ = nullptr;
    KeyButton* clearEntryKey_ = nullptr;
    KeyButton* openParenKey_ = nullptr;
    KeyButton* closeParenKey_ = nullptr;
    KeyButton* pageAToggle_ = nullptr; // Fn1 or Fx
    KeyButton* pageBToggle_ = nullptr; // Fn2 or Fy
    Range functionRow_, hexRow_, pageA_, pageB_;
    std::unique_ptr<KeySelector> radixSelector_, angleSelector_, wordSizeSelector_, modelSelector_;
    bool shiftOn_ = false, hypOn_ = false, fullRedraw_ = false, selectorHit_ = false;
    KeypadChanges changes_;
};

} // namespace tb
