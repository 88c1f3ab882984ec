#pragma once
// A modal page that covers the main window's screen (or, with a page size, sits
// centred over it): a title strip across the top with a Done button, the page's
// own controls, and a bottom menu bar. Done ends the dialog as accepted (command 1).
#include <optional>

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>

#include "platform/DisplayScale.h"
#include "platform/UiFont.h"

class QPushButton;

namespace tb {

class FullScreenDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kScreenWidth = 240;
    static constexpr int kScreenHeight = 268; // the screen above the menu bar
    static constexpr int kMenuBarHeight = 26;
    static constexpr int kTitleHeight = 26;  // strip, rule and the gap under it

    FullScreenDialog(QWidget* parent, const QString& title, const DisplayScale& scale);

    const DisplayScale& scale() const { return scale_; }
    QString title() const { return title_; }
    void setTitle(const QString& title);
    QPushButton* doneButton() const { return done_; }
    QWidget* menuBar() const { return menuBar_; }
    int px(int base) const { return scale_.px(base); }

    // Base-pixel size of a page that does not cover the screen; empty: full screen.
    void setPageSize(const QSize& base) { pageSize_ = base; }
    // Base-pixel top left of such a page on the owner's screen; unset: centred.
    void setPagePosition(const std::optional<QPoint>& base) { pagePosition_ = base; }
    // Places the dialog over the parent's window: covering it, or centred at the page size.
    void placeOverOwner();
    // Runs modally over the parent's window.
    int exec() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Done: accepted unless a page wants to check first.
    virtual void onDone() { accept(); }

private:
    DisplayScale scale_;
    QString title_;
    UiFont titleFont_;
    QPushButton* done_ = nullptr;
    QWidget* menuBar_ = nullptr;
    QSize pageSize_;
    std::optional<QPoint> pagePosition_;
};

} // namespace tb
