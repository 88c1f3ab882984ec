// The recent-calculations list: how each kind of line is drawn, scrolling by
// the list scroller, and the clear button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "controls/ListScroller.h"
#include "gui/pages/RecentCalculationsDialog.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

// Checks the list of past calculations at three levels: the scroller's arithmetic, the view's
// drawing and row hit-testing, and the dialog's buttons. The scroller is tried without a bar
// first, then coupled to one. The view tests hand in lines built by the small helpers here and
// read pixels back from a grabbed picture, while the dialog tests work by clicks and sent wheel
// events. At scale 1 a row is 14 pixels high and a page holds 14 rows, and many of the expected
// numbers follow from that.
TapeLine value(std::u16string text, std::u16string op = {}) { return {TapeLine::Value, std::move(text), std::move(op)}; }
TapeLine header(std::u16string text) { return {TapeLine::Header, std::move(text), {}}; }
TapeLine placeholder(std::u16string text) { return {TapeLine::Placeholder, std::move(text), {}}; }

TapeLineList values(int n)
{
    // The n rows are alike, so tests using them can count and scroll but cannot tell one row from
    // another by its look.
    TapeLineList lines;
    for (int i = 0; i < n; ++i)
        lines.push_back(value(u"1", u"+"));
    return lines;
}

// Columns [x0, x1) of row `row` holding pixels of `colour`-ish ink (darker than light grey).
int inkColumns(const QImage& image, int row, int x0, int x1, int rowHeight = 14)
{
    // A column counts once however many dark pixels it holds, so the result lies between 0 and x1
    // - x0. The row's first and last pixel lines are left out: row 1 is read from y 15 to 26.
    int n = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = row * rowHeight + 1; y < (row + 1) * rowHeight - 1; ++y)
            if (qGray(image.pixel(x, y)) < 200) {
                ++n;
                break;
            }
    return n;
}

TEST(ListScrollerTest, KeepsTopWithinTheRows)
{
    ListScroller s(nullptr, 30, 14);
    EXPECT_EQ(s.maxTop(), 16);
    EXPECT_FALSE(s.fits());
    // A page step keeps one row in sight, so it moves 13: from 0 to 13, from 16 back to 3, and
    // from 10 to 23, which is cut to 16. Thumb positions are cut the same way, 99 to 16 and -4 to
    // 0.
    const struct {
        ListScroller::Request request;
        int thumb, from, to;
    } cases[] = {
        {ListScroller::LineUp, 0, 0, 0},       {ListScroller::LineDown, 0, 0, 1},
        {ListScroller::PageDown, 0, 0, 13},    {ListScroller::PageDown, 0, 10, 16},
        {ListScroller::PageUp, 0, 16, 3},      {ListScroller::PageUp, 0, 5, 0},
        {ListScroller::ThumbTrack, 99, 0, 16}, {ListScroller::ThumbPosition, -4, 5, 0},
        {ListScroller::ToBottom, 0, 2, 16},    {ListScroller::ToTop, 0, 9, 0},
        {ListScroller::EndScroll, 0, 7, 7},
    };
    for (const auto& c : cases) {
        s.setTop(c.from);
        EXPECT_EQ(s.scroll(c.request, c.thumb), c.from != c.to) << c.request << " from " << c.from;
        EXPECT_EQ(s.top(), c.to) << c.request << " from " << c.from;
    }
    // The table leaves the top at 7. Row 29 lies below the page, so the top moves just far enough
    // to show it last, 29 - 13 = 16; row 2 lies above and becomes the top itself.
    s.ensureVisible(29);
    EXPECT_EQ(s.top(), 16);
    s.ensureVisible(2);
    EXPECT_EQ(s.top(), 2);
    s.ensureVisible(20); // the last of the page: top + page - 1
    EXPECT_EQ(s.top(), 7);
    // Shrinking below the top pulls it back; an unchanged count is no change.
    s.setTop(16);
    EXPECT_FALSE(s.setCount(30));
    // With 20 rows the last possible top is 6, so 16 no longer holds; 5 rows are fewer than a
    // page, which leaves only 0.
    EXPECT_TRUE(s.setCount(20));
    EXPECT_EQ(s.top(), 6);
    EXPECT_TRUE(s.setCount(5));
    EXPECT_EQ(s.top(), 0);
    EXPECT_TRUE(s.fits());
}

TEST(ListScrollerTest, DrivesTheBar)
{
    test::app();
    QScrollBar bar(Qt::Vertical);
    ListScroller s(&bar, 30, 14);
    EXPECT_EQ(bar.maximum(), 16);
    EXPECT_EQ(bar.pageStep(), 14);
    s.scroll(ListScroller::PageDown);
    EXPECT_EQ(bar.value(), 13);
    s.setCount(14);
    EXPECT_TRUE(bar.isHidden()); // every row fits
    EXPECT_EQ(bar.value(), 0);
}

class RecentCalculationsTest : public ::testing::Test {
protected:
    QImage rows(RecentLinesView& view)
    {
        // Grabbing just the rows' width leaves the scroll bar out, and RGB32 gives opaque pixels
        // that compare equal to qRgb().
        return view.grab(QRect(0, 0, view.rowsWidth(), view.height())).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The comma expression runs test::app() while the fixture is built, so the application exists
    // before a test body makes its first widget.
    bool appReady_ = (test::app(), true);
    DisplayScale scale_{};
};

TEST_F(RecentCalculationsTest, DrawsEachKindOfLine)
{
    RecentLinesView view(nullptr, scale_);
    view.setLines({header(u" Field "), value(u"2", u"+"), value(u"14"), placeholder(u"<空的>"), value(u"", u"=")});
    // 224 pixels of rows plus 13 for the bar; 198 is 14 rows of 14 with 2 pixels over.
    EXPECT_EQ(view.size(), QSize(224 + 13, 198));
    const QImage image = rows(view);

    // Header: the rule at mid height across the row, the label on white over it from x 9.
    EXPECT_LT(qGray(image.pixel(220, 7)), 60);
    EXPECT_LT(qGray(image.pixel(3, 7)), 60);
    EXPECT_EQ(inkColumns(image, 0, 0, 9), 9);      // only the rule left of the label
    EXPECT_GT(inkColumns(image, 0, 9, 60), 0);
    bool gap = false; // the opaque label interrupts the rule
    for (int x = 9; x < 60; ++x)
        gap |= image.pixel(x, 7) == qRgb(255, 255, 255);
    EXPECT_TRUE(gap);

    // Value lines: the number right-aligned in the first 164 pixels, the operator
    // centred in the last 60.
    EXPECT_GT(inkColumns(image, 1, 150, 164), 0);
    EXPECT_EQ(inkColumns(image, 1, 0, 140), 0);
    EXPECT_GT(inkColumns(image, 1, 188, 200), 0);
    EXPECT_EQ(inkColumns(image, 1, 164, 180), 0);
    EXPECT_EQ(inkColumns(image, 1, 208, 224), 0);
    EXPECT_EQ(inkColumns(image, 2, 164, 224), 0); // no operator
    EXPECT_GT(inkColumns(image, 4, 188, 200), 0);  // an operator line without a number
    EXPECT_EQ(inkColumns(image, 4, 0, 164), 0);

    // Placeholder: centred, in grey.
    EXPECT_EQ(inkColumns(image, 3, 0, 70), 0);
    EXPECT_EQ(inkColumns(image, 3, 154, 224), 0);
    bool grey = false, black = false;
    for (int x = 70; x < 154; ++x)
        for (int y = 43; y < 55; ++y) {
            const QRgb p = image.pixel(x, y);
            grey |= qGray(p) < 200 && qGray(p) > 60;
            black |= qGray(p) < 40;
        }
    EXPECT_TRUE(grey);
    EXPECT_FALSE(black);
}

TEST_F(RecentCalculationsTest, ScrollsWhenTheLinesDoNotFit)
{
    RecentLinesView view(nullptr, scale_);
    view.setLines(values(14));
    EXPECT_EQ(view.page(), 14);
    EXPECT_TRUE(view.bar()->isHidden());
    view.setLines(values(40));
    EXPECT_FALSE(view.bar()->isHidden());
    view.bar()->setValue(26);
    EXPECT_EQ(view.top(), 26);
    EXPECT_EQ(view.rowAt(0), 26);
    // 195 / 14 is 13, the last whole row, so 26 + 13 = 39; y 196 is where a fifteenth row would
    // begin.
    EXPECT_EQ(view.rowAt(195), 39);
    EXPECT_EQ(view.rowAt(196), -1); // the part row under the last

    RecentLinesView doubled(nullptr, DisplayScale::fromScale(2));
    EXPECT_EQ(doubled.size(), QSize(2 * (224 + 13), 2 * 198));
    doubled.setLines(values(20));
    EXPECT_EQ(doubled.rowAt(27), 0);
    EXPECT_EQ(doubled.rowAt(28), 1);
}

TEST_F(RecentCalculationsTest, ClearShowsTheRebuiltLinesAtTheirEnd)
{
    int clears = 0;
    RecentCalculationsDialog dialog(nullptr, scale_, values(3), [&] {
        ++clears;
        return values(30);
    });
    EXPECT_EQ(dialog.title(), "最近的计算...");
    EXPECT_EQ(dialog.view().top(), 0) << "three lines fit";
    dialog.clearButton()->click();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(dialog.view().lines().size(), 30u);
    EXPECT_EQ(dialog.view().top(), 16);
}

TEST_F(RecentCalculationsTest, OpensAtTheNewestLineAndTheWheelMovesThreeLines)
{
    RecentCalculationsDialog dialog(nullptr, scale_, values(40), {});
    RecentLinesView& view = dialog.view();
    EXPECT_EQ(view.top(), 26) << "the last line at the bottom";
    auto wheel = [&view](int notches) {
        const QPointF at(10, 10);
        // 120 is one wheel notch in Qt's units, and a positive one scrolls up: 26 - 3 = 23, then
        // 23 - 6 = 17, then 17 + 3 = 20.
        QWheelEvent e(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &e);
    };
    wheel(1);
    EXPECT_EQ(view.top(), 23);
    wheel(2);
    EXPECT_EQ(view.top(), 17);
    wheel(-1);
    EXPECT_EQ(view.top(), 20);
}

TEST_F(RecentCalculationsTest, WithoutACallbackClearPostsTheClearMessage)
{
    struct Poster final : MessagePoster {
        void post(ProgramMessage message, std::intptr_t, std::intptr_t) override { messages.push_back(message); }
        std::vector<int> messages;
    } poster;
    // With an empty callback the click goes to the poster instead, and the new lines arrive
    // separately through showClearedLines().
    RecentCalculationsDialog dialog(nullptr, scale_, values(3), {}, &poster);
    dialog.clearButton()->click();
    EXPECT_EQ(poster.messages, std::vector<int>{ClearTapesMessage});
    dialog.showClearedLines({placeholder(u"<空的>")});
    EXPECT_EQ(dialog.view().count(), 1);
}

TEST_F(RecentCalculationsTest, DoneEndsTheDialog)
{
    RecentCalculationsDialog dialog(nullptr, scale_, values(3), {});
    dialog.show();
    dialog.doneButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace tb
