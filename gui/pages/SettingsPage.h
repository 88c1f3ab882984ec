#pragma once
// The Settings dialog ("设置", command 40007): four tabs over a working copy of
// the settings, the mode list and the skin rows. Nothing changes in the running
// calculator until Done passes its checks (equal separators, no mode shown, an
// incompatible skin, in that order); the window's apply step then takes values().
// Cancel drops the copy; a skin removed meanwhile stays removed. The tab shown
// last is kept for the program's run.
#include <array>
#include <memory>
#include <vector>

#include "app/core/ModeList.h"
#include "app/core/SettingsValues.h"
#include "gui/pages/Page.h"
#include "gui/pages/SkinInfoPage.h"
#include "gui/pages/SkinPreviewPage.h"
#include "skin/SkinLibrary.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tb {

class AppState;
class CheckListBox;
class LinkControl;
class PageContext;
class SkinRowsView;

namespace settingscmd {
enum : int {
    Tabs = 24120,
    StartupMode = 24121,
    StartupDisplayMode = 24122,
    Precision = 24123,
    LogicChoice = 24124,
    KeyClick = 24125,
    Regional = 24126,
    DecimalSeparator = 24127,
    GroupSeparator = 24128,
    Grouping = 24129,
    DisplayMode = 24130,
    ColourScheme = 24131,
    ModeChecks = 24132,
    Defaults = 24133,
    Cancel = 24134,
    SkinList = 24135,
    InfoLink = 24136,
    // The buttons send their labels' ids.
    MoveUp = 40155,
    MoveDown = 40156,
    MoveToTop = 40157,
    MoveToBottom = 40158,
    RemoveSkin = 40198,
    PreviewSkin = 40199,
};
} // namespace settingscmd

class SettingsPage : public Page {
public:
    enum Tab : int { GeneralTab = 0, DisplayTab = 1, ModeListTab = 2, SkinTab = 3 };
    enum Result : int { Cancelled = 0, Confirmed = 1 };

    // The library may be null (no skins to choose: the skin tab lists nothing).
    SettingsPage(AppState& state, SkinLibrary* skins, const DisplayScale& scale, QString infoAddress = {},
                 QString infoPage = {});
    ~SettingsPage() override;

    // The page table's entry: a confirmed run goes to the window's apply step.
    static std::unique_ptr<Page> make(PageContext& context);
    static void after(PageContext& context, int result);
    // Headless pictures: the run opened on a tab, or a skin page over it.
    template <int T> static Page* tabView(Page& opened) { return showTabOf(opened, Tab(T)); }
    static Page* previewView(Page& opened);
    static Page* infoView(Page& opened);

    // What Done confirmed (or the copy being edited).
    const SettingsValues& values() const { return values_; }
    const ModeList& modes() const { return modes_; }
    int tab() const { return tab_; }
    void showTab(Tab tab);

    // The controls of a run (null between runs).
    QTabWidget* tabs() const { return tabs_; }
    QComboBox* combo(int id) const;
    QCheckBox* checkBox(int id) const;
    CheckListBox* modeList() const { return modeList_; }
    SkinRowsView* skinList() const { return skinList_; }
    QLabel* incompatibleNote() const { return note_; }
    SkinPreviewPage& previewPage() { return preview_; }
    SkinInfoPage& infoPage() { return info_; }
    // The skin rows' selected position.
    int selectedRow() const { return selectedRow_; }
    void selectRow(int row);

protected:
    void onInitPage() override;
    void onCommand(int id) override;
    void onAppMessage(int message, std::intptr_t wParam, std::intptr_t lParam) override;
    void onEndRun() override;
    int onEscapeCommand() const override { return settingscmd::Cancel; }

private:
    static Page* showTabOf(Page& opened, Tab tab);
    QWidget* buildGeneralTab();
    QWidget* buildDisplayTab();
    QWidget* buildModeListTab();
    QWidget* buildSkinTab();
    QComboBox* addCombo(QWidget* tab, int id, const QRect& base, const std::vector<QString>& items);
    QCheckBox* addCheck(QWidget* tab, int id, const QString& text, const QRect& base);
    QLabel* addLabel(QWidget* tab, const QString& text, int x, int y, int width = 0);
    // A button at the tabs' right column sending its label's id.
    QPushButton* addTabButton(QWidget* tab, int id, int y);

    // The copy into the controls, and back.
    void fillControls();
    void fillModeList();
    void fillSkinRows();
    void readControls();
    void updateSeparatorEnabling();
    void separatorPicked();
    void rowChosen(int row);
    void setDefaults();
    void confirm();
    void removeSkin();
    void removalReported(std::intptr_t wParam);
    void previewSkins();
    void moveMode(int id);
    bool selectedRowIncompatible() const;

    AppState& state_;
    SkinLibrary* skins_;
    SkinPreviewPage preview_;
    SkinInfoPage info_;

    SettingsValues values_;
    ModeList modes_;
    std::vector<SkinRow> rows_;
    int selectedRow_ = 0;
    bool anyIncompatible_ = false;
    // A stored decimal separator the combo cannot show stays until the user picks one.
    bool decimalPicked_ = false;
    int tab_ = GeneralTab;

    QTabWidget* tabs_ = nullptr;
    CheckListBox* modeList_ = nullptr;
    SkinRowsView* skinList_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* noteStar_ = nullptr;
    QPushButton* remove_ = nullptr;
    std::array<QLabel*, 2> separatorLabels_{};
};

} // namespace tb
