/*
 * Runs a page in one window per run and routes what that window receives back to the page. openRun
 * makes the window before the controls are built on it; runModal adds the event loop, while
 * closeRun ends a run opened without one, and both finish in finishRun. Button clicks, menu
 * entries, Done and Escape all arrive as command ids in onCommand, and endPage closes the window
 * with the result of the run.
 */
#include "gui/pages/Page.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include "gui/pages/PageMenuBar.h"
#include "platform/ProgramMessages.h"

namespace tb {

PageWindow::PageWindow(QWidget* owner, Page& page) : FullScreenDialog(owner, page.title(), page.scale()), page_(page) {}

PageMenuBar& PageWindow::pageMenuBar()
{
    if (!menuBar_)
        menuBar_ = new PageMenuBar(menuBar(), [this](int id) { page_.command(id); }, page_.scale().scaleShift);
    return *menuBar_;
}

void PageWindow::onDone() { page_.command(Page::kDone); }

// Escape and the window's close button: the page decides, as for Done.
void PageWindow::reject() { page_.command(page_.escapeCommand()); }

void PageWindow::paintEvent(QPaintEvent* event)
{
    // The base paints first, so that the page's own drawing lands on top of it.
    FullScreenDialog::paintEvent(event);
    QPainter painter(this);
    page_.paintOver(painter);
}

void PageWindow::customEvent(QEvent* event)
{
    if (event->type() != ProgramMessageEvent::eventType()) {
        FullScreenDialog::customEvent(event);
        return;
    }
    const auto* m = static_cast<ProgramMessageEvent*>(event);
    page_.deliverMessage(m->message(), m->wParam(), m->lParam());
}

void PageWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter does not press a default button on a page.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // The page sees the key before the dialog does; a key it takes, Escape included, gets no
    // dialog handling.
    if (page_.keyDown(event->key())) {
        event->accept();
        return;
    }
    FullScreenDialog::keyPressEvent(event);
}

Page::Page(const DisplayScale& scale, const QString& title)
    : scale_(scale), title_(title), normalFont_(createUiFont(13, 400, 0, false, scale.scaleShift)),
      boldFont_(createUiFont(13, 600, 0, false, scale.scaleShift))
{
}

// The window holds a reference to this page and must not outlive it. Between runs the pointer is
// null and the delete does nothing.
Page::~Page() { delete window_.data(); }

bool Page::openRun(QWidget* owner)
{
    if (running())
        return false;
    window_ = new PageWindow(owner, *this);
    window_->setObjectName(QStringLiteral("page"));
    window_->setPageSize(pageSize_);
    window_->setPagePosition(pagePosition_);
    window_->placeOverOwner();
    onInitPage();
    return true;
}

int Page::runModal(QWidget* owner)
{
    if (!openRun(owner))
        return -1;
    QPointer<PageWindow> w = window_;
    const int result = w->exec();
    return finishRun(result);
}

int Page::closeRun()
{
    if (!running())
        return -1;
    return finishRun(window_->result());
}

int Page::finishRun(int result)
{
    // The callers read the result beforehand, because the window that holds it is deleted here.
    delete window_.data();
    window_ = nullptr;
    onEndRun();
    return result;
}

void Page::setTitle(const QString& title)
{
    title_ = title;
    if (window_)
        window_->setTitle(title);
}

void Page::endPage(int result)
{
    if (window_)
        window_->done(result);
}

void Page::onCommand(int id)
{
    if (id == kDone)
        endPage(1);
}

bool Page::ask(const QString& text, MessageKind kind)
{
    if (messages_)
        return messages_(text, kind);
    return showMessageBox(window_, text, kind);
}

PageMenuBar& Page::menuBar() { return window_->pageMenuBar(); }

ControlHelper Page::control(int id) const
{
    if (!window_)
        return {};
    return {window_->findChild<QWidget*>(QString::number(id)), scale_};
}

ControlHelper Page::addControl(QWidget* control, int id, const QRect& base)
{
    control->setObjectName(QString::number(id));
    ControlHelper helper(control, scale_);
    helper.place(base.x(), base.y(), base.width(), base.height());
    // Qt keeps a child hidden when it is added to a window already on screen, so it is shown
    // explicitly.
    control->show();
    return helper;
}

QPushButton* Page::addButton(int id, const QString& text, const QRect& base, const QFont& font)
{
    auto* b = new QPushButton(text, window_);
    // A push button in a dialog is auto-default unless this is turned off.
    b->setAutoDefault(false);
    b->setFont(font);
    addControl(b, id, base);
    // With the window as context, the connection ends with the run.
    QObject::connect(b, &QPushButton::clicked, window_, [this, id] { command(id); });
    return b;
}

} // namespace tb
