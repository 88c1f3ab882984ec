#pragma once
// The statistics summary ("统计总结", command 23041): the summary text in a
// read-only box, with copy and save on the command bar and, on tap-and-hold (or
// the right button), a menu of copy, save... and select all. Save writes the
// summary text file through the text file dialog, which the page keeps.
#include <QPlainTextEdit>
#include <QPointer>

#include "gui/pages/FileDialog.h"
#include "gui/pages/Page.h"

class QMenu;

namespace tb {

class AppState;
class TapAndHold;

// The text box: focus leaves nothing selected; a hold opens the menu.
class SummaryTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SummaryTextBox(QWidget* parent);
    // The menu that a hold opens; its commands go to `sink`.
    void setMenu(QMenu* menu) { menu_ = menu; }
    QMenu* menu() const { return menu_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void openMenu(const QPoint& at);

    QMenu* menu_ = nullptr;
    TapAndHold* hold_;
    bool held_ = false;
};

class StatSummaryPage : public Page {
public:
    StatSummaryPage(AppState& state, const DisplayScale& scale);

    SummaryTextBox* textBox() const { return text_; }
    FileDialog& fileDialog() { return file_; }

protected:
    void onInitPage() override;
    void onCommand(int id) override;
    void onEndRun() override;

private:
    void save();

    AppState& state_;
    FileDialog file_;
    QPointer<SummaryTextBox> text_;
};

} // namespace tb
