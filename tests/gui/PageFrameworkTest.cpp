// The page framework: runs that keep the page's fields and free the run's
// controls, nesting, Done through the page, the menu bar, the control helper,
// the link control and the title strip.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "gui/pages/LinkControl.h"
#include "gui/pages/Page.h"
#include "gui/pages/PageMenuBar.h"
#include "gui/pages/PageShelf.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

// Runs `inside` once the modal loop of the next run has started.
void whenRunning(std::function<void()> inside) { QTimer::singleShot(0, std::move(inside)); }

// A page with one button that records its runs and commands. The using lines make control() and
// menuBar() public here, so that tests can call them from outside the page.
class CountingPage : public Page {
public:
    using Page::Page;
    using Page::control;
    using Page::menuBar;

    int inits = 0, ends = 0;
    int keptChoice = 0;      // a field kept between runs
    bool refuseDone = false; // the page decides whether Done ends it
    std::vector<int> commands;
    // A QPointer turns null when its button is destroyed, which is how a test can tell that a
    // run's controls are gone.
    QPointer<QPushButton> button;
    std::function<void(int)> onCommandHook;

protected:
    // Runs once for each run, not once for each page, so the button is built anew every time while
    // the plain fields keep their values.
    void onInitPage() override
    {
        ++inits;
        button = addButton(1049, QStringLiteral("删除"), {7, 232, 70, 23}, boldFont());
    }
    void onCommand(int id) override
    {
        // Recorded before anything is decided, so a refused Done appears in the list too.
        commands.push_back(id);
        if (onCommandHook)
            onCommandHook(id);
        if (id == kDone && refuseDone) {
            // The refusal works once: the flag clears itself and the next Done goes through.
            // Returning here keeps the base class from seeing the command, and that is what keeps
            // the run open.
            refuseDone = false;
            return;
        }
        Page::onCommand(id);
    }
    void onEndRun() override { ++ends; }
};

class PageFrameworkTest : public ::testing::Test {
protected:
    // The application has to exist before a test builds its first page window.
    void SetUp() override { test::app(); }
    DisplayScale scale_ = DisplayScale::fromScale(1);
};

TEST_F(PageFrameworkTest, RunsAnyNumberOfTimesKeepingItsFieldsAndFreeingTheRun)
{
    CountingPage page(scale_, QStringLiteral("统计列表"));
    EXPECT_FALSE(page.running());
    for (int run = 1; run <= 2; ++run) {
        QPointer<QPushButton> seen;
        // Has to be queued before runModal(), which does not return until the run ends. The zero
        // timer fires once the modal loop turns, when the window and its button exist.
        whenRunning([&] {
            ASSERT_TRUE(page.running());
            seen = page.button;
            EXPECT_EQ(page.control(1049).widget(), page.button.data());
            ++page.keptChoice;
            page.window()->doneButton()->click();
        });
        EXPECT_EQ(page.runModal(nullptr), 1);
        EXPECT_FALSE(page.running());
        EXPECT_TRUE(seen.isNull()) << "the run's controls go with its window";
        EXPECT_EQ(page.inits, run);
        EXPECT_EQ(page.ends, run);
    }
    // Each run added one to the same object's field, so the value came through the end of the
    // first run.
    EXPECT_EQ(page.keptChoice, 2);
    EXPECT_EQ(page.commands, (std::vector<int>{1, 1}));
}

TEST_F(PageFrameworkTest, DoneIsCommandOneAndThePageDecides)
{
    CountingPage page(scale_, QStringLiteral("t"));
    page.refuseDone = true;
    whenRunning([&] {
        page.window()->doneButton()->click(); // refused: still running
        EXPECT_TRUE(page.running());
        EXPECT_TRUE(page.window()->isVisible());
        // An empty menu bar by default.
        EXPECT_EQ(page.window()->findChild<PageMenuBar*>(), nullptr);
        page.window()->doneButton()->click();
    });
    EXPECT_EQ(page.runModal(nullptr), 1);
    // Two entries for one finished run: the refused click and the accepted one.
    EXPECT_EQ(page.commands, (std::vector<int>{1, 1}));
}

TEST_F(PageFrameworkTest, APageRunsAnotherOverItsWindow)
{
    CountingPage outer(scale_, QStringLiteral("outer")), inner(scale_, QStringLiteral("inner"));
    bool innerSawBoth = false, outerStillThere = false;
    // The hook runs inside the outer page's onCommand(), so the inner modal loop is nested in the
    // handling of the outer button's click.
    outer.onCommandHook = [&](int id) {
        // Done passes through this hook as well; without the test it would open the inner page
        // again.
        if (id != 1049)
            return;
        whenRunning([&] {
            innerSawBoth = inner.running() && outer.running() && inner.window()->parentWidget() == outer.window();
            // The refusal returns -1 at once and leaves the run in progress alone, as
            // outerStillThere confirms later.
            EXPECT_EQ(outer.runModal(nullptr), -1) << "a running page refuses a second run";
            inner.window()->doneButton()->click();
        });
        EXPECT_EQ(inner.runModal(outer.window()), 1);
        outerStillThere = outer.running() && outer.window()->isVisible();
    };
    whenRunning([&] {
        // This click returns only after the inner page has ended. The Done on the next line
        // therefore reaches the outer page second, giving the commands 1049 and then 1.
        outer.button->click();
        outer.window()->doneButton()->click();
    });
    EXPECT_EQ(outer.runModal(nullptr), 1);
    EXPECT_TRUE(innerSawBoth);
    EXPECT_TRUE(outerStillThere);
    EXPECT_FALSE(inner.running());
    EXPECT_EQ(outer.commands, (std::vector<int>{1049, 1}));
}

TEST_F(PageFrameworkTest, MenuBarEntriesSendTheirCommandsToThePage)
{
    CountingPage page(scale_, QStringLiteral("t"));
    // openRun() puts the window up without a modal loop, so the test can drive the page in a
    // straight line and must close the run itself.
    ASSERT_TRUE(page.openRun(nullptr));
    PageMenuBar& bar = page.menuBar();
    QToolButton* save = bar.addImageButton(40070, QStringLiteral("document-save"), QStringLiteral("保存"));
    bar.addItem(QStringLiteral("  保存..."), 40067);
    QMenu* popup = bar.addPopup(QStringLiteral("选择绘图"), {{QStringLiteral("线绘图"), 40056}, {QStringLiteral("-"), 0}});
    EXPECT_EQ(save->toolTip(), QStringLiteral("保存"));
    save->click();
    bar.button(40067)->click();
    popup->actions().front()->trigger();
    QCoreApplication::processEvents(); // popup commands arrive after the popup closes
    EXPECT_EQ(page.commands, (std::vector<int>{40070, 40067, 40056}));
    // The "-" entry counts as an action of its own, so two entries give two actions and front() is
    // the real command.
    EXPECT_EQ(popup->actions().size(), 2);
    // The Done command sets the run's result, which closeRun() then returns as 1.
    page.command(Page::kDone);
    EXPECT_EQ(page.closeRun(), 1);
}

TEST_F(PageFrameworkTest, ControlHelperPlacesInBasePixelsTimesTheScale)
{
    CountingPage page(DisplayScale::fromScale(2), QStringLiteral("t"));
    ASSERT_TRUE(page.openRun(nullptr));
    // The page is 240 by 294 in base pixels, doubled here. The button's {7, 232, 70, 23} becomes
    // {14, 464, 140, 46} in the same way.
    EXPECT_EQ(page.window()->size(), QSize(480, 588));
    EXPECT_EQ(page.button->geometry(), QRect(14, 464, 140, 46));
    ControlHelper c = page.control(1049);
    c.place(10, 20, 30, 40);
    EXPECT_EQ(page.button->geometry(), QRect(20, 40, 60, 80));
    c.disable();
    EXPECT_FALSE(page.button->isEnabled());
    c.enable();
    EXPECT_TRUE(page.button->isEnabled());
    // An unknown id gives a helper that tests as false rather than an error, so callers can check
    // it or simply call through it.
    EXPECT_FALSE(page.control(4242)) << "no such control";
    EXPECT_EQ(page.menuBar().font().pixelSize(), 22) << "the menu bar's text doubles too";
    page.control(4242).disable(); // harmless
    page.closeRun();
}

TEST_F(PageFrameworkTest, APageOfItsOwnSizeSitsOverTheOwner)
{
    CountingPage page(scale_, QStringLiteral("t"));
    // Set before openRun(), so that the window is created at this size instead of the usual 240 by
    // 294.
    page.setPageSize({210, 110});
    ASSERT_TRUE(page.openRun(nullptr));
    EXPECT_EQ(page.window()->size(), QSize(210, 110));
    page.closeRun();
}

TEST_F(PageFrameworkTest, TitleStripIsDrawnOnceAcrossThePage)
{
    for (int k : {1, 2}) {
        CountingPage page(DisplayScale::fromScale(k), QStringLiteral("统计列表"));
        ASSERT_TRUE(page.openRun(nullptr));
        const QImage image = page.window()->grab().toImage();
        SCOPED_TRACE(k);
        // The rule under the strip, k wide at 24k + 1; white above and below it.
        EXPECT_EQ(image.pixelColor(100 * k, 24 * k + 1), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(100 * k, 24 * k), QColor(Qt::white));
        // The rule fills rows 24k + 1 to 25k: row 25 at scale 1, rows 49 and 50 at scale 2. This
        // is the first row below it, 26 or 51.
        EXPECT_EQ(image.pixelColor(100 * k, 25 * k + 1), QColor(Qt::white));
        // The title's ink is dark blue, left in the strip.
        bool titleInk = false;
        for (int y = 0; y < 23 * k && !titleInk; ++y)
            for (int x = 8 * k; x < 80 * k && !titleInk; ++x) {
                const QColor c = image.pixelColor(x, y);
                // The limits are loose because smoothed glyph edges mix the ink with white; an
                // exact colour might match few pixels or none.
                titleInk = c.blue() > 100 && c.red() < 80 && c.green() < 80;
            }
        EXPECT_TRUE(titleInk);
        page.closeRun();
    }
}

TEST_F(PageFrameworkTest, LinkControlIsBlueAndPurpleWhilePressed)
{
    QWidget host;
    host.resize(200, 40);
    LinkControl link(QStringLiteral("更多信息..."), scale_, &host);
    link.setGeometry(0, 0, 140, 30);
    int clicks = 0;
    QObject::connect(&link, &QAbstractButton::clicked, [&] { ++clicks; });
    // Counts the pixels that match the colour exactly and checks along the way that more than half
    // the control is white. Blended edge pixels do not count, so callers ask for more than 20
    // rather than a fixed number.
    auto ink = [&](const QColor& want) {
        const QImage image = link.grab().toImage();
        int n = 0, white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                n += image.pixelColor(x, y) == want;
                white += image.pixelColor(x, y) == QColor(Qt::white);
            }
        EXPECT_GT(white, image.width() * image.height() / 2) << "on white";
        return n;
    };
    EXPECT_GT(ink(LinkControl::kLinkColour), 20);
    EXPECT_EQ(ink(LinkControl::kPressedColour), 0);
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.font().weight(), QFont::Medium);
    // setDown() changes only the pressed look and emits no clicked signal, so the count below is
    // 1, from click() alone.
    link.setDown(true);
    EXPECT_GT(ink(LinkControl::kPressedColour), 20);
    link.setDown(false);
    link.click();
    EXPECT_EQ(clicks, 1);
    // The text stands on the bottom edge: the top rows are blank.
    const QImage image = link.grab().toImage();
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(image.pixelColor(x, 2), QColor(Qt::white));
}

TEST_F(PageFrameworkTest, ShelfMakesEachPageOnFirstUseAndKeepsIt)
{
    PageShelf shelf;
    int made = 0;
    // The shelf keeps this function and calls it at the first run, so `made` is still 0 after
    // add(). What it captures by reference must outlive the shelf's use of it.
    shelf.add(23041, [&] {
        ++made;
        return std::make_unique<CountingPage>(scale_, QStringLiteral("统计总结"));
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(shelf.made(23041), nullptr);
    EXPECT_EQ(shelf.run(4711, nullptr), -1) << "no page for that command";
    for (int run = 0; run < 2; ++run) {
        // made() is asked when the timer fires, not when it is queued. Before the first run it
        // would still give null, as checked above.
        whenRunning([&] { shelf.made(23041)->command(Page::kDone); });
        EXPECT_EQ(shelf.run(23041, nullptr), 1);
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(static_cast<CountingPage*>(shelf.made(23041))->inits, 2);

    // View-only: opened without a modal loop and left open for a picture.
    shelf.setViewOnly(true);
    // A view-only run returns 0 immediately because no loop waits for Done. The page stays
    // running, so the test has to close it.
    EXPECT_EQ(shelf.run(23041, nullptr), 0);
    ASSERT_EQ(shelf.shown(), shelf.made(23041));
    EXPECT_TRUE(shelf.shown()->running());
    shelf.shown()->closeRun();
}

} // namespace
} // namespace tb
