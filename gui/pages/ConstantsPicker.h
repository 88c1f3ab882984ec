#pragma once
// The constants picker ("我的常用常量"): the favourites of the library, one row
// each; taps, the arrow keys and the scroll bar choose, Enter or "拾取" picks,
// "退出" or Done closes with nothing picked, "编辑列表..." opens the edit dialog
// and shows the favourites again afterwards.
//
// Entry point: ConstantsPicker::pick(parent, library, settings, scale) answers
// the picked value (for EngineSet::setCurrentValue), or nothing.
#include <functional>
#include <optional>

#include "controls/DialogMessages.h"
#include "gui/pages/FullScreenDialog.h"
#include "controls/ScrollingRows.h"
#include "engine/NumberSettings.h"
#include "platform/UiFont.h"

class QPushButton;

namespace tb {

class ConstantLibrary;
class PageContext;

class FavouritesView : public ScrollingRows {
    Q_OBJECT
public:
    static constexpr int kWidth = 219, kVisibleRows = 10, kRowHeight = 16;
    static inline const QColor kSelectedFill{0, 0, 127};
    static inline const QColor kOddRowFill{206, 227, 206};

    FavouritesView(QWidget* parent, ConstantLibrary& library, const DisplayScale& scale);
    void refresh();
    void select(int row);
    QString rowText(int index) const override;
    int currentRow() const override;

    std::function<void()> onPick; // Enter

protected:
    void paintRow(QPainter& painter, int index, const QRect& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ConstantLibrary& library_;
    UiFont font_;
};

class ConstantsPicker : public FullScreenDialog {
    Q_OBJECT
public:
    // Runs the edit dialog (beginEdit has been called); true when committed.
    using EditFunction = std::function<bool(ConstantLibrary& library)>;

    ConstantsPicker(QWidget* parent, ConstantLibrary& library, const NumberSettings& settings,
                    const DisplayScale& scale);

    static std::optional<double> pick(QWidget* parent, ConstantLibrary& library, const NumberSettings& settings,
                                      const DisplayScale& scale);
    // The page's entry: the picked value becomes the current value.
    static void run(PageContext& context);

    void setEditFunction(EditFunction edit) { edit_ = std::move(edit); }
    void pickSelected(); // 拾取, Enter
    void editList();     // 编辑列表...
    std::optional<double> picked() const { return picked_; }

    FavouritesView& view() { return *view_; }
    QPushButton* pickButton() const { return pick_; }
    QPushButton* exitButton() const { return exit_; }
    QPushButton* editButton() const { return editButton_; }

protected:
    void onDone() override { reject(); } // Done closes with nothing picked

private:
    ConstantLibrary& library_;
    const NumberSettings& settings_;
    FavouritesView* view_;
    QPushButton* pick_;
    QPushButton* exit_;
    QPushButton* editButton_;
    EditFunction edit_;
    std::optional<double> picked_;
};

} // namespace tb
