#pragma once
// The drop-down list of the converter and tip screens: a closed box 20 base
// pixels high drawn into the window's back buffer (left cap and middle of the
// field-box strip, the chosen text, the arrow as the right end), and a list box
// child of the window that shows below the box while the list is open.
//
// Use: construct it when the mode is entered, draw() it into the back buffer,
// openAt() on a pen press, close() on any pen press while open. When the user
// picks an entry the list calls onChosen(listId); the window then calls
// onSelect(listId), redraws the box and acts on selected(). Escape (or Tab)
// closes it without a choice and calls onDismissed(listId).
//
// The keyboard: a list that has the keyboard focus draws the focus mark in its
// box, and Alt+Down, F4 or Space open it (openKey). While it is open its list
// box has the focus: the arrows move in it and Enter chooses.
#include <functional>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include "platform/DisplayScale.h"
#include "platform/Drawing.h"
#include "platform/ImageSheet.h"

class QListWidget;
class QWidget;

namespace tb {

// The two arrow pictures shared by every list: loaded once by the main window.
struct DropDownArrows {
    ImageSheet open, closed;
    static DropDownArrows load(const DisplayScale& scale);
};

class DropDownList : public QObject {
    Q_OBJECT
public:
    static constexpr int kBoxHeight = 20;
    static constexpr int kArrowWidth = 14;
    static constexpr int kMaxOpenHeight = 150;
    static constexpr int kItemHeight = 14; // base pixels per entry of the open list

    // Adds the entries' texts and answers the index of the entry to show.
    using Fill = std::function<int(QStringList& entries)>;

    // Position and widths in base pixels. The arrows and the field-box strip
    // (bitmap 189, or 262 when doubled) are borrowed and must outlive the list.
    DropDownList(int x, int y, int closedWidth, int openWidth, QWidget* parent, int listId,
                 const ImageSheet& boxSheet, const DropDownArrows& arrows, const DisplayScale& scale, Fill fill);
    ~DropDownList() override; // destroys the list box

    // Into the back buffer, with the window's font and text colour (and the
    // skin's colours for the focus mark).
    void draw(QImage& dc, const QFont& font, const QColor& textColour = Qt::black,
              const FocusMarkColours& mark = {}) const;
    // Opens when the device point lies in the box.
    bool openAt(const QPoint& point);
    void open();
    void close();
    // Whether this key opens a list that has the focus (Alt+Down, F4, Space).
    static bool isOpenKey(int qtKey, Qt::KeyboardModifiers modifiers);

    // The keyboard focus, shown by the mark that draw() adds in the given colours.
    void setFocused(bool on) { focused_ = on; }
    bool isFocused() const { return focused_; }
    // Takes the list box's current entry when the id is this list's.
    bool onSelect(int listId);
    int selected() const { return selected_; }
    void setSelected(int index);
    // Entries again from the fill (after the user edited them).
    void refill();

    int listId() const { return listId_; }
    bool isOpen() const { return isOpen_; }
    QString text() const { return text_; }
    QStringList entries() const { return entries_; }
    // Device rectangles.
    QRect boxRect() const { return boxRect_; }
    QRect textRect() const { return textRect_; }
    QListWidget* listBox() const { return listBox_; }

    std::function<void(int listId)> onChosen;
    std::function<void(int listId)> onDismissed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void position();
    void takeEntries();

    DisplayScale scale_;
    int x_, y_, closedWidth_, openWidth_;
    QRect boxRect_, textArea_, textRect_;
    QListWidget* listBox_ = nullptr;
    bool isOpen_ = false;
    bool focused_ = false;
    QString text_;
    int listId_;
    int selected_ = 0;
    QStringList entries_;
    const ImageSheet& boxSheet_;
    const DropDownArrows& arrows_;
    Fill fill_;
};

} // namespace tb
