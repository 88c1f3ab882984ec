// The check-list box: taps in and beside the check column, dragging, the move
// operations at the ends, the 30-row limit and the scrolling unlimited list,
// and what a row looks like.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "controls/CheckListBox.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

void mouse(QWidget* w, QEvent::Type type, QPoint p)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

using tb::test::key;

class CheckListBoxTest : public ::testing::Test {
protected:
    // The seven modes as the Settings dialog fills them, every other one checked.
    void fillSeven(CheckListBox& box)
    {
        for (int i = 0; i < 7; ++i)
            box.addItem(QStringLiteral("mode %1").arg(i), i % 2 == 0, i);
    }
    static std::vector<int> order(const CheckListBox& box)
    {
        std::vector<int> out;
        for (const CheckListItem& item : box.items())
            out.push_back(item.data);
        return out;
    }
    // Centre of a row's text (right of the check column), device pixels.
    QPoint onText(int row, const DisplayScale& s) const { return {s.px(60), s.px(row * 16 + 8)}; }

    bool appReady_ = (test::app(), true);
    DisplayScale scale_{};
};

TEST_F(CheckListBoxTest, CheckColumnTogglesWithoutMovingTheHighlightTextHighlights)
{
    for (const DisplayScale scale : {DisplayScale{0, 0}, DisplayScale{1, 1}}) {
        CheckListBox box(nullptr, scale, 200, 7 * 16);
        fillSeven(box);
        std::vector<int> toggled;
        QObject::connect(&box, &CheckListBox::toggled, [&](int i) { toggled.push_back(i); });
        // x 18 is the last pixel of the check column, 19 the first of the text.
        mouse(&box, QEvent::MouseButtonPress, {scale.px(18), scale.px(3 * 16 + 5)});
        mouse(&box, QEvent::MouseButtonRelease, {scale.px(18), scale.px(3 * 16 + 5)});
        EXPECT_TRUE(box.checked(3)); // was unchecked
        EXPECT_EQ(box.selected(), 0);
        EXPECT_EQ(toggled, std::vector<int>{3});
        mouse(&box, QEvent::MouseButtonPress, {scale.px(19), scale.px(5 * 16 + 1)});
        mouse(&box, QEvent::MouseButtonRelease, {scale.px(19), scale.px(5 * 16 + 1)});
        EXPECT_EQ(box.selected(), 5);
        EXPECT_FALSE(box.checked(5));
        EXPECT_EQ(order(box), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    }
}

TEST_F(CheckListBoxTest, DraggingTheTopRowToTheBottomPutsItLast)
{
    CheckListBox box(nullptr, scale_, 200, 7 * 16);
    fillSeven(box);
    mouse(&box, QEvent::MouseButtonPress, onText(0, scale_));
    for (int row = 1; row <= 8; ++row) // past the last row clamps to it
        mouse(&box, QEvent::MouseMove, onText(row, scale_));
    mouse(&box, QEvent::MouseButtonRelease, onText(8, scale_));
    EXPECT_EQ(order(box), (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(box.selected(), 6);
    EXPECT_TRUE(box.checked(6)); // the item's flag went with it
    EXPECT_FALSE(box.dragging());
    // After the pen is up, moving does nothing.
    mouse(&box, QEvent::MouseMove, onText(0, scale_));
    EXPECT_EQ(box.selected(), 6);
    // Upwards, above the list: clamps to the first row.
    mouse(&box, QEvent::MouseButtonPress, onText(6, scale_));
    mouse(&box, QEvent::MouseMove, {60, -40});
    EXPECT_EQ(order(box), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(CheckListBoxTest, TapBelowTheLastRowDoesNothing)
{
    CheckListBox box(nullptr, scale_, 200, 10 * 16);
    fillSeven(box);
    box.select(2);
    mouse(&box, QEvent::MouseButtonPress, onText(7, scale_));
    mouse(&box, QEvent::MouseButtonPress, {5, 8 * 16 + 5});
    EXPECT_EQ(box.selected(), 2);
    EXPECT_FALSE(box.dragging());
    EXPECT_EQ(order(box), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(box.checked(0) && !box.checked(1));
}

TEST_F(CheckListBoxTest, MoveOperationsAndTheirEnds)
{
    CheckListBox box(nullptr, scale_, 200, 7 * 16);
    fillSeven(box);
    box.moveUp(); // first row: nothing
    EXPECT_EQ(order(box), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    box.moveDown();
    EXPECT_EQ(order(box), (std::vector<int>{1, 0, 2, 3, 4, 5, 6}));
    EXPECT_EQ(box.selected(), 1);
    box.moveToBottom();
    EXPECT_EQ(order(box), (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    box.moveDown(); // last row: nothing
    EXPECT_EQ(order(box), (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(box.selected(), 6);
    box.select(3);
    box.moveToTop();
    EXPECT_EQ(order(box), (std::vector<int>{4, 1, 2, 3, 5, 6, 0}));
    box.moveUp();
    EXPECT_EQ(box.selected(), 0);
    box.moveItem(2, 9); // out of range: nothing
    box.moveItem(-1, 2);
    EXPECT_EQ(order(box), (std::vector<int>{4, 1, 2, 3, 5, 6, 0}));
}

TEST_F(CheckListBoxTest, KeysMoveTheHighlightAndSpaceToggles)
{
    CheckListBox box(nullptr, scale_, 200, 7 * 16);
    fillSeven(box);
    key(&box, Qt::Key_Up);
    EXPECT_EQ(box.selected(), 0);
    key(&box, Qt::Key_Down);
    key(&box, Qt::Key_Down);
    key(&box, Qt::Key_Space);
    EXPECT_EQ(box.selected(), 2);
    EXPECT_FALSE(box.checked(2));
    key(&box, Qt::Key_End);
    key(&box, Qt::Key_Down);
    EXPECT_EQ(box.selected(), 6);
}

TEST_F(CheckListBoxTest, ThirtyFirstItemIsNotAddedUnlessUnlimited)
{
    CheckListBox box(nullptr, scale_, 200, 7 * 16);
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(box.addItem(QString::number(i), false, i));
    EXPECT_FALSE(box.addItem(QStringLiteral("30"), false, 30));
    EXPECT_EQ(box.count(), 30);
    EXPECT_EQ(box.data(29), 29);
    EXPECT_TRUE(box.addItem(QString(), false, 0) == false);

    CheckListBox big(nullptr, scale_, 200, 10 * 16, CheckListBox::kUnlimited);
    for (int i = 0; i < 308; ++i)
        ASSERT_TRUE(big.addItem(QString::number(i), true, i));
    EXPECT_EQ(big.count(), 308);
    EXPECT_FALSE(big.scroller().fits());
    EXPECT_EQ(big.scroller().maxTop(), 298);
    // A long text is cut to 100 characters.
    big.addItem(QString(150, QLatin1Char('x')), false, 0);
    EXPECT_EQ(big.text(308).size(), CheckListBox::kTextLimit);
}

TEST_F(CheckListBoxTest, ScrolledListHitsTheRowUnderThePen)
{
    CheckListBox box(nullptr, scale_, 200, 10 * 16, CheckListBox::kUnlimited);
    box.setFixedOrder(true);
    for (int i = 0; i < 50; ++i)
        box.addItem(QString::number(i), true, i);
    box.bar()->setValue(20);
    EXPECT_EQ(box.top(), 20);
    mouse(&box, QEvent::MouseButtonPress, {5, 2 * 16 + 4});
    EXPECT_FALSE(box.checked(22));
    // Fixed order: a tap on the text toggles too, and no drag starts.
    mouse(&box, QEvent::MouseButtonPress, onText(4, scale_));
    mouse(&box, QEvent::MouseMove, onText(8, scale_));
    EXPECT_EQ(box.selected(), 24);
    EXPECT_FALSE(box.checked(24));
    EXPECT_EQ(box.data(24), 24);
    // The keyboard keeps the highlight in view.
    for (int i = 0; i < 10; ++i)
        key(&box, Qt::Key_Down);
    EXPECT_EQ(box.selected(), 34);
    EXPECT_EQ(box.top(), 25);
}

TEST_F(CheckListBoxTest, RowPictureCheckHighlightAndWhiteGround)
{
    CheckListBox box(nullptr, scale_, 200, 7 * 16);
    box.addItem(QStringLiteral("checked"), true, 0);
    box.addItem(QStringLiteral("unchecked"), false, 1);
    box.resize(box.size());
    const QImage image = box.grab().toImage();
    // Highlighted first row from x 16 to the right edge (the hidden bar's place too).
    EXPECT_EQ(image.pixel(17, 1), CheckListBox::kSelectionFill.rgb());
    EXPECT_EQ(image.pixel(199, 15), CheckListBox::kSelectionFill.rgb());
    EXPECT_EQ(image.pixel(17, 17), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255));
    // The two check pictures differ, at (3, 16 i + 3).
    const QImage checkedBox = image.copy(3, 3, 11, 11), uncheckedBox = image.copy(3, 19, 11, 11);
    EXPECT_NE(checkedBox, uncheckedBox);
    EXPECT_NE(checkedBox.pixel(5, 5), qRgb(255, 255, 255));
}

} // namespace
} // namespace tb
