#pragma once
// "Skin Info": a small page over the Settings dialog with a line of text and a
// link showing the skins page's address; the link opens the page in the desktop's
// browser. Address and page come from "preferences.ini"; while the address is
// empty the link is hidden. The page, when empty, is the address itself.
#include <functional>

#include "gui/pages/Page.h"

namespace tb {

class LinkControl;

class SkinInfoPage : public Page {
public:
    static constexpr int kLeft = 15, kTop = 54, kWidth = 210, kHeight = 110;
    enum : int { Link = 24136 };

    SkinInfoPage(const DisplayScale& scale, QString address, QString page);

    // Where a tap on the link goes; tests record it. Default: the desktop's browser.
    void setOpener(std::function<void(const QString& url)> open) { open_ = std::move(open); }
    LinkControl* link() const { return link_; }

protected:
    void onInitPage() override;
    void onCommand(int id) override;
    void onEndRun() override { link_ = nullptr; }

private:
    QString address_, page_;
    std::function<void(const QString&)> open_;
    LinkControl* link_ = nullptr;
};

} // namespace tb
