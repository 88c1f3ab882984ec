#pragma once
// The memory window ("MEMORY_DLG"): a small captioned window over the main
// window listing the ten registers, where the user picks the register for the
// memory action of the key that opened it. Made hidden with the main window.
//
// open(action) shows it for Key::MemoryRecall, MemoryClear, MemoryAdd or
// MemoryStore. The panel keeps the bank's current register on the selected row
// and posts to the main window:
//   MemoryRegisterChosenMessage (wParam the action key, lParam the row)
//     when a row is tapped or Enter is pressed: the panel has hidden itself and
//     the window carries out the action on the engine set;
//   MemoriesChangedMessage after "清除所有" (the panel stays open);
//   MemoryPanelClosedMessage after "取消" or Escape.
// close() hides it without a message (the window's own pen-down does that).
#include <array>
#include <QString>
#include <QWidget>

#include "platform/DisplayScale.h"
#include "platform/UiFont.h"

class QPushButton;

namespace tb {

class MemoryBank;
class MessagePoster;

class MemoryPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kX = 82, kY = 90, kWidth = 154, kHeight = 181;
    static constexpr int kRows = 10, kRowHeight = 13, kListWidth = 150, kListHeight = 132;
    static constexpr int kCaptionHeight = 23, kBorder = 2; // base pixels above and around the client area
    static constexpr int kCancelCommand = 1005, kClearAllCommand = 1016;
    static inline const QColor kSelectedFill{0, 0, 127};
    static inline const QColor kOddRowFill{206, 228, 206};

    MemoryPanel(QWidget* window, MemoryBank& bank, MessagePoster& poster, const DisplayScale& scale);

    void open(int actionKey);
    void close();
    bool isOpen() const { return open_; }
    int action() const { return action_; }
    int selectedRow() const { return selected_; }
    QString caption() const { return caption_; }
    const std::array<QString, kRows>& texts() const { return texts_; }

    void selectRow(int row);
    void carryOut();
    void clearAll();
    void cancel();
    void reformat();

    // Client area (under the caption) in widget coordinates; rows start at its top.
    QRect clientRect() const;
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* clearAllButton() const { return clearAll_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int rowAt(const QPoint& point) const;

    MemoryBank& bank_;
    MessagePoster& poster_;
    DisplayScale scale_;
    UiFont font_, captionFont_;
    QPushButton* cancel_;
    QPushButton* clearAll_;
    std::array<QString, kRows> texts_;
    QString caption_;
    int action_ = 0;
    int selected_ = 0;
    bool open_ = false;
    bool tracking_ = false;
};

} // namespace tb
