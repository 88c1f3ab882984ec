#pragma once
// The drop-down lists of the unit converter, the currency converter and the tip
// calculator: for each, a closed box drawn into the back buffer and a list box
// child of the window that shows while the list is open. Built for a mode when it
// is entered, destroyed when it is left; the window acts on the choices.
#include <functional>
#include <memory>
#include <vector>

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include "controls/DropDownList.h"
#include "engine/Mode.h"
#include "platform/DisplayScale.h"
#include "platform/ImageSheet.h"
#include "platform/UiFont.h"

class QListWidget;
class QWidget;

namespace tb {

class AppState;
class UiTexts;

namespace listid {
enum : int { Category = 30001, From = 30002, To = 30003, Persons = 30006, Tax = 30007, Tip = 30008, Basis = 30009 };
}

class ModeListBoxes : public QObject {
    Q_OBJECT
public:
    ModeListBoxes(QWidget* window, const DisplayScale& scale, const UiTexts& texts);
    ~ModeListBoxes() override;

    // The lists of `mode` (units, currency and tip have lists), filled from the state.
    void build(Mode mode, AppState& state);
    void clear();
    // Entries again from the state, for one list or all of them.
    void refill(int id, AppState& state);
    void refillAll(AppState& state);
    // The state after the user chose entry `index` of list `id`: true when the
    // read-outs change. A new category refills the unit lists (the caller redraws).
    bool applyChoice(int id, int index, AppState& state);
    // The from and to lists show the state's from and to (after a swap).
    void followFromAndTo(AppState& state);

    void drawAll(QImage& dc) const;
    void draw(int id, QImage& dc) const;
    // Draws a list's box and answers the device area that changed: the box and
    // where its list box shows (or showed).
    QRect redraw(int id, QImage& dc) const;
    // The from and to boxes (after a swap or a new category); their area.
    QRect redrawFromAndTo(QImage& dc) const;
    // Device rectangle of a list's closed box (empty when it does not exist).
    QRect boxRect(int id) const;
    // Where its chosen text is drawn, and the font it is drawn with.
    QRect textRect(int id) const;
    const QFont& font() const { return font_; }

    // Opens the first list whose box holds the point; its id, or 0.
    int openAt(const QPoint& devicePoint);
    // Closes the open list; its id, or 0 when none was open.
    int closeOpen();
    int openList() const;
    bool isOpen() const { return openList() != 0; }

    // The keyboard focus: the list that has it (0: none), given to `id` (0: to
    // none); the boxes whose mark changed are drawn again, their rectangle answered.
    int focusedList() const;
    QRect setFocusedList(int id, QImage& dc);
    // Opens the focused list (the keyboard's open keys); its id, or 0.
    int openFocused();
    // The lists' ids in the order a reader sees them (by rows, then left to right).
    std::vector<int> readingOrder() const;
    // The skin's colours of the focus mark, asked at each drawing.
    std::function<FocusMarkColours()> focusMarkColours;

    int selected(int id) const;
    void setSelected(int id, int index);
    QString text(int id) const;
    QStringList entries(int id) const;
    QListWidget* listWidget(int id) const;
    std::vector<int> ids() const;

    // Called with (list id, chosen index) when the user picks an entry; the list
    // is closed and shows the entry by then.
    std::function<void(int id, int index)> onChosen;
    // Called with the list's id when Escape closed it without a choice.
    std::function<void(int id)> onDismissed;

private:
    DropDownList* find(int id) const;
    void drawList(const DropDownList& list, QImage& dc) const;
    int fill(int id, QStringList& entries, AppState& state) const;

    QWidget* window_;
    DisplayScale scale_;
    const UiTexts& texts_;
    ImageSheet fieldBox_;
    DropDownArrows arrows_;
    UiFont font_;
    Mode mode_ = Mode::Simple; // Simple: no lists
    std::vector<std::unique_ptr<DropDownList>> lists_;
};

} // namespace tb
