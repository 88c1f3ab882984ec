#pragma once
// The keyboard's way to the converter and tip screens' lists and SWAP key: Tab
// and Shift+Tab walk them in reading order and then back to the input field
// (which shows no mark: typing always goes there); Alt+Down, F4 or Space open
// the focused list, Space presses a focused SWAP. The lists and the keypad draw
// their own marks; the ring only moves the focus between them.
#include <functional>
#include <vector>

#include <QObject>

namespace tb {

class MainScreen;
class ModeListBoxes;
class ScreenSink;

class FocusRing : public QObject {
    Q_OBJECT
public:
    static constexpr int kInputField = 0; // the stop without a mark

    // Watches `window`'s keys. `pressKey` presses a keypad key as a tap does.
    FocusRing(QWidget* window, ModeListBoxes& lists, MainScreen& screen, ScreenSink& sink,
              std::function<void(int code)> pressKey);

    // Tab (+1) or Shift+Tab (-1); false when the screen has nothing to focus.
    bool step(int direction);
    // The stops of the current screen after the input field: list ids, then the
    // swap key's code.
    std::vector<int> stops() const;
    int current() const;
    void moveTo(int stop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool key(int qtKey, Qt::KeyboardModifiers modifiers);
    // A list's box and list box again, after it opened or closed.
    void redrawList(int id);

    ModeListBoxes& lists_;
    MainScreen& screen_;
    ScreenSink& sink_;
    std::function<void(int)> pressKey_;
};

} // namespace tb
