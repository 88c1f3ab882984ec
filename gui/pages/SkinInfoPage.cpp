/*
 * Shows a line of text with a link and opens an address when the link is tapped. The tap comes
 * back as a command, and onCommand() picks the target and gives it to the opener if one was set,
 * otherwise to the desktop.
 */
#include "gui/pages/SkinInfoPage.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

#include "gui/pages/LinkControl.h"

namespace tb {

namespace {
constexpr int kTextTitle = 41613, kTextVisit = 41614;
} // namespace

SkinInfoPage::SkinInfoPage(const DisplayScale& scale, QString address, QString page)
    : Page(scale, uiText(kTextTitle)), address_(std::move(address)), page_(std::move(page))
{
    setPageSize({kWidth, kHeight});
    setPagePosition({kLeft, kTop});
}

void SkinInfoPage::onInitPage()
{
    window()->setObjectName(QStringLiteral("SKIN_INFO_DLG"));
    auto* text = new QLabel(uiText(kTextVisit), window());
    text->setFont(normalFont());
    text->setWordWrap(true);
    addControl(text, 0, {8, 28, kWidth - 16, 17});
    link_ = new LinkControl(address_, scale(), window());
    QObject::connect(link_, &LinkControl::clicked, window(), [this] { command(Link); });
    addControl(link_, Link, {33, 47, 145, 15});
    link_->setVisible(!address_.isEmpty());
}

void SkinInfoPage::onCommand(int id)
{
    if (id != Link) {
        Page::onCommand(id);
        return;
    }
    // The link's text is address_ even when page_ differs and is what gets opened.
    const QString url = page_.isEmpty() ? address_ : page_;
    if (url.isEmpty())
        return;
    // fromUserInput() also accepts an address typed without a scheme and adds one.
    if (open_)
        open_(url);
    else
        QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

} // namespace tb
