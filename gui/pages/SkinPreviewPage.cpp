/*
 * Renders a preview image for each skin in the library when a run starts and shows one at a time
 * over the whole window. prepare() stores the row and scheme that onInitPage() reads to fill
 * previews_ and pick the first image. The buttons and the arrow keys both end in step(), which
 * moves shown_ and lets showCurrent() set the button states and repaint. The view keeps no image
 * and asks the page through shownPreview() at each paint. onEndRun() frees the images but leaves
 * shown_ as it was.
 */
#include "gui/pages/SkinPreviewPage.h"

#include <algorithm>

#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "gui/pages/PageMenuBar.h"
#include "platform/ImageSheet.h"
#include "resources/AssetIds.h"
#include "skin/SkinLibrary.h"

namespace tb {

namespace {

constexpr int kTextTitle = 40199, kTextPrevious = 40205, kTextNext = 40204, kTextSelect = 40206;

// Shows the page's current preview; pen down captures, pen up closes the page.
class PreviewView final : public QWidget {
public:
    PreviewView(QWidget* parent, SkinPreviewPage& page) : QWidget(parent), page_(page)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, page_.shownPreview());
    }
    // A press of another button clears the flag, so a left release counts only when the latest
    // press was a left one too.
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (pressed_ && event->button() == Qt::LeftButton)
            page_.tapped();
        pressed_ = false;
    }

private:
    SkinPreviewPage& page_;
    bool pressed_ = false;
};

// Image `index` of the command-bar strip (16 x 16 base pixels each).
QIcon barImage(const ImageSheet& sheet, int index, const DisplayScale& scale)
{
    const int side = scale.px(16);
    // A strip too narrow for this image gives an empty icon: with a side of 16 pixels, index 2
    // needs a width of at least 48.
    if (sheet.isNull() || sheet.width() < (index + 1) * side)
        return {};
    return QIcon(QPixmap::fromImage(sheet.image().copy(index * side, 0, side, side)));
}

} // namespace

SkinPreviewPage::SkinPreviewPage(const SkinLibrary* skins, const DisplayScale& scale)
    : Page(scale, uiText(kTextTitle)), skins_(skins)
{
}

void SkinPreviewPage::prepare(int row, int colourScheme)
{
    first_ = row;
    colourScheme_ = colourScheme;
}

const QImage& SkinPreviewPage::shownPreview() const
{
    // Lets the function return a reference even when there is no preview to show.
    static const QImage none;
    return shown_ >= 0 && shown_ < previewCount() ? previews_[std::size_t(shown_)] : none;
}

void SkinPreviewPage::onInitPage()
{
    window()->setObjectName(QStringLiteral("SKIN_PREVIEW_DLG"));
    // The override cursor needs a GUI application object, so under a plain QCoreApplication both
    // cursor calls are skipped.
    const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int count = skins_ ? skins_->count() : 0;
    previews_.assign(std::size_t(count), QImage());
    for (int i = 0; i < count; ++i)
        skins_->previewInto(i, previews_[std::size_t(i)], scale(), colourScheme_);
    if (cursor)
        QGuiApplication::restoreOverrideCursor();
    // The inner max keeps the upper bound at 0 or more, as std::clamp needs. With 5 skins, row 9
    // becomes 4 and row -1 becomes 0.
    shown_ = std::clamp(first_, 0, std::max(previewCount() - 1, 0));

    // Over the whole screen, title strip included.
    view_ = new PreviewView(window(), *this);
    addControl(view_, 0, {0, 0, FullScreenDialog::kScreenWidth, FullScreenDialog::kScreenHeight});
    view_->setObjectName(QStringLiteral("preview"));
    view_->raise();

    const ImageSheet sheet =
        ImageSheet::fromAsset(res::assetid::kPreviewButtons, res::assetid::kPreviewButtons2x, scale());
    menuBar().addImageButton(Previous, barImage(sheet, 0, scale()), uiText(kTextPrevious));
    menuBar().addImageButton(Next, barImage(sheet, 1, scale()), uiText(kTextNext));
    menuBar().addImageButton(Select, barImage(sheet, 2, scale()), uiText(kTextSelect));
    showCurrent();
}

void SkinPreviewPage::showCurrent()
{
    if (QToolButton* b = menuBar().button(Previous))
        b->setEnabled(shown_ > 0);
    if (QToolButton* b = menuBar().button(Next))
        b->setEnabled(shown_ + 1 < previewCount());
    if (view_)
        view_->update();
}

void SkinPreviewPage::step(int by)
{
    const int to = shown_ + by;
    // The arrow keys come here even while the matching button is disabled, so the ends of the list
    // are checked again.
    if (to < 0 || to >= previewCount())
        return;
    shown_ = to;
    showCurrent();
}

void SkinPreviewPage::onCommand(int id)
{
    switch (id) {
    case Previous: step(-1); break;
    case Next: step(1); break;
    case Select: endPage(Selected); break;
    case -1: endPage(Left); break; // Escape
    default: Page::onCommand(id); break;
    }
}

bool SkinPreviewPage::onKeyDown(int key)
{
    if (key == Qt::Key_Left)
        step(-1);
    else if (key == Qt::Key_Right)
        step(1);
    else
        return false;
    return true;
}

void SkinPreviewPage::onEndRun()
{
    // From here previewCount() is 0 and shownPreview() gives the empty image.
    previews_.clear();
    previews_.shrink_to_fit();
    view_ = nullptr;
}

} // namespace tb
