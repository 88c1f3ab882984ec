// The memory window: captions, rows and their colours, stylus and arrow keys,
// clear all and cancel, and the messages it posts to the main window.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>

#include "controls/DialogMessages.h"
#include "controls/MemoryPanel.h"
#include "engine/ByteStream.h"
#include "engine/MemoryBank.h"
#include "engine/NumberSettings.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

// Comparing whole records means a test checks the message, wParam and lParam together, so a right
// message with a wrong row still fails.
struct Posted {
    int message;
    std::intptr_t wParam, lParam;
    bool operator==(const Posted&) const = default;
};

// Keeps messages in the order they were posted and delivers none of them. A test that counts in
// stages has to empty `posted` itself in between.
struct AllMessages final : MessagePoster {
    void post(ProgramMessage message, std::intptr_t wParam, std::intptr_t lParam) override
    {
        posted.push_back({message, wParam, lParam});
    }
    std::vector<Posted> posted;
};

void mouse(QWidget* w, QEvent::Type type, QPoint p)
{
    // A release reports no button as held, because the one that caused it is already up. Press and
    // move report the left button down, which makes a move count as a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, held, Qt::NoModifier);
    // sendEvent returns after the widget has handled the event, so expectations can follow at once
    // without an event loop.
    QApplication::sendEvent(w, &e);
}

using tb::test::key;

class MemoryPanelTest : public ::testing::Test {
protected:
    MemoryPanelTest()
    {
        window_.resize(240, 294);
        // A child widget counts as visible only while its parent is shown, and the tests check
        // isVisible() on the panel.
        window_.show();
        // Registers 1 ... 10 hold 10, 20, ... 100.
        std::vector<std::uint8_t> record{0xFF, 1};
        ByteWriter out(record);
        // The loop counts from 1 but rows and registers are indexed from 0: index 0 holds 10 and
        // index 2 holds 30.
        for (int i = 1; i <= 10; ++i)
            out.f64(10.0 * i);
        ByteReader in(record);
        bank_.loadState(in);
    }
    // Widget point on row r of the list, a little right of the text column.
    QPoint onRow(int r) const { return panel_.clientRect().topLeft() + QPoint(100, r * 13 + 6); }
    // Rows are 13 pixels high and the point is 6 below the row's top, so row 2 (y 26 to 38) is
    // touched at y 32.
    void tapRow(int r)
    {
        mouse(&panel_, QEvent::MouseButtonPress, onRow(r));
        mouse(&panel_, QEvent::MouseButtonRelease, onRow(r));
    }
    QImage picture() { return panel_.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The comma expression creates the application while the first member is initialised. It must
    // stay above window_ and panel_, since widgets cannot be built without a QApplication.
    bool appReady_ = (test::app(), true);
    NumberSettings settings_;
    MemoryBank bank_{settings_};
    AllMessages poster_;
    QWidget window_;
    // Declared last because it refers to the window, bank and poster above. It is also destroyed
    // first and so leaves its parent before window_ goes; otherwise window_ would try to delete a
    // member.
    MemoryPanel panel_{&window_, bank_, poster_, DisplayScale{}};
};

TEST_F(MemoryPanelTest, OpensHiddenAtItsPlaceAndCaptionsByAction)
{
    EXPECT_TRUE(panel_.isHidden());
    EXPECT_EQ(panel_.geometry(), QRect(82, 90, 154, 181));
    const std::pair<int, int> cases[] = {{21, 40054}, {22, 40057}, {23, 40055}, {24, 40056}};
    for (auto [action, caption] : cases) {
        // Starting from 5 makes the reset visible: open() has to bring both the selected row and
        // the bank's current register back to 0.
        bank_.setCurrent(5);
        panel_.open(action);
        EXPECT_EQ(panel_.caption(), uiText(caption)) << action;
        EXPECT_EQ(panel_.selectedRow(), 0);
        EXPECT_EQ(bank_.current(), 0);
        EXPECT_TRUE(panel_.isVisible());
        panel_.close();
    }
    EXPECT_TRUE(poster_.posted.empty()); // close() is the window's own and says nothing
}

TEST_F(MemoryPanelTest, TappingARowChoosesThatRegister)
{
    panel_.open(23);
    EXPECT_EQ(panel_.texts()[2], "30");
    tapRow(2);
    EXPECT_TRUE(panel_.isHidden());
    EXPECT_FALSE(panel_.isOpen());
    EXPECT_EQ(bank_.current(), 2);
    ASSERT_EQ(poster_.posted.size(), 1u);
    // wParam repeats the action that open() was given, and lParam is the row counted from 0.
    EXPECT_EQ(poster_.posted[0], (Posted{MemoryRegisterChosenMessage, 23, 2}));
}

TEST_F(MemoryPanelTest, SelectionFollowsTheStylusAndOnlyALiftOnARowActs)
{
    panel_.open(24);
    mouse(&panel_, QEvent::MouseButtonPress, onRow(1));
    mouse(&panel_, QEvent::MouseMove, onRow(4));
    EXPECT_EQ(panel_.selectedRow(), 4);
    EXPECT_EQ(bank_.current(), 4);
    // Lifting under the ten rows (y 130 and below) does nothing.
    mouse(&panel_, QEvent::MouseButtonRelease, panel_.clientRect().topLeft() + QPoint(100, 131));
    EXPECT_TRUE(panel_.isOpen());
    EXPECT_TRUE(poster_.posted.empty());

    // The press on row 9 does not count; the row under the stylus at the lift does, so 6 is
    // posted.
    mouse(&panel_, QEvent::MouseButtonPress, onRow(9));
    mouse(&panel_, QEvent::MouseMove, onRow(6));
    mouse(&panel_, QEvent::MouseButtonRelease, onRow(6));
    ASSERT_EQ(poster_.posted.size(), 1u);
    EXPECT_EQ(poster_.posted[0], (Posted{MemoryRegisterChosenMessage, 24, 6}));
}

TEST_F(MemoryPanelTest, ArrowKeysWrapAndEnterActs)
{
    panel_.open(21);
    // Up from row 0 wraps to 9 and Down from 9 wraps to 0. One more Down reaches row 1, which
    // Enter then posts.
    key(&panel_, Qt::Key_Up);
    EXPECT_EQ(panel_.selectedRow(), 9);
    EXPECT_EQ(bank_.current(), 9);
    key(&panel_, Qt::Key_Down);
    EXPECT_EQ(panel_.selectedRow(), 0);
    key(&panel_, Qt::Key_Down);
    key(&panel_, Qt::Key_Return);
    ASSERT_EQ(poster_.posted.size(), 1u);
    EXPECT_EQ(poster_.posted[0], (Posted{MemoryRegisterChosenMessage, 21, 1}));
    EXPECT_FALSE(panel_.isOpen());
}

TEST_F(MemoryPanelTest, ClearAllEmptiesEveryRegisterAndStaysOpen)
{
    panel_.open(22);
    tapRow(3);
    // The tap above posted its own message and closed the panel. Emptying the list leaves only
    // what clear all posts for the count below.
    poster_.posted.clear();
    panel_.open(22);
    key(&panel_, Qt::Key_Down);
    key(&panel_, Qt::Key_Down);
    panel_.clearAllButton()->click();
    EXPECT_TRUE(panel_.isOpen());
    EXPECT_FALSE(bank_.isInUse());
    for (const QString& t : panel_.texts())
        EXPECT_EQ(t, "0");
    // The highlighted row is still the one the action will use.
    EXPECT_EQ(bank_.current(), 2);
    ASSERT_EQ(poster_.posted.size(), 1u);
    EXPECT_EQ(poster_.posted[0].message, MemoriesChangedMessage);
}

TEST_F(MemoryPanelTest, CancelAndEscapeCloseWithoutAnAction)
{
    for (bool escape : {false, true}) {
        poster_.posted.clear();
        panel_.open(24);
        if (escape)
            key(&panel_, Qt::Key_Escape);
        else
            panel_.cancelButton()->click();
        EXPECT_TRUE(panel_.isHidden());
        ASSERT_EQ(poster_.posted.size(), 1u);
        EXPECT_EQ(poster_.posted[0].message, MemoryPanelClosedMessage);
        // Register 0 still holds its 10 after both ways out, although the panel was opened with an
        // action.
        EXPECT_DOUBLE_EQ(bank_.decimalValue(0), 10.0);
    }
}

TEST_F(MemoryPanelTest, RowColours)
{
    panel_.open(21);
    key(&panel_, Qt::Key_Down);
    key(&panel_, Qt::Key_Down); // row 2 selected
    const QImage image = picture();
    // Samples one pixel below the row's top and well to the right, away from the short numbers.
    // Even rows are white and odd rows green; the selection colour replaces the white that row 2
    // would otherwise have.
    auto at = [&](int row) { return image.pixel(panel_.clientRect().left() + 140, panel_.clientRect().top() + row * 13 + 1); };
    EXPECT_EQ(at(0), qRgb(255, 255, 255));
    EXPECT_EQ(at(1), qRgb(206, 228, 206));
    EXPECT_EQ(at(2), qRgb(0, 0, 127));
    EXPECT_EQ(at(3), qRgb(206, 228, 206));
    EXPECT_EQ(at(9), qRgb(206, 228, 206));
    // The selected row's text is white on the blue fill.
    bool whiteInk = false;
    // Row 2 starts 26 pixels down (2 * 13). The scan stays inside the row, and a single pure white
    // pixel is enough.
    for (int x = 2; x < 28; ++x)
        for (int y = 2; y < 12; ++y)
            whiteInk |= image.pixel(panel_.clientRect().left() + x, panel_.clientRect().top() + 26 + y) == qRgb(255, 255, 255);
    EXPECT_TRUE(whiteInk);
}

} // namespace
} // namespace tb
