// At scale 2 the menus, tooltips and message boxes double with the screen. A
// binary of its own: the doubled application font stays for the whole process.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMessageBox>
#include <QToolTip>

#include "platform/DisplayScale.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

double sizeOf(const QFont& f) { return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF(); }

TEST(ScaleTwoTest, MenusTooltipsAndBoxesDouble)
{
    test::app();
    const double single = sizeOf(QMenu().font());
    ASSERT_GT(single, 0);
    DisplayScale::fromScale(1).applyToApplication();
    EXPECT_EQ(sizeOf(QMenu().font()), single) << "scale 1 leaves Qt's size";
    DisplayScale::fromScale(2).applyToApplication();
    EXPECT_EQ(sizeOf(QMenu().font()), 2 * single);
    EXPECT_EQ(sizeOf(QToolTip::font()), 2 * single);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tallybrook"), QStringLiteral("text"), QMessageBox::Ok);
    EXPECT_EQ(sizeOf(box.font()), 2 * single);
}

} // namespace
} // namespace tb
