// The main window driven as a user drives it: taps on the keypad's keys and the
// screen, keyboard characters, menu commands; the read-outs, the clipboard, the
// state files and what a restart brings back.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <QFontMetrics>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include "app/gui/KeyTooltips.h"
#include "app/gui/MainMenus.h"
#include "app/gui/MainWindow.h"
#include "app/gui/ModeListBoxes.h"
#include "app/gui/SingleInstance.h"

#include <QFileInfo>
#include <unistd.h>
#include "app/core/AppState.h"
#include "app/gui/WindowWarningSink.h"
#include "controls/MemoryPanel.h"
#include "engine/KeyCode.h"
#include "engine/RandomSource.h"
#include "gui/pages/KeyboardPage.h"
#include "gui/pages/PageTable.h"
#include "gui/pages/StatPlotPage.h"
#include "platform/QtText.h"
#include "platform/UiTexts.h"
#include "resources/AssetIds.h"
#include "resources/Resources.h"
#include "statistics/StatDataSet.h"
#include "skin/DigitFont.h"
#include "skin/MainScreen.h"
#include "skin/SkinFile.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/PageDriving.h"

namespace tb {
namespace {

using test::app;


// Runs the event loop for a while (timers, posted messages).
void pump(int ms = 0)
{
    // The loop tests the time after its body, so pump() with 0 still gives one full round of
    // events. With a longer time it goes round until ms have passed, which lets timers started by
    // a tap or a key fire.
    QElapsedTimer t;
    t.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents();
    } while (t.elapsed() < ms);
}

// One program run on a data folder: the state, the built-in skin and the window.
class ProgramRun {
public:
    // The state is built on warnings_ and random_, though neither stands in this initializer list:
    // both are declared before state_ and so exist by then.
    explicit ProgramRun(const QString& folder)
        : texts_(), skin_(res::asset(res::assetid::kBuiltinSkin), QStringLiteral("builtin")),
          state_(std::make_unique<AppState>(folder.toStdString(), warnings_, random_))
    {
        // The state is loaded before the skin, because the skin is loaded for the colour scheme
        // held in the settings.
        state_->load();
        skin_.load(0, state_->settings().colourScheme);
        MainWindowOptions options;
        options.sound = false;
        options.dataFolder = folder;
        window_ = std::make_unique<MainWindow>(*state_, skin_, DisplayScale::fromScale(1), texts_, options);
        // The sink went into the state before there was a window, so it gets its receiver only
        // here, once the window exists.
        warnings_.setReceiver(window_.get());
        // Messages are gathered rather than shown, so a test can count them and compare their
        // texts. The two vectors grow together: messages[i] has the kind kinds[i].
        window_->setMessageHandler([this](const QString& text, MessageKind kind) {
            messages.push_back(text);
            kinds.push_back(kind);
        });
        window_->show();
        pump();
    }
    // Leaving the scope is leaving the program. After an explicit quit() the second call finds no
    // window and returns at once.
    ~ProgramRun() { quit(); }

    // The Exit command, as the user leaves.
    void quit()
    {
        if (!window_)
            return;
        window_->runCommand(command::Exit);
        pump();
        // The window goes before the state because it was built on a reference to it. From here on
        // w(), state(), texts() and the read-outs must not be called, since they go through the
        // emptied pointers.
        window_.reset();
        state_.reset();
    }

    MainWindow& w() { return *window_; }
    AppState& state() { return *state_; }
    const SharedTexts& texts() { return state_->world().texts(); }
    // The index counts from 0, so field() without an argument reads the first field.
    QString field(int i = 0) { return toQString(texts().fieldText[std::size_t(i)]); }
    QString result() { return toQString(texts().resultText); }

    // The event is sent straight to the window and handled before sendEvent returns. Qt's choice
    // of the widget under the pointer is skipped, so the window gets the tap even where a child
    // widget lies at that point.
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button)
    {
        // Qt reports the buttons still down after the event: a press includes its own button,
        // while a release of the sole button leaves none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(p), QPointF(window_->mapToGlobal(p)), button, held, Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &e);
    }
    // A press does not run the event loop, unlike a release. A test of holding must therefore pump
    // for the hold time itself, between press() and release().
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { mouse(QEvent::MouseButtonPress, p, b); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonRelease, p, b);
        pump();
    }
    void tapAt(QPoint p)
    {
        press(p);
        release(p);
    }
    // Centre of the visible key with this plain code.
    QPoint keyAt(int code)
    {
        // The search compares the plain code only, never a shifted one, and skips hidden keys. A
        // code without a visible key adds a failure but does not stop the test, which then goes on
        // with the point (0, 0).
        for (const auto& k : window_->screen().keypad().keys())
            if (k->visible && k->code1 == code)
                return {(k->touchLeft + k->touchRight) / 2, (k->touchTop + k->touchBottom) / 2};
        ADD_FAILURE() << "no key with code " << code;
        return {};
    }
    void tapKey(int code) { tapAt(keyAt(code)); }
    // The statistics model selector's item (LIN, LOG, EXP, POW).
    void tapModel(int index)
    {
        // The models are picked by their place in the selector, counted from 0, and not by a key
        // code as in keyAt().
        const KeyButton& k = window_->screen().keypad().selector(SelectorId::Model)->item(index);
        tapAt({(k.touchLeft + k.touchRight) / 2, (k.touchTop + k.touchBottom) / 2});
    }

    // Only the key press is sent, with no release after it. The event goes to the window directly,
    // so keyboard focus does not matter.
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(window_.get(), &e);
        pump();
    }
    void type(const QString& chars)
    {
        // The Qt key number is 0, so the window can tell these keys by their text alone. Each
        // character is its own event, handled before the next one is sent.
        for (QChar c : chars)
            key(0, Qt::NoModifier, QString(c));
    }
    // A Mode-menu entry chosen as the user does.
    void chooseMode(int mode)
    {
        // A failed ASSERT in a helper returns from the helper only, so the calling test carries on
        // in the mode it was in.
        QAction* a = findCommand(window_->modeMenu(), command::ModeFirst + mode);
        ASSERT_NE(a, nullptr) << "mode " << mode << " is not in the Mode menu";
        a->trigger();
        pump();
    }
    void option(int command)
    {
        QAction* a = findCommand(window_->optionsMenu(), command);
        ASSERT_NE(a, nullptr) << "command " << command << " is not in the Options menu";
        // Triggering a disabled action does nothing in Qt, so without this check a grey command
        // would pass unnoticed here and fail later in a less clear place.
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        pump();
    }

    std::vector<QString> messages;
    std::vector<MessageKind> kinds;

private:
    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse: the state refers to warnings_ and random_, and the window to the state, the skin
    // and the texts, so each must come after what it uses.
    UiTexts texts_;
    WindowWarningSink warnings_;
    DefaultRandomSource random_;
    SkinFile skin_;
    std::unique_ptr<AppState> state_;
    std::unique_ptr<MainWindow> window_;
};

// Every test gets an empty folder of its own, so its first ProgramRun is a fresh start and a
// second one on the same folder is a restart. A run that is local to the test body ends before the
// folder is removed, because the fixture outlives the body.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() { app(); }
    QString folder() const { return dir_.path(); }
    std::string file(const char* name) const { return (dir_.path() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }
    QTemporaryDir dir_;
};

// The window icon waits for the first screen: it is the program's own picture,
// set once the window has painted.
TEST_F(MainWindowTest, TheWindowIconComesAfterTheFirstPaint)
{
    // The application's icon is shared by the whole process, so one set by an earlier test is
    // cleared first; otherwise the check below could pass without this window doing anything.
    QGuiApplication::setWindowIcon(QIcon());
    ProgramRun run(folder());
    pump(300); // the icon waits a little longer than the menu strip
    const QIcon icon = QGuiApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    // A widget without an icon of its own reports the application's, so this holds whether the
    // icon is set on the window or on the application.
    EXPECT_FALSE(run.w().windowIcon().isNull());
}

TEST_F(MainWindowTest, TypedCalculationIsCopiedToTheClipboard)
{
    ProgramRun run(folder());
    EXPECT_TRUE(std::filesystem::exists(file("set.dat"))) << "a first start writes set.dat at once";
    // The keys are worked off from left to right: 2+3 is 5, and 5*4 is 20. With precedence for the
    // multiplication it would be 14.
    run.type(QStringLiteral("2+3*4="));
    EXPECT_EQ(run.field(), QStringLiteral("20"));
    // Emptying the clipboard makes sure that the 20 found afterwards comes from Ctrl+C and not
    // from earlier text.
    QApplication::clipboard()->clear();
    run.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("20"));
}

TEST_F(MainWindowTest, KeypadTapsAndHardwareKeys)
{
    ProgramRun run(folder());
    // 7 + 8 = through the mouse path, so the touch rectangles and the key codes behind them are
    // checked as well as the sum.
    for (int code : {Key::Digit7, Key::Add, Key::Digit8, Key::Equals})
        run.tapKey(code);
    EXPECT_EQ(run.field(), QStringLiteral("15"));
    run.key(Qt::Key_Escape);
    EXPECT_EQ(run.field(), QStringLiteral("0"));
    run.type(QStringLiteral("12"));
    run.key(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(run.field(), QStringLiteral("1"));
    // The line so far is 1+2. Undo must bring back the 1, not clear the read-out and not work out
    // 3.
    run.type(QStringLiteral("+2"));
    run.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(run.field(), QStringLiteral("1")) << "undo";
}

TEST_F(MainWindowTest, DesktopKeysOfTheKeyboardMap)
{
    ProgramRun run(folder());
    run.type(QStringLiteral("2+3"));
    // Qt has two Enter keys: Key_Return on the main block and Key_Enter on the number pad, which
    // comes with KeypadModifier. Both must act as equals, so this block uses one for 2+3 and the
    // other for 2*4.
    run.key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(run.field(), QStringLiteral("5")) << "Enter is equals outside RPN";
    // The leading c clears the 5 that is left, so 2*4 starts afresh. In hex the same letter is a
    // digit, as shown further down.
    run.type(QStringLiteral("c2*4"));
    run.key(Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"));
    EXPECT_EQ(run.field(), QStringLiteral("8"));

    run.chooseMode(1);
    run.type(QStringLiteral("30s"));
    EXPECT_EQ(run.field(), QStringLiteral("0.5")) << "s takes the sine (degrees)";
    // I is the keypad's sticky SHIFT: 0.5 then I S is the arc sine.
    run.type(QStringLiteral("is"));
    EXPECT_EQ(run.field(), QStringLiteral("30"));
    EXPECT_FALSE(run.w().screen().keypad().shiftOn()) << "the tap clears SHIFT as a pen tap does";

    ASSERT_TRUE(run.w().tapKey(45)); // HEX
    pump();
    run.key(Qt::Key_Escape);
    // The space between the two digits enters nothing: the read-out is FF.
    run.type(QStringLiteral("F F"));
    EXPECT_EQ(run.field(), QStringLiteral("FF"));
    run.type(QStringLiteral("c"));
    EXPECT_EQ(run.field(), QStringLiteral("FFC")) << "in hex c is a digit";
    // Escape clears in hex too, where the letter c cannot.
    run.key(Qt::Key_Escape);
    EXPECT_EQ(run.field(), QStringLiteral("0"));

    // A form: Enter in the currency mode computes and moves on.
    run.chooseMode(4);
    // The currency mode has two fields, so moving on is (before + 1) % 2: from 0 to 1, and from 1
    // back to 0. The starting field is read rather than assumed.
    const int before = run.w().currentField();
    run.key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(run.w().currentField(), (before + 1) % 2);
}

TEST_F(MainWindowTest, KeypadKeysNameTheirKeyboardKeyInTheirTooltip)
{
    ProgramRun run(folder());
    run.chooseMode(1);
    // The tooltips object is found by its type among the window's children. It takes window
    // coordinates, the same ones that keyAt() returns.
    const KeyTooltips* tips = run.w().findChild<KeyTooltips*>();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->textAt(run.keyAt(Key::Sin)), QStringLiteral("Sin (键盘: S)"));
    EXPECT_EQ(tips->textAt(run.keyAt(Key::Digit7)), QStringLiteral("Digit7 (键盘: 7)"));
    EXPECT_EQ(tips->textAt(run.keyAt(Key::Clear)), QStringLiteral("Clear (键盘: Esc)"));
    // With SHIFT on the key shows its shifted code, which no keyboard key gives alone.
    run.type(QStringLiteral("i"));
    EXPECT_EQ(tips->textAt(run.keyAt(Key::Sin)), QStringLiteral("ArcSin"));
    // A point outside the keypad has no key and gives an empty text.
    EXPECT_EQ(tips->textAt(QPoint(-5, -5)), QString());
}

TEST_F(MainWindowTest, EveryModeIsReachableFromTheModeMenu)
{
    ProgramRun run(folder());
    struct Expect {
        int mode;
        int firstOption;
        bool timer;
    };
    // Each row holds the mode, the command that opens its Options menu, and whether the marker
    // timer runs. Mode 0 stands last so that the loop ends in it, which the check after the loop
    // relies on.
    for (const Expect& e : {Expect{1, command::FormatFloat, false}, Expect{2, command::Plot, false},
                            Expect{3, command::CopyResult, false}, Expect{4, command::CopyResult, true},
                            Expect{5, command::CopyResult, true}, Expect{6, command::CopyToPay, false},
                            Expect{0, command::FormatFloat, false}}) {
        SCOPED_TRACE(e.mode);
        run.chooseMode(e.mode);
        // The mode is held in the settings, the screen and the keypad, and a switch must bring all
        // three to the same value.
        EXPECT_EQ(toInt(run.state().settings().currentMode), e.mode);
        EXPECT_EQ(toInt(run.w().screen().mode()), e.mode);
        EXPECT_EQ(toInt(run.w().screen().keypad().mode()), e.mode);
        EXPECT_EQ(commandOf(run.w().optionsMenu().actions().value(0)), e.firstOption);
        EXPECT_TRUE(findCommand(run.w().modeMenu(), command::ModeFirst + e.mode)->isChecked());
        EXPECT_EQ(run.w().markerTimerRunning(), e.timer);
        // The unit database exists only while mode 3 is on, and the currency table only in mode 4.
        // Code that uses either must expect a null pointer in the other modes.
        EXPECT_EQ(run.state().unitDatabase() != nullptr, e.mode == 3);
        EXPECT_EQ(run.state().currencyTable() != nullptr, e.mode == 4);
        // The number of drop-down lists by mode: three for the units, two for the currencies, four
        // for the tip, none elsewhere.
        const std::size_t lists = e.mode == 3 ? 3 : e.mode == 4 ? 2 : e.mode == 6 ? 4 : 0;
        EXPECT_EQ(run.w().lists().ids().size(), lists);
    }
    // The program is still running here, so these files come from the mode switch and not from the
    // exit.
    EXPECT_TRUE(std::filesystem::exists(file("units_set.dat"))) << "leaving the unit converter saves";
    EXPECT_TRUE(std::filesystem::exists(file("currency.dat"))) << "leaving the currency converter saves";

    // The current mode again changes nothing: the typed entry stays.
    run.type(QStringLiteral("42"));
    run.chooseMode(0);
    EXPECT_EQ(run.field(), QStringLiteral("42"));
}

TEST_F(MainWindowTest, ConverterScreensComputeFromTheirInputs)
{
    ProgramRun run(folder());
    run.chooseMode(3);
    // Fresh start: Acceleration, centigal to centimeter/second².
    run.type(QStringLiteral("100"));
    EXPECT_EQ(run.result(), QStringLiteral("1"));
    run.chooseMode(6);
    run.type(QStringLiteral("100"));
    EXPECT_EQ(run.result(), QStringLiteral("104.76")); // as tallybrook-keys --mode tip 1 0 0 shows it
    // Nothing is typed in this mode: the result must be there as soon as the screen opens, worked
    // out from the starting values, with the first field selected.
    run.chooseMode(5);
    EXPECT_EQ(run.w().currentField(), 0);
    EXPECT_EQ(run.result(), QStringLiteral("8,791.59")); // the fresh start's loan
}

TEST_F(MainWindowTest, FieldSelectionWrapsWithUpAndDownAndByTaps)
{
    ProgramRun run(folder());
    run.chooseMode(4);
    // The first field is chosen explicitly, so the wrap does not depend on where the mode starts.
    // With two fields, Up leads from 0 to 1 and Down from 1 back to 0.
    run.w().selectField(0);
    run.key(Qt::Key_Up);
    EXPECT_EQ(run.w().currentField(), 1) << "Up from the first field wraps to the last";
    // The window and the engines each keep an index of the current field, and the two must move
    // together. If they parted, keys would go to another field than the marked one.
    EXPECT_EQ(run.state().world().engines().currentIndex(), 1);
    run.key(Qt::Key_Down);
    EXPECT_EQ(run.w().currentField(), 0);
    run.chooseMode(5);
    // A tap in the third field's rectangle selects it.
    run.tapAt(run.w().devicePoint(120, 42 + 2 * 23 + 5));
    EXPECT_EQ(run.w().currentField(), 2);
    run.type(QStringLiteral("7"));
    EXPECT_EQ(run.field(2), QStringLiteral("7"));
}

TEST_F(MainWindowTest, TapWhileAListIsOpenOnlyClosesIt)
{
    ProgramRun run(folder());
    run.chooseMode(3);
    const QRect box = run.w().lists().boxRect(listid::Category);
    run.tapAt(box.center());
    EXPECT_EQ(run.w().lists().openList(), listid::Category);
    EXPECT_TRUE(run.w().lists().listWidget(listid::Category)->isVisible());
    // The same key is tapped twice. The first tap only closes the list and leaves 0; the second
    // enters the 5, which shows that nothing but the closing tap is swallowed.
    run.tapKey(Key::Digit5);
    EXPECT_FALSE(run.w().lists().isOpen());
    EXPECT_EQ(run.field(), QStringLiteral("0")) << "the closing tap is not a key";
    run.tapKey(Key::Digit5);
    EXPECT_EQ(run.field(), QStringLiteral("5"));
}

TEST_F(MainWindowTest, ChoosingAnotherCategoryRefillsTheUnitLists)
{
    ProgramRun run(folder());
    run.chooseMode(3);
    ModeListBoxes& lists = run.w().lists();
    const QStringList categories = lists.entries(listid::Category);
    const int computer = int(categories.indexOf(QStringLiteral("Computer")));
    // indexOf gives -1 for a missing name, and the number is used below as a row, so the test
    // stops here in that case.
    ASSERT_GE(computer, 0);
    const QStringList before = lists.entries(listid::From);
    run.tapAt(lists.boxRect(listid::Category).center());
    QListWidget* box = lists.listWidget(listid::Category);
    // Setting the current row is not yet a choice. The itemClicked signal, which Qt sends when an
    // item is clicked, is emitted by hand to complete it.
    box->setCurrentRow(computer);
    emit box->itemClicked(box->item(computer));
    pump();
    EXPECT_FALSE(lists.isOpen());
    EXPECT_EQ(lists.text(listid::Category), QStringLiteral("Computer"));
    EXPECT_NE(lists.entries(listid::From), before);
    // The row in the list and the position in the database are the same number, so the list must
    // keep the database's order.
    EXPECT_EQ(run.state().unitDatabase()->currentCategoryPosition(), computer);
}

TEST_F(MainWindowTest, HoldingMrOpensTheMemoryWindowWithoutRecalling)
{
    ProgramRun run(folder());
    // The register gets 5 and the read-out goes back to 0, so an unwanted recall would be seen at
    // once as a 5.
    run.type(QStringLiteral("5"));
    run.tapKey(Key::MemoryStore);
    run.key(Qt::Key_Escape);
    ASSERT_EQ(run.field(), QStringLiteral("0"));

    // The point is kept so that the release lands on the very spot that was pressed, now with the
    // panel open.
    const QPoint mr = run.keyAt(Key::MemoryRecall);
    run.press(mr);
    pump(700); // longer than the hold time
    EXPECT_TRUE(run.w().memoryPanelOpen());
    ASSERT_NE(run.w().memoryPanel(), nullptr);
    EXPECT_TRUE(run.w().memoryPanel()->isVisible());
    // While the panel is open the window's key handling is off, and it must be on again as soon as
    // the panel closes.
    EXPECT_FALSE(run.w().keyHandlingOn());
    run.release(mr);
    EXPECT_EQ(run.field(), QStringLiteral("0")) << "the hold does not recall";

    // The next tap anywhere closes the panel and does nothing else.
    run.tapKey(Key::Digit9);
    EXPECT_FALSE(run.w().memoryPanelOpen());
    EXPECT_TRUE(run.w().keyHandlingOn());
    EXPECT_EQ(run.field(), QStringLiteral("0"));

    // A plain tap recalls register 1.
    run.tapKey(Key::MemoryRecall);
    EXPECT_EQ(run.field(), QStringLiteral("5"));
}

TEST_F(MainWindowTest, MemoryWindowChoiceActsOnTheChosenRegister)
{
    ProgramRun run(folder());
    // The 8 is the value to be stored, and it must still be the current one when the panel acts.
    run.type(QStringLiteral("8"));
    // The right button is the hold.
    run.press(run.keyAt(Key::MemoryStore), Qt::RightButton);
    run.release(run.keyAt(Key::MemoryStore), Qt::RightButton);
    ASSERT_TRUE(run.w().memoryPanelOpen());
    // Rows count from 0, so this is the third register. The 8 must go there and register 0, the
    // one a plain tap uses, must stay empty.
    run.w().memoryPanel()->selectRow(2);
    run.w().memoryPanel()->carryOut();
    pump();
    EXPECT_FALSE(run.w().memoryPanelOpen());
    EXPECT_TRUE(run.w().keyHandlingOn());
    EXPECT_EQ(run.state().world().memory().decimalValue(2), 8);
    EXPECT_EQ(run.state().world().memory().decimalValue(0), 0);
}

TEST_F(MainWindowTest, PanelMenuOffersPasteOnlyForWritablePanels)
{
    ProgramRun run(folder());
    run.chooseMode(6);
    // One menu object serves all the panels. The reference is kept across the cases, and Paste is
    // enabled or greyed anew at each press.
    QMenu& menu = run.w().panelMenu();
    struct Case {
        int x, y;
        bool pasteEnabled;
    };
    // The first point lies on a panel that can be copied but not written to, the second on an
    // input that also takes a paste.
    for (const Case& c : {Case{100, 15, false}, Case{150, 140, true}}) {
        const QPoint p = run.w().devicePoint(c.x, c.y);
        run.press(p, Qt::RightButton);
        pump();
        EXPECT_TRUE(menu.isVisible()) << c.x << "," << c.y;
        EXPECT_EQ(findCommand(menu, command::Paste)->isEnabled(), c.pasteEnabled) << c.x << "," << c.y;
        // The menu is closed before the button is let go, so the next case starts with no menu
        // showing.
        menu.hide();
        run.release(p, Qt::RightButton);
    }
    // Copy from the menu takes the held panel's text.
    run.type(QStringLiteral("64"));
    const QPoint input = run.w().devicePoint(150, 140);
    run.press(input, Qt::RightButton);
    pump();
    findCommand(menu, command::PanelCopy)->trigger();
    menu.hide();
    run.release(input, Qt::RightButton);
    pump();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("64"));
}

TEST_F(MainWindowTest, PasteTakesNumbersOnlyAndSaysWhenItRefuses)
{
    ProgramRun run(folder());
    struct Case {
        const char* clip;
        const char* shown;
        bool refused;
    };
    // The cases share one program and build on each other: the refused abc must leave the 1,234.5
    // of the case before it, so the order matters. The last three show that spaces and line ends
    // around a number are dropped.
    for (const Case& c : {Case{"1,234.5", "1,234.5", false}, Case{"abc", "1,234.5", true}, Case{"-7", "-7", false},
                          Case{"42\n", "42", false}, Case{"  43 ", "43", false}, Case{"44\r\n", "44", false}}) {
        // Emptied for each case, so the count below is that of a single paste.
        run.messages.clear();
        QApplication::clipboard()->setText(QString::fromLatin1(c.clip));
        run.key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(run.field(), QString::fromLatin1(c.shown)) << c.clip;
        // This is an ASSERT because messages[0] is read next, which needs at least one entry.
        ASSERT_EQ(run.messages.size(), c.refused ? 1u : 0u) << c.clip;
        if (c.refused) {
            EXPECT_EQ(run.messages[0], UiTexts().qtext(41800));
        }
    }
}

// After a model's warning the keypad highlights the next model key pressed, so
// that key must be the model the coefficient keys use.
TEST_F(MainWindowTest, StatisticsModelKeyAfterAnErrorSelectsThatModel)
{
    ProgramRun run(folder());
    run.chooseMode(int(Mode::Statistics));
    using namespace StatKey;
    // The keys enter the pairs (0, 1) and (1, 2), which lie on y = x + 1. The x of 0 is there on
    // purpose: the logarithmic model needs ln x, which 0 does not have, while the straight line
    // fits exactly.
    for (KeyCode code : std::initializer_list<KeyCode>{Key::Digit0, AddX, Key::Digit1, AddY, Key::Digit1, AddX,
                                                       Key::Digit2, AddY})
        run.tapKey(code);
    run.tapModel(kLogarithmic);
    run.tapKey(CoefficientA);
    // The short wait gives a message time to arrive through the event loop before the messages are
    // counted.
    pump(20);
    ASSERT_EQ(run.messages.size(), 1u) << "ln 0: the logarithmic model has no fit";
    run.tapModel(kLinear);
    // The tap must change the model in the settings and not just the highlighted key, because the
    // next coefficient is worked out with the selected model.
    EXPECT_EQ(run.state().settings().selectedModel, kLinear);
    EXPECT_NE(run.field(), QStringLiteral("-error-"));
    run.key(Qt::Key_Escape);
    run.tapKey(StatKey::CoefficientA);
    pump(20);
    // The count is still 1, that of the earlier warning: the linear model adds none.
    EXPECT_EQ(run.messages.size(), 1u) << "the linear model fits y = x + 1";
    EXPECT_EQ(run.field(), QStringLiteral("1"));
}

TEST_F(MainWindowTest, OptionsMenuMarksAndLogic)
{
    ProgramRun run(folder());
    QMenu& options = run.w().optionsMenu();
    EXPECT_FALSE(findCommand(options, command::ShowStack)->isEnabled()) << "grey unless RPN";
    // This entry is RPN. Choosing it must also enable the stack command, which is grey under the
    // logic of a fresh start.
    run.option(command::LogicSimple + 2);
    EXPECT_TRUE(findCommand(options, command::LogicSimple + 2)->isChecked());
    EXPECT_TRUE(findCommand(options, command::ShowStack)->isEnabled());
    EXPECT_EQ(run.w().screen().hitPanels().size(), 4u) << "the four stack panels";
    // In RPN, Enter puts the 3 on the stack instead of acting as equals, and the plus then takes
    // both operands at once: 3 and 4 give 7.
    run.type(QStringLiteral("3"));
    run.key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    run.type(QStringLiteral("4+"));
    EXPECT_EQ(run.field(), QStringLiteral("7"));
    // Hiding the stack leaves one read-out panel of the four that can be hit.
    run.option(command::ShowStack);
    EXPECT_EQ(run.w().screen().hitPanels().size(), 1u);

    // Grouping is on in a fresh start, so choosing it once takes its mark away.
    run.option(command::Grouping);
    EXPECT_FALSE(findCommand(options, command::Grouping)->isChecked());
    // The number formats exclude each other, so the new mark removes the old one. The read-out
    // changes at once, without a key: the 7 is now shown with an exponent.
    run.option(command::FormatFloat + 1);
    EXPECT_TRUE(findCommand(options, command::FormatFloat + 1)->isChecked());
    EXPECT_FALSE(findCommand(options, command::FormatFloat)->isChecked());
    EXPECT_TRUE(run.field().contains(QLatin1Char('e'))) << run.field().toStdString();
}

TEST_F(MainWindowTest, StartingInAModeShowsWhatSwitchingToItShows)
{
    for (int mode = 1; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        {
            // This run ends with the block and leaves its mode in the state files. The next run on
            // the same folder then starts in that mode by itself.
            ProgramRun run(folder());
            run.chooseMode(mode);
        }
        ProgramRun run(folder());
        ASSERT_EQ(toInt(run.w().screen().mode()), mode);
        EXPECT_EQ(run.w().markerTimerRunning(), mode == 4 || mode == 5);
        const QImage started = run.w().screenImage();
        // Choosing the current mode again changes nothing, so the way back has to lead through
        // mode 0 for the screen to be really set up anew. The result must match the start pixel by
        // pixel.
        run.chooseMode(0);
        run.chooseMode(mode);
        EXPECT_EQ(run.w().screenImage(), started);
    }
}

TEST_F(MainWindowTest, EngineeringReadoutShowsTheOpenParenthesisCount)
{
    ProgramRun run(folder());
    run.chooseMode(1);
    run.option(command::LogicSimple + 1);
    const QRect area(28, 7, 12, 8);
    // Taken after the logic is chosen, so the picture already holds whatever that option changes
    // on the screen and only the count is left to differ.
    const QImage before = run.w().screenImage();
    const DigitFont font = DigitFont::builtIn(DigitFontId::Paren, DisplayScale::fromScale(1));
    // Builds the expected picture by drawing the label over the screen without a count.
    // drawForward returns where the next character begins, so "2(" is the 2 at x = 28 and the
    // parenthesis right after it. Only the area of the count is returned, so digits elsewhere on
    // the screen play no part in the comparison.
    const auto shown = [&](std::u16string_view label) {
        QImage image = before.copy();
        int x = 28;
        for (char16_t c : label)
            x = font.drawForward(c, image, x, 7, 233);
        return image.copy(area);
    };
    run.tapKey(Key::OpenParen);
    EXPECT_EQ(run.w().screenImage().copy(area), shown(u"1("));
    run.tapKey(Key::OpenParen);
    EXPECT_EQ(run.w().screenImage().copy(area), shown(u"2("));
    // The 3 gives the parenthesis a content to close. One of the two open ones is then closed, so
    // the count falls from 2 to 1.
    run.tapKey(Key::Digit3);
    run.tapKey(Key::CloseParen);
    EXPECT_EQ(run.w().screenImage().copy(area), shown(u"1("));
    // Equals closes what is still open, and the count disappears altogether instead of showing a
    // 0.
    run.tapKey(Key::Equals);
    EXPECT_EQ(run.w().screenImage().copy(area), before.copy(area));
}

TEST_F(MainWindowTest, EngineWarningsBecomeMessages)
{
    ProgramRun run(folder());
    run.chooseMode(2);
    // A regression key with no data warns.
    run.state().world().engines().routeKey(101);
    pump();
    EXPECT_EQ(run.messages, std::vector<QString>{toQString(res::text(40174))}); // not enough pairs
}

// Commands and keys whose pages are still to come reach the page table and say so.
TEST_F(MainWindowTest, PlotCommandOpensThePlotPage)
{
    ProgramRun run(folder());
    bool opened = false;
    // The page is modal, so runCommand does not return while it is open. The check is queued
    // beforehand and runs from the page's own event loop.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<PageWindow*>(QApplication::activeModalWidget());
        // All three must hold: a page window is active, its page is the plot, and the title is the
        // right one. The flag stays false if the timer finds no page.
        opened = w && dynamic_cast<StatPlotPage*>(&w->page()) && w->page().title() == QStringLiteral("绘图 (线状绘图)");
        // Whatever page has opened is closed, even a wrong one. Otherwise the test would hang in
        // runCommand instead of failing.
        if (w)
            w->page().command(Page::kDone);
    });
    run.w().runCommand(command::Plot);
    pump();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(run.messages.empty());
}

// A second line for a command or a key would never run: the first one wins.
TEST(PageTableTest, EachCommandAndKeyHasOneEntry)
{
    std::set<int> commands, keys;
    int entries = 0;
    for (const PageEntry& e : pageTable()) {
        ++entries;
        // A 0 in either place means that the entry has no command or no key. One of the two must
        // be there, since nothing could reach the entry otherwise.
        EXPECT_TRUE(e.command || e.key);
        EXPECT_TRUE(bool(e.run));
        if (e.command) {
            // insert() reports false for a value that is already in the set, which is how a
            // duplicate shows.
            EXPECT_TRUE(commands.insert(e.command).second) << "command " << e.command;
        }
        if (e.key) {
            EXPECT_TRUE(keys.insert(e.key).second) << "key " << e.key;
        }
    }
    // An empty table would pass every check in the loop, so a least number of entries is asked for
    // too.
    EXPECT_GE(entries, 12);
}

// Texts of the Options menus that are the window's own, not a command's string.
TEST_F(MainWindowTest, OptionsMenusNameTheMemorySubmenuAndTheTipPaste)
{
    ProgramRun run(folder());
    run.chooseMode(1);
    QMenu* memory = nullptr;
    // The loop keeps the last submenu it meets, and the title check below makes sure that it is
    // the memory one.
    for (QAction* a : run.w().optionsMenu().actions())
        if (a->menu())
            memory = a->menu();
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->title(), QStringLiteral("内存"));
    EXPECT_EQ(memory->actions().size(), 4);
    run.chooseMode(6);
    QAction* paste = findCommand(run.w().optionsMenu(), command::Paste);
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->text(), QStringLiteral("粘贴 \"总检查\""));
}

TEST_F(MainWindowTest, AboutBoxNamesTheVersionAndTheDataFolder)
{
    ProgramRun run(folder());
    run.w().runCommand(command::About);
    pump();
    // The command returns while the box is still open, so the box can be looked up by its object
    // name among the window's children.
    auto* box = run.w().findChild<QMessageBox*>(QStringLiteral("aboutBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Tallybrook"));
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("<b>Tallybrook</b> ")));
    EXPECT_TRUE(box->text().contains(
        QStringLiteral("A skinnable calculator with unit, currency, mortgage, tip and statistics modes.")));
    // The box shows HTML, so the folder's path has to be escaped: an & in it stands in the text as
    // &amp;.
    EXPECT_TRUE(box->text().endsWith(QStringLiteral("Data folder:<br>") + folder().toHtmlEscaped()));
    box->close();
    pump();
}

// The main menu's keyboard item opens the page of the whole map through its command.
TEST_F(MainWindowTest, KeyboardMenuItemListsTheMap)
{
    ProgramRun run(folder());
    QAction* item = findCommand(run.w().mainMenu(), command::KeyboardShortcuts);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("键盘快捷键..."));
    QStringList lines;
    int width = 0;
    bool ran = false;
    // The callback is set up before the command is triggered. It copies the lines and the width
    // out of the page, and ran tells whether it was called at all.
    test::whenPageRuns<KeyboardPage>(
        [&](KeyboardPage& page) {
            lines = page.textBox()->toPlainText().split(QLatin1Char('\n'));
            width = page.window()->width();
            // A key wider than its column would push its action to the next tab stop.
            const QFontMetrics metrics(page.textBox()->font());
            for (const QString& line : lines) {
                if (line.contains(QLatin1Char('\t'))) {
                    // section(tab, 0, 0) is the part before the first tab, the key's name.
                    // Headings have no tab and are passed over.
                    EXPECT_LT(metrics.horizontalAdvance(line.section(QLatin1Char('\t'), 0, 0)),
                              page.textBox()->tabStopDistance()) << line.toStdString();
                }
            }
        },
        &ran);
    item->trigger();
    pump();
    // The test stops here if the page never ran, because lines and width would still hold their
    // starting values.
    ASSERT_TRUE(ran);
    EXPECT_EQ(width, 240);
    // Enter has one line for each of its two meanings, equals and the RPN Enter, so neither may
    // replace the other.
    EXPECT_TRUE(lines.contains(QStringLiteral("Enter\tEquals")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Enter\tEnter (RPN)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("S\tSin")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Ctrl+M\t") + QString::fromLatin1(keyName(Key::MemoryStore).data())));
    // Y differs by mode: x^y in Engineering, Y DATA+ in Statistics, under their headings.
    EXPECT_EQ(lines.count(QStringLiteral("Y\t") + QString::fromLatin1(keyName(Key::Power).data())), 1);
    EXPECT_GE(lines.indexOf(QStringLiteral("统计")), 0);
    // The keys that reach the lists and menus close the page, under their own heading.
    EXPECT_GT(lines.indexOf(QStringLiteral("Alt+Down, F4\t打开列表")), lines.indexOf(QStringLiteral("统计")));
}

#ifdef TB_PROGRAM_EXE
TEST_F(MainWindowTest, KeyboardPageScreenshotDoublesAtScaleTwo)
{
    // Scale 2 must double both sides, from 240 by 294 to 480 by 588. A picture that was not
    // written loads as a null image of size 0 by 0 and fails the same check.
    for (int scale : {1, 2}) {
        const QString out = QDir(folder()).filePath(QStringLiteral("keyboard%1.png").arg(scale));
        QProcess p;
        p.start(QStringLiteral(TB_PROGRAM_EXE), {"--screenshot", out, "--page", "keyboard", "--scale", QString::number(scale),
                                                 "--data-dir", folder()});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(QImage(out).size(), QSize(240, 294) * scale);
    }
}
#endif

TEST_F(MainWindowTest, RestartRestoresWhatWasThere)
{
    // Kept outside the block, because the value is compared after the first run is gone.
    bool favourite = false;
    {
        ProgramRun run(folder());
        run.type(QStringLiteral("5"));
        run.tapKey(Key::MemoryStore);
        run.chooseMode(1);
        run.option(command::FormatFloat + 1);
        run.chooseMode(2);
        run.type(QStringLiteral("3"));
        // The 3 just typed becomes the only x value, which nX() must report as 1 after the
        // restart.
        run.w().keypadKey(104); // x+
        run.chooseMode(6);
        run.type(QStringLiteral("80"));
        run.state().tipLists().choose(TipLists::Tip, 2, run.state().tipMode());
        ConstantLibrary& constants = run.state().constants();
        // The flag is turned to the opposite of what it is, so a restart that merely brought back
        // the default would be noticed.
        favourite = !constants.records()[0].favourite;
        constants.setFavourite(0, favourite);
        // Hiding a mode takes its entry out of the Mode menu. After the restart mode 5 must be
        // missing, while mode 6 is still there.
        run.state().modeList().setShown(5, false);
        // The mode chosen last is the one the restart must begin in, and its number format is the
        // one changed above.
        run.chooseMode(1);
        run.quit();
    }
    ProgramRun again(folder());
    const Settings& s = again.state().settings();
    EXPECT_EQ(s.currentMode, Mode::Engineering);
    EXPECT_EQ(s.displayMode, 1);
    EXPECT_TRUE(again.state().world().memory().isInUse());
    EXPECT_EQ(again.state().world().memory().decimalValue(0), 5);
    EXPECT_EQ(again.state().statistics().nX(), 1u);
    EXPECT_EQ(again.state().tipLists().tip.selectedIndex(), 2);
    EXPECT_EQ(again.state().tipMode().amount(), 80);
    EXPECT_EQ(again.state().constants().records()[0].favourite, favourite);
    EXPECT_EQ(findCommand(again.w().modeMenu(), command::ModeFirst + 5), nullptr);
    EXPECT_NE(findCommand(again.w().modeMenu(), command::ModeFirst + 6), nullptr);
    EXPECT_TRUE(findCommand(again.w().optionsMenu(), command::FormatFloat + 1)->isChecked());
    again.chooseMode(6);
    EXPECT_EQ(again.field(), QStringLiteral("80"));
}

// The instance serves at the very start, so a second start that comes while the
// first is still making its window is answered; that knock waits for the window.
// (The knocks come from other threads, as from other processes: the instance
// answers from its event loop.)
TEST(SingleInstanceTest, AKnockIsAnsweredAndAnEarlyKnockWaitsForTheWindow)
{
    app();
    // The process number is part of the key, so test programs running at the same time do not
    // answer each other's knocks.
    const QString key = QStringLiteral("%1/tallybrook-test-%2").arg(QDir::tempPath()).arg(QCoreApplication::applicationPid());
    auto knockFromAnotherThread = [&key] {
        auto answer = std::async(std::launch::async, [&key] { return SingleInstance(key).knock(2000); });
        // Waiting in a plain get() would stop this thread's event loop, and that loop is what has
        // to answer the knock. So the future is polled every 5 ms and events are handled in
        // between.
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return answer.get();
    };
    EXPECT_FALSE(knockFromAnotherThread()) << "nobody serves yet";
    SingleInstance first(key);
    ASSERT_TRUE(first.serve());
    EXPECT_TRUE(knockFromAnotherThread()) << "the first start is running";
    pump(50);
    int activations = 0;
    first.setOnActivate([&] { ++activations; });
    // There is no pump between setting the handler and this check: the waiting knock is handed
    // over within setOnActivate itself.
    EXPECT_EQ(activations, 1) << "the knock that came before the window";
    EXPECT_TRUE(knockFromAnotherThread());
    pump(50);
    // With the handler in place a knock activates once, so the count goes from 1 to 2.
    EXPECT_EQ(activations, 2);
}

// The socket is not a name in the shared temporary folder, where another user
// could put one first: it lies in a folder only this user can enter.
TEST(SingleInstanceTest, SocketLivesInAPrivateFolder)
{
    app();
    const QString key = SingleInstance::keyFor(QStringLiteral("/some/data/folder"));
    ASSERT_FALSE(key.isEmpty());
    // The key is an absolute path whose last part is the socket, so the part before it is the
    // folder looked at next.
    ASSERT_TRUE(key.startsWith(QLatin1Char('/')));
    const QFileInfo folder(QFileInfo(key).path());
    EXPECT_EQ(folder.ownerId(), ::getuid());
    // A single bit for the group or for others is enough to fail: a folder with mode 0700 passes,
    // one with 0750 does not.
    EXPECT_FALSE(folder.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
                                         | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup));
    // Each data folder has its own key, so programs on different folders can run side by side.
    EXPECT_NE(key, SingleInstance::keyFor(QStringLiteral("/another/folder")));
}

#ifdef TB_PROGRAM_EXE
// The program itself: a second start while one runs ends at once and leaves the first alone.
TEST_F(MainWindowTest, SecondStartHandsOverAndExits)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(TB_PROGRAM_EXE), {QStringLiteral("--data-dir"), folder()});
    ASSERT_TRUE(first.waitForStarted());
    // The first start writes set.dat before its window shows; give it time to listen.
    QElapsedTimer t;
    t.start();
    // The wait ends after ten seconds at the latest, so a program that fails to start cannot hang
    // the test.
    while (!std::filesystem::exists(file("set.dat")) && t.elapsed() < 10000)
        QThread::msleep(20);
    QThread::msleep(300);
    // The file's bytes are kept for comparison: the second start must not write to the folder that
    // the first is using.
    std::ifstream in(file("set.dat"), std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), {});

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(TB_PROGRAM_EXE), {QStringLiteral("--data-dir"), folder()});
    ASSERT_TRUE(second.waitForFinished(5000)) << "the second start must end by itself";
    // The exit code means something only after a normal exit, so that is checked as well.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    std::ifstream again(file("set.dat"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
    first.kill();
    // The program is waited for after the kill, so it is gone before the fixture removes its
    // folder.
    first.waitForFinished();
}

// Asked to end by a signal, the program closes in order and saves its state.
TEST_F(MainWindowTest, TerminationSignalSavesTheState)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TB_PROGRAM_EXE), {QStringLiteral("--data-dir"), folder()});
    ASSERT_TRUE(program.waitForStarted());
    QElapsedTimer t;
    t.start();
    while (!std::filesystem::exists(file("set.dat")) && t.elapsed() < 10000)
        QThread::msleep(20);
    QThread::msleep(300);
    // The start has already written this file. With it removed, finding it again at the end proves
    // that it was written during the shutdown.
    std::filesystem::remove(file("set.dat"));
    program.terminate(); // SIGTERM
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(file("set.dat"))) << "the state is written on the way out";
}

TEST_F(MainWindowTest, ScreenshotShowsTheWindowScreenAfterKeys)
{
    const QString png = folder() + QStringLiteral("/shot.png");
    QProcess p;
    p.start(QStringLiteral(TB_PROGRAM_EXE), {QStringLiteral("--screenshot"), png, QStringLiteral("--mode"),
                                             QStringLiteral("units"), QStringLiteral("--keys"), QStringLiteral("1 2")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage image(png);
    // The size is that of the screen at scale 1; a missing or unreadable picture would give 0 by
    // 0.
    EXPECT_EQ(image.size(), QSize(240, 268));
    EXPECT_FALSE(std::filesystem::exists(file("set.dat"))) << "without --data-dir nothing is written";
}
#endif

} // namespace
} // namespace tb
