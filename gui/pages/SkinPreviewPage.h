#pragma once
// The skin preview, opened from the Settings dialog's Preview button: one full-screen
// preview per listed skin, rendered when the page opens (with the wait cursor) and
// freed when it closes, the selected row's shown first. Previous and next (the
// command bar's images, or the Left and Right keys) step through them; select
// ends the page with Selected and the shown row; a tap on the preview ends it
// without a choice.
#include <vector>

#include <QImage>

#include "gui/pages/Page.h"

namespace tb {

class SkinLibrary;

class SkinPreviewPage : public Page {
public:
    enum : int { Previous = 24137, Next = 24138, Select = 24139 };
    enum Result : int { Left = 0, Selected = 2 };

    // No library: nothing to preview.
    SkinPreviewPage(const SkinLibrary* skins, const DisplayScale& scale);

    // The row shown first and the scheme the previews are drawn in, for the next run.
    void prepare(int row, int colourScheme);
    int shown() const { return shown_; }
    int previewCount() const { return int(previews_.size()); }
    const QImage& shownPreview() const;
    // The end of a tap on the preview (pen up).
    void tapped() { endPage(Left); }

protected:
    void onInitPage() override;
    void onCommand(int id) override;
    bool onKeyDown(int key) override;
    void onEndRun() override;
    int onEscapeCommand() const override { return -1; }

private:
    void step(int by);
    void showCurrent();

    const SkinLibrary* skins_;
    int first_ = 0;
    int colourScheme_ = 0;
    int shown_ = 0;
    std::vector<QImage> previews_;
    QWidget* view_ = nullptr;
};

} // namespace tb
