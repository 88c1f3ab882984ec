#include "gui/pages/StatSummaryPage.h"

#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "app/core/AppState.h"
#include "gui/pages/PageMenuBar.h"
#include "gui/pages/StatisticsCommands.h"
#include "platform/QtText.h"
#include "platform/TapAndHold.h"

namespace tb {

namespace {
constexpr int kTextTitle = 40160, kTextCopy = 40051, kTextSave = 40184, kTextSaveAs = 40183, kTextSelectAll = 40185;
} // namespace

SummaryTextBox::SummaryTextBox(QWidget* parent) : QPlainTextEdit(parent), hold_(new TapAndHold(this))
{
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void SummaryTextBox::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    // Coming to the box never selects its whole text; the focus coming back
    // from its own menu (select all) or from another window keeps the selection.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    QTextCursor c = textCursor();
    c.clearSelection();
    setTextCursor(c);
}

void SummaryTextBox::openMenu(const QPoint& at)
{
    if (menu_)
        menu_->popup(viewport()->mapToGlobal(at));
}

void SummaryTextBox::mousePressEvent(QMouseEvent* event)
{
    held_ = false;
    const QPoint at = event->position().toPoint();
    // A hold counts only once the box has the focus, as a tap gives it first.
    if (hasFocus() || event->button() == Qt::RightButton) {
        hold_->begin(at, event->button(), [this](QPoint p) {
            held_ = true;
            openMenu(p);
        });
        if (held_)
            return; // the right button holds at once; the press is the menu's
    }
    QPlainTextEdit::mousePressEvent(event);
}

void SummaryTextBox::mouseMoveEvent(QMouseEvent* event)
{
    hold_->move(event->position().toPoint());
    if (!held_)
        QPlainTextEdit::mouseMoveEvent(event);
}

void SummaryTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    hold_->end();
    if (!held_)
        QPlainTextEdit::mouseReleaseEvent(event);
    held_ = false;
}

// The keyboard's menu key gets the same menu.
void SummaryTextBox::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Keyboard)
        openMenu(event->pos());
    event->accept();
}

StatSummaryPage::StatSummaryPage(AppState& state, const DisplayScale& scale)
    : Page(scale, uiText(kTextTitle)), state_(state), file_(FileDialog::summarySave(scale))
{
}

void StatSummaryPage::onInitPage()
{
    PageMenuBar& bar = menuBar();
    bar.addImageButton(statcmd::SummaryCopy, QStringLiteral("edit-copy"), uiText(kTextCopy));
    bar.addImageButton(statcmd::SummarySave, QStringLiteral("document-save"), uiText(kTextSave));

    text_ = new SummaryTextBox(window());
    text_->setAccessibleName(title());
    text_->setFont(normalFont());
    // The box shows lines; the file keeps the CR LF of the summary.
    text_->setPlainText(toQString(state_.statistics().summaryText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    addControl(text_, statcmd::SummaryText, {7, 33, 224, 224});

    auto* menu = new QMenu(text_);
    for (auto [textId, id] : {std::pair{kTextCopy, int(statcmd::SummaryCopy)}, std::pair{kTextSaveAs, int(statcmd::SummarySave)},
                              std::pair{0, 0}, std::pair{kTextSelectAll, int(statcmd::SummarySelectAll)}}) {
        if (!textId) {
            menu->addSeparator();
            continue;
        }
        menu->addAction(uiText(textId))->setData(id);
    }
    // Queued, so that the menu has closed before the page acts.
    QObject::connect(menu, &QMenu::triggered, text_, [this](QAction* a) {
        const int id = a->data().toInt();
        QTimer::singleShot(0, text_, [this, id] { command(id); });
    });
    text_->setMenu(menu);
}

void StatSummaryPage::onEndRun() { text_ = nullptr; }

void StatSummaryPage::onCommand(int id)
{
    switch (id) {
    case statcmd::SummarySave: save(); break;
    case statcmd::SummaryCopy:
        if (text_)
            text_->copy(); // the selection only; nothing without one
        break;
    case statcmd::SummarySelectAll:
        if (text_)
            text_->selectAll();
        break;
    default: Page::onCommand(id); break;
    }
}

void StatSummaryPage::save()
{
    if (file_.run(window()) && !state_.saveSummary(file_.filePath()))
        ask(fileNotWrittenText(file_.path()), MessageKind::Error);
}

} // namespace tb
