// The drop-down list: the fitted text, the open list's height and scrolling,
// opening only in the box, choosing, and which pictures the box draws where.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

#include "controls/DropDownList.h"
#include "controls/TextFit.h"
#include "platform/Drawing.h"
#include "platform/UiFont.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

// Drives a drop-down list on a real window and checks its geometry, its state and the pixels it
// draws. The box and arrow pictures are plain colours, so a single pixel tells which picture was
// drawn there. Entries and the chosen index live in the fixture, and the list fetches them through
// a callback when it is built or refilled. Choosing takes two steps: a click reports the list's id
// through onChosen, and onSelect with that id then takes over the entry and closes the list.
const QRgb kCap = qRgb(250, 0, 0), kMiddle = qRgb(0, 250, 0), kOpenArrow = qRgb(0, 0, 250),
           kClosedArrow = qRgb(250, 250, 0), kScreen = qRgb(40, 40, 40);

// A field-box strip whose left cap (x 0..4) and middle (2..8 stretched) differ:
// the cap colour sits at 0..1, so only the copied cap shows it.
QImage boxStrip(int k)
{
    QImage strip = test::solid(11 * k, 20 * k, kMiddle);
    for (int y = 0; y < 20 * k; ++y)
        for (int x = 0; x < 2 * k; ++x)
            strip.setPixel(x, y, kCap);
    return strip;
}

QStringList numbered(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("entry %1").arg(i);
    return out;
}

TEST(TextFitTest, KeepsWhatFitsAndDotsItsLastThreeButNeverTheFirst)
{
    test::app();
    const QFont font = createUiFont(12, 400, 0, false, 0);
    const QFontMetrics m(font);
    const QString text = QStringLiteral("Temperatures");
    const struct {
        QString prefix; // the width is this prefix's width
        QString expected;
    } cases[] = {
        {text, text},                               // fits exactly
        {QStringLiteral("Temper"), "Tem..."},       // six fit: the last three become dots
        {QStringLiteral("Temp"), "T..."},           // four fit
        {QStringLiteral("Te"), "T."},               // never the first character
        {QStringLiteral("T"), "T"},
    };
    // Taking the width from a prefix keeps the cases independent of the font's real advances. For
    // "Temper" six characters fit, so three stay and three become dots; for "Te" the first must
    // stay, which leaves room for one dot.
    for (const auto& c : cases)
        EXPECT_EQ(fitTextToWidth(text, m, m.horizontalAdvance(c.prefix)), c.expected) << c.prefix.toStdString();
    // Not even one character fits: the text stays as it is (the clip cuts it).
    EXPECT_EQ(fitTextToWidth(text, m, 0), text);
}

class DropDownListTest : public ::testing::Test {
protected:
    DropDownListTest()
    {
        // Large enough for the doubled open list, which reaches x 110 + 362 = 472 and y 132 + 300
        // = 432.
        window_.resize(480, 600);
        // A child counts as visible only under a shown parent, and has focus only in the active
        // window; the opening tests check both.
        window_.show();
        QApplication::setActiveWindow(&window_);
        arrows_.open = ImageSheet(test::solid(14, 20, kOpenArrow));
        arrows_.closed = ImageSheet(test::solid(14, 20, kClosedArrow));
    }
    DropDownList& make(int count, int shown, DisplayScale scale = {})
    {
        // Stored before the list is built, because tests read its text right after make() without
        // a refill.
        entries_ = numbered(count);
        shown_ = shown;
        // The doubled pictures stay in the fixture afterwards, so a test that uses both scales
        // makes its unscaled lists first.
        if (scale.scaleShift) {
            arrows_.open = ImageSheet(test::solid(28, 40, kOpenArrow));
            arrows_.closed = ImageSheet(test::solid(28, 40, kClosedArrow));
            box_ = ImageSheet(boxStrip(2));
        }
        // The arguments are left 55, top 47, box width 121 and open list width 181, all unscaled.
        // Assigning destroys the previous list, so a reference from an earlier make() must not be
        // used after this.
        list_ = std::make_unique<DropDownList>(55, 47, 121, 181, &window_, 30003, box_, arrows_, scale,
                                               [this](QStringList& e) {
                                                   e = entries_;
                                                   return shown_;
                                               });
        list_->onChosen = [this](int id) { chosen_.push_back(id); };
        list_->onDismissed = [this](int id) { dismissed_.push_back(id); };
        return *list_;
    }
    int firstVisibleRow() const
    {
        QListWidget* box = list_->listBox();
        // A point just inside the top left corner, so the entry found there is the first one in
        // view.
        return box->row(box->itemAt(QPoint(3, 3)));
    }
    void clickEntry(int row)
    {
        QListWidget* box = list_->listBox();
        const QPoint p = box->visualItemRect(box->item(row)).center();
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The last button argument is the state after the event: held on the press, none on
            // the release. The events go to the viewport, which is where an item view receives its
            // mouse input.
            QMouseEvent e(type, QPointF(p), box->viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(box->viewport(), &e);
        }
    }

    // Members are initialised in the order they are declared, and Qt does not allow a widget
    // without an application. This must therefore stay above window_.
    bool appReady_ = (test::app(), true);
    QWidget window_;
    DropDownArrows arrows_;
    ImageSheet box_{boxStrip(1)};
    QStringList entries_;
    int shown_ = 0;
    // Declared after window_, so it is destroyed before the window that is its parent.
    std::unique_ptr<DropDownList> list_;
    std::vector<int> chosen_, dismissed_;
};

TEST_F(DropDownListTest, OpenHeightFollowsTheEntriesUpTo150)
{
    // The heights fit 14 pixels an entry plus 3: 3 entries give 45 and 10 give 143. Eleven would
    // need 157 and are held at 150. At the doubled scale both the height and the limit double, to
    // 90 and 300.
    const struct {
        int count, scaleShift, height;
    } cases[] = {{3, 0, 45}, {10, 0, 143}, {11, 0, 150}, {40, 0, 150}, {3, 1, 90}, {40, 1, 300}};
    for (const auto& c : cases) {
        DropDownList& list = make(c.count, 0, DisplayScale::fromScale(c.scaleShift + 1));
        const int k = 1 << c.scaleShift;
        // The list starts at 66 while the box covers rows 47..66, so the open list overlaps the
        // last row of the box.
        EXPECT_EQ(list.listBox()->geometry(), QRect(55 * k, 66 * k, 181 * k, c.height)) << c.count;
        EXPECT_EQ(list.boxRect(), QRect(55 * k, 47 * k, 121 * k, 20 * k));
    }
}

TEST_F(DropDownListTest, OpensWithTheChosenEntryAtTheTop)
{
    DropDownList& list = make(40, 20);
    EXPECT_EQ(list.text(), "entry 20");
    ASSERT_TRUE(list.openAt(QPoint(60, 50)));
    EXPECT_TRUE(list.listBox()->verticalScrollBar()->isVisible());
    EXPECT_EQ(firstVisibleRow(), 20);
    list.close();

    // Near the end the list scrolls only as far as it can; the entry is still in view.
    list.setSelected(38);
    list.openAt(QPoint(60, 50));
    QListWidget* box = list.listBox();
    // About ten entries fit in 150 pixels, and only entry 39 follows 38, so 38 cannot be scrolled
    // up to the top.
    EXPECT_GT(firstVisibleRow(), 20);
    EXPECT_LT(firstVisibleRow(), 38);
    EXPECT_TRUE(box->viewport()->rect().intersects(box->visualItemRect(box->item(38))));
}

TEST_F(DropDownListTest, OpensOnlyInsideItsBox)
{
    DropDownList& list = make(5, 1);
    // The box covers x 55..175 and y 47..66; these points lie one pixel beyond its left, right,
    // top and bottom edge.
    for (QPoint outside : {QPoint(54, 50), QPoint(176, 50), QPoint(100, 46), QPoint(100, 67)})
        EXPECT_FALSE(list.openAt(outside)) << outside.x() << "," << outside.y();
    EXPECT_FALSE(list.isOpen());
    EXPECT_TRUE(list.listBox()->isHidden());
    // Two opposite corners, which still belong to the box.
    for (QPoint inside : {QPoint(55, 47), QPoint(175, 66)}) {
        EXPECT_TRUE(list.openAt(inside));
        EXPECT_TRUE(list.isOpen());
        EXPECT_TRUE(list.listBox()->isVisible());
        EXPECT_TRUE(list.listBox()->hasFocus());
        list.close();
        EXPECT_TRUE(list.listBox()->isHidden());
    }
}

TEST_F(DropDownListTest, ChoosingAnEntryNotifiesAndOnSelectTakesIt)
{
    DropDownList& list = make(5, 1);
    list.openAt(QPoint(60, 50));
    clickEntry(3);
    // The notification carries the list's id, not the row; the row is picked up later by onSelect.
    ASSERT_EQ(chosen_, std::vector<int>{30003});
    EXPECT_FALSE(list.onSelect(30002)); // another list's notification
    EXPECT_TRUE(list.isOpen());
    EXPECT_TRUE(list.onSelect(30003));
    EXPECT_EQ(list.selected(), 3);
    EXPECT_EQ(list.text(), "entry 3");
    EXPECT_FALSE(list.isOpen());
    EXPECT_TRUE(list.listBox()->isHidden());
}

TEST_F(DropDownListTest, EscapeClosesWithoutAChoice)
{
    DropDownList& list = make(5, 1);
    list.openAt(QPoint(60, 50));
    // Moves the highlight off entry 1 first, so that Escape has something to discard.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list.listBox(), &down);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(list.listBox(), &escape);
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(dismissed_, std::vector<int>{30003});
    EXPECT_TRUE(chosen_.empty());
    EXPECT_EQ(list.selected(), 1);
    EXPECT_EQ(list.text(), "entry 1");
}

TEST_F(DropDownListTest, RefillTakesTheNewEntriesSelectionAndHeight)
{
    // Starts with entry 30 chosen, an index the two new entries no longer have.
    DropDownList& list = make(40, 30);
    entries_ = numbered(2);
    shown_ = 1;
    list.refill();
    EXPECT_EQ(list.selected(), 1);
    EXPECT_EQ(list.text(), "entry 1");
    EXPECT_EQ(list.listBox()->count(), 2);
    // Two entries of 14 pixels plus 3, down from the limit of 150.
    EXPECT_EQ(list.listBox()->height(), 31);
}

TEST_F(DropDownListTest, DrawsCapBodyArrowAndKeepsTheTextOffTheArrow)
{
    entries_ = {QStringLiteral("A category name far too long for the box of this list")};
    for (int shift : {0, 1}) {
        DropDownList& list = make(1, 0, DisplayScale::fromScale(shift + 1));
        // Set after make(), which fills entries_ with its own numbered texts, and handed over by
        // the refill below.
        entries_ = {QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")};
        list.refill();
        const int k = 1 << shift;
        const int x = 55 * k, y = 47 * k, w = 121 * k;
        QImage dc = makeSurface(240 * k, 268 * k, QColor(kScreen));
        list.draw(dc, createUiFont(12, 400, 0, false, shift), Qt::black);
        EXPECT_EQ(dc.pixel(x, y + 10 * k), kCap);                  // left cap copied
        EXPECT_EQ(dc.pixel(x + 60 * k, y + k / 2), kMiddle);       // stretched middle, above the text
        EXPECT_EQ(dc.pixel(x + w - 19 * k - 1, y), kMiddle);       // body ends where the arrow starts
        // The arrow is 14 * k wide and ends with the box: unscaled, columns 162..175.
        EXPECT_EQ(dc.pixel(x + w - 14 * k, y + 10 * k), kClosedArrow);
        EXPECT_EQ(dc.pixel(x + w - 1, y + 19 * k), kClosedArrow);
        EXPECT_EQ(dc.pixel(x + w, y + 10 * k), kScreen);           // nothing drawn past the box
        // The over-long text never reaches the arrow.
        for (int yy = y; yy < y + 20 * k; ++yy)
            EXPECT_EQ(dc.pixel(x + w - 14 * k, yy), kClosedArrow);
        bool ink = false;
        // Black text is the only thing this dark inside the box: qGray gives 125 for the middle
        // colour and 85 for the cap. One dark pixel in the row is enough.
        for (int xx = x + 3 * k; xx < x + 40 * k; ++xx)
            ink |= qGray(dc.pixel(xx, y + 10 * k)) < 60;
        EXPECT_TRUE(ink) << "the text is drawn";

        list.openAt(list.boxRect().center());
        list.draw(dc, createUiFont(12, 400, 0, false, shift), Qt::black);
        // The middle of the arrow. The closed picture was drawn there before, so this also shows
        // that the second draw replaced it.
        EXPECT_EQ(dc.pixel(x + w - 7 * k, y + 10 * k), kOpenArrow);
    }
}

} // namespace
} // namespace tb
