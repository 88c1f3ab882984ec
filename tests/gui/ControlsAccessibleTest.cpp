// The painted controls as a screen reader sees them: a row list's items with their
// check boxes and current row, the grid's titles and cells with their selection,
// and the names the pages give them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QAccessible>
#include <QWidget>

#include "controls/CheckListBox.h"
#include "controls/ControlsAccessible.h"
#include "controls/CurrencyRowsView.h"
#include "controls/GridControl.h"
#include "platform/QtText.h"
#include "resources/Language.h"
#include "resources/Resources.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

class ControlsAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::app();
        host_ = std::make_unique<QWidget>();
        host_->resize(240, 294);
        host_->show();
    }
    std::unique_ptr<QWidget> host_;
};

TEST_F(ControlsAccessibleTest, ACheckListIsAListOfCheckableItemsNamedInTheLanguageOfTheMoment)
{
    CheckListBox box(host_.get(), DisplayScale::fromScale(1), 147, 64);
    box.addItem(QStringLiteral("metre"), true, 0);
    box.addItem(QStringLiteral("foot"), false, 1);
    for (int i = 0; i < 6; ++i)
        box.addItem(QStringLiteral("unit %1").arg(i), false, 2 + i);
    box.select(1);
    setAccessibleTextId(&box, 40154);

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&box);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), toQString(res::text(40154)));
    res::setLanguage(res::Language::English);
    EXPECT_EQ(list->text(QAccessible::Name), toQString(res::text(40154)));
    res::setLanguage(res::Language::Chinese);

    // The rows, then the scroll bar.
    ASSERT_EQ(list->childCount(), 8 + 1);
    EXPECT_EQ(list->child(8)->role(), QAccessible::ScrollBar);
    QAccessibleInterface* metre = list->child(0);
    QAccessibleInterface* foot = list->child(1);
    EXPECT_EQ(metre->role(), QAccessible::ListItem);
    EXPECT_EQ(metre->text(QAccessible::Name), QStringLiteral("metre"));
    EXPECT_TRUE(metre->state().checkable);
    EXPECT_TRUE(metre->state().checked);
    EXPECT_FALSE(foot->state().checked);
    EXPECT_TRUE(foot->state().selected);
    EXPECT_EQ(list->indexOfChild(foot), 1);
    EXPECT_EQ(foot->parent(), list);
    EXPECT_EQ(list->childAt(foot->rect().center().x(), foot->rect().center().y()), foot);
    // Four rows show; the last ones are scrolled out of sight.
    EXPECT_TRUE(list->child(7)->state().offscreen);

    box.setChecked(1, true);
    EXPECT_TRUE(foot->state().checked);
}

TEST_F(ControlsAccessibleTest, TheGridIsATableOfTitlesAndCellsWithItsSelection)
{
    GridControl grid(host_.get(), DisplayScale::fromScale(1));
    grid.setGeometry(7, 35, 224, 182);
    grid.addColumn(QStringLiteral("X Data"), 100);
    grid.addColumn(QStringLiteral("Y Data"), 100);
    for (int r = 0; r < 3; ++r)
        grid.addCell(0, QString::number(r + 1));
    grid.addCell(1, QStringLiteral("10"));
    grid.finishFill();
    grid.repaintGrid();

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->role(), QAccessible::Table);
    ASSERT_EQ(table->childCount(), 2 * 4 + 1); // and the scroll bar
    EXPECT_EQ(table->child(1)->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(table->child(1)->text(QAccessible::Name), QStringLiteral("Y Data"));
    // Row by row: (X 1, Y 10), (X 2, Y -), (X 3, Y -).
    EXPECT_EQ(table->child(2)->role(), QAccessible::Cell);
    EXPECT_EQ(table->child(3)->text(QAccessible::Name), QStringLiteral("10"));
    EXPECT_EQ(table->child(6)->text(QAccessible::Name), QStringLiteral("3"));

    // A tap on the second X cell selects it, and that cell says so where it lies.
    QAccessibleInterface* second = table->child(4);
    const QPoint at = grid.mapFromGlobal(second->rect().center()) - grid.contentsRect().topLeft();
    grid.penDown(at.x(), at.y());
    grid.penUp();
    EXPECT_TRUE(grid.isSelected(0, 1));
    EXPECT_TRUE(second->state().selected);
    EXPECT_FALSE(table->child(2)->state().selected);
}

TEST_F(ControlsAccessibleTest, TheCurrencyHeadersTitlesArePressedAsTheyAreTapped)
{
    CurrencyHeader header(host_.get(), DisplayScale::fromScale(1));
    std::vector<int> tapped;
    QObject::connect(&header, &CurrencyHeader::tapped, [&tapped](int column) { tapped.push_back(column); });
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(&header);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->childCount(), 4);
    EXPECT_EQ(row->child(2)->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(row->child(2)->text(QAccessible::Name), toQString(res::text(40102)));
    EXPECT_FALSE(row->child(0)->text(QAccessible::Name).isEmpty()); // the check column, drawn as a box
    row->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    row->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tapped, (std::vector<int>{2, 0}));
}

} // namespace
} // namespace tb
