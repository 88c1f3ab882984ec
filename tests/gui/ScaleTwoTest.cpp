// At scale 2 the menus, tooltips, message boxes, the lists' scroll bars and the
// menu strip double with the screen. A binary of its own: the doubled
// application font and style stay for the whole process.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>

#include "app/gui/ModeListBoxes.h"
#include "platform/DisplayScale.h"
#include "tests/engine/ScratchFolderTest.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/ProgramRun.h"

namespace tb {
namespace {

double sizeOf(const QFont& f) { return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF(); }

// The strip's buttons from left to right, as device rectangles in the strip.
std::vector<QRect> stripButtons(MainWindow& w)
{
    w.undoButton();
    std::vector<QRect> out;
    for (QToolButton* b : w.findChild<QWidget*>(QStringLiteral("menuStrip"))->findChildren<QToolButton*>())
        out.push_back(b->geometry());
    std::sort(out.begin(), out.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    return out;
}

class ScaleTwoTest : public test::ScratchFolderTest {
protected:
    ScaleTwoTest() : ScratchFolderTest("tb-scale-two") {}
};

TEST_F(ScaleTwoTest, MenusTooltipsBoxesScrollBarsAndTheStripDouble)
{
    test::app();
    const double single = sizeOf(QMenu().font());
    ASSERT_GT(single, 0);
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    DisplayScale::fromScale(1).applyToApplication();
    EXPECT_EQ(sizeOf(QMenu().font()), single) << "scale 1 leaves Qt's size";
    std::vector<QRect> buttons;
    {
        test::ProgramRun run(dir, Mode::Units);
        buttons = stripButtons(run.w());
    }

    DisplayScale::fromScale(2).applyToApplication();
    EXPECT_EQ(sizeOf(QMenu().font()), 2 * single);
    EXPECT_EQ(sizeOf(QToolTip::font()), 2 * single);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tallybrook"), QStringLiteral("text"), QMessageBox::Ok);
    EXPECT_EQ(sizeOf(box.font()), 2 * single);

    test::ProgramRun run(dir, Mode::Units, 2);
    ModeListBoxes& lists = run.w().lists();
    ASSERT_NE(lists.openAt(lists.boxRect(listid::Category).center()), 0);
    test::pump();
    const QScrollBar* scroll = lists.listWidget(listid::Category)->verticalScrollBar();
    ASSERT_TRUE(scroll->isVisible()) << "the categories do not fit in 150 pixels";
    EXPECT_EQ(scroll->width(), 2 * bar);
    lists.closeOpen();

    // The strip's buttons where scale 1 has them, doubled (a pixel of rounding).
    const std::vector<QRect> doubled = stripButtons(run.w());
    ASSERT_EQ(doubled.size(), buttons.size());
    ASSERT_EQ(buttons.size(), 6u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_NEAR(doubled[i].left(), 2 * buttons[i].left(), 2) << "button " << i;
        EXPECT_NEAR(doubled[i].width(), 2 * buttons[i].width(), 2) << "button " << i;
    }
}

} // namespace
} // namespace tb
