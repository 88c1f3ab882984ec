#pragma once
// Pages: the program's full-screen (or fixed-size) modal screens.
//
// A Page is a behaviour object made once (on first use) and kept until the main
// window closes; each run gets a fresh PageWindow (title strip, Done button,
// bottom menu bar) that is deleted, with every control on it, when the run ends.
// What the page keeps between runs (choices, file dialogs) are its own members.
//
// How to write a page:
//   class MyPage : public Page {
//   public:
//       explicit MyPage(const DisplayScale& s) : Page(s, uiText(40160)) {}
//   protected:
//       void onInitPage() override {            // per run: build the controls
//           addButton(1049, uiText(46205), {7, 232, 70, 23}, boldFont());
//           menuBar().addImageButton(40070, QStringLiteral("document-save"), uiText(40184));
//       }
//       void onCommand(int id) override {        // buttons, menu bar, Done (1)
//           if (id == 1049) ...; else Page::onCommand(id);   // base: Done ends the page
//       }
//       void onEndRun() override { ... }         // drop pointers to per-run objects
//   };
//   MyPage page(scale); page.runModal(owner);    // any number of times
//
// Controls get their command id as object name ("1049"); control(id) finds them
// and places them in base pixels. A handler may run another page over its window
// (pages nest); a page already running refuses a second run.
#include <cstdint>
#include <functional>
#include <optional>

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include "controls/DialogMessages.h"
#include "gui/pages/FullScreenDialog.h"
#include "gui/pages/ControlHelper.h"
#include "platform/DisplayScale.h"
#include "platform/UiFont.h"

class QPainter;
class QPushButton;

namespace tb {

class Page;
class PageMenuBar;

// The window of one run of a page.
class PageWindow final : public FullScreenDialog {
    Q_OBJECT
public:
    PageWindow(QWidget* owner, Page& page);
    Page& page() const { return page_; }
    // The bottom menu bar, made on first use.
    PageMenuBar& pageMenuBar();

    void reject() override;

protected:
    void onDone() override;
    void paintEvent(QPaintEvent* event) override;
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Page& page_;
    PageMenuBar* menuBar_ = nullptr;
};

class Page {
public:
    static constexpr int kDone = 1;

    Page(const DisplayScale& scale, const QString& title);
    virtual ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // One modal run over `owner`: the page's result (what endPage was given), or
    // -1 when the page is already running.
    int runModal(QWidget* owner);
    // A run without the modal loop, for headless views and tests: the window is
    // made and initialised (not shown); closeRun ends it as the modal run would.
    bool openRun(QWidget* owner);
    int closeRun();

    bool running() const { return !window_.isNull(); }
    // The window of the current run; null between runs.
    PageWindow* window() const { return window_; }
    const DisplayScale& scale() const { return scale_; }
    int px(int base) const { return scale_.px(base); }

    QString title() const { return title_; }
    // Kept for later runs; redraws the strip of a running page.
    void setTitle(const QString& title);
    // A page of this base-pixel size centred over the owner; empty: the whole screen.
    void setPageSize(const QSize& base) { pageSize_ = base; }
    // Where such a page stands on the owner's screen (base pixels); unset: centred.
    void setPagePosition(const QPoint& base) { pagePosition_ = base; }

    // The control with this id on the running page (an empty helper when none).
    ControlHelper control(int id) const;

    // Commands reach the page here: buttons, the menu bar, Done (1).
    void command(int id) { onCommand(id); }
    // Ends the current run with `result`.
    void endPage(int result);

    // Where the page's questions and errors go; tests answer in place of a user.
    void setMessages(MessageFunction messages) { messages_ = std::move(messages); }
    bool ask(const QString& text, MessageKind kind);

    // Called by the window: program messages posted to it, and its paint.
    void deliverMessage(int message, std::intptr_t wParam, std::intptr_t lParam)
    {
        onAppMessage(message, wParam, lParam);
    }
    void paintOver(QPainter& painter) { onPaint(painter); }
    int escapeCommand() const { return onEscapeCommand(); }
    // A key the window got (a Qt::Key); true when the page took it.
    bool keyDown(int key) { return onKeyDown(key); }

protected:
    // Per run, after the window is made: build the controls.
    virtual void onInitPage() {}
    // Base: Done ends the run with true (1).
    virtual void onCommand(int id);
    virtual void onAppMessage(int /*message*/, std::intptr_t /*wParam*/, std::intptr_t /*lParam*/) {}
    // After the title strip.
    virtual void onPaint(QPainter& /*painter*/) {}
    // After the run's window is gone: forget the per-run objects.
    virtual void onEndRun() {}
    // The command that Escape (or closing the window) sends; Done by default.
    virtual int onEscapeCommand() const { return kDone; }
    // Keys that reach the window; false leaves them to the dialog.
    virtual bool onKeyDown(int /*key*/) { return false; }

    // Helpers for onInitPage.
    PageMenuBar& menuBar();
    // A push button sending `id`, placed at a base-pixel box.
    QPushButton* addButton(int id, const QString& text, const QRect& base, const QFont& font);
    // Gives a control its id (object name) and places it.
    ControlHelper addControl(QWidget* control, int id, const QRect& base);
    // Tahoma 13k, weights 400 and 600 (the pages' two fonts).
    const UiFont& normalFont() const { return normalFont_; }
    const UiFont& boldFont() const { return boldFont_; }

private:
    int finishRun(int result);

    DisplayScale scale_;
    QString title_;
    QSize pageSize_;
    std::optional<QPoint> pagePosition_;
    QPointer<PageWindow> window_;
    MessageFunction messages_;
    UiFont normalFont_, boldFont_;
};

} // namespace tb
