// The Settings dialog opened through its command in a running window: values
// changed on each tab with synthetic events, Done or Cancel, then the window,
// "set.dat" after a restart, the three refusals of Done, the skin tab's removal
// through the uninstaller, and the skin preview and info pages.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include "app/core/AppState.h"
#include "app/core/Preferences.h"
#include "app/gui/MainWindow.h"
#include "app/gui/WindowWarningSink.h"
#include "controls/CheckListBox.h"
#include "engine/KeyCode.h"
#include "engine/RandomSource.h"
#include "gui/pages/Commands.h"
#include "gui/pages/LinkControl.h"
#include "gui/pages/PageMenuBar.h"
#include "gui/pages/SettingsPage.h"
#include "gui/pages/SkinRowsView.h"
#include "platform/QtText.h"
#include "platform/UiTexts.h"
#include "resources/AssetIds.h"
#include "resources/Resources.h"
#include "skin/KeyLayouts.h"
#include "skin/MainScreen.h"
#include "skin/SkinLibrary.h"
#include "tests/engine/ScratchFolderTest.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

using namespace settingscmd;

// Starts the program's window on a scratch folder, opens its Settings dialog by command and works
// the controls as a user would. The dialog runs its own event loop, so a test's steps are queued
// first and run inside that loop; the command returns once the dialog has closed. After that the
// test looks at the settings, the number shown, the menus or the skin in use. A restart is a
// second ProgramRun on the same folder, made after the first has been destroyed. Messages the
// dialog would show are recorded and answered by the run instead of being put on screen.
void pump()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents();
}

// Runs `inside` once the next modal loop runs.
void whenRunning(std::function<void()> inside) { QTimer::singleShot(0, std::move(inside)); }

// Finds the page in the topmost modal window. Null when no modal window is up, when it is not a
// PageWindow, or when its page is of another type.
template <class P> P* runningPage()
{
    auto* window = qobject_cast<PageWindow*>(QApplication::activeModalWidget());
    return window ? dynamic_cast<P*>(&window->page()) : nullptr;
}

// A user's pick in a combo box: the index, and the signal only a user's pick sends.
void pick(QComboBox* c, int index)
{
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_NE(c, nullptr);
    c->setCurrentIndex(index);
    // setCurrentIndex() does not send activated(), and a page that listens for a user's pick would
    // miss the change. Sending it by hand also covers picking the index that is already set.
    emit c->activated(index);
}

void press(Page& page, int id)
{
    // Buttons on the page carry their command number as object name; commands in the menu bar are
    // looked up there instead. click() does nothing on a disabled button, so a press can pass
    // without effect.
    QAbstractButton* b = page.window()->findChild<QAbstractButton*>(QString::number(id));
    if (!b)
        b = page.window()->pageMenuBar().button(id);
    ASSERT_NE(b, nullptr) << id;
    b->click();
}

// Clicking Done does not have to end the dialog: a refused one stays open, which tests see by
// page.running().
void done(Page& page) { page.window()->doneButton()->click(); }

void tap(QWidget* w, QPoint p)
{
    // The press has the left button in its held buttons and the release has none, as with a real
    // mouse. sendEvent() delivers at once, so the events can live on the stack.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

using tb::test::key;

// One message the dialog wanted to show, kept so that its text and kind can be checked.
struct Message {
    QString text;
    MessageKind kind;
};

// The tool's path as the build gives it, or its place in the build folder when no path was
// defined.
QString skinToolPath()
{
#ifdef TB_SKIN_EXE
    return QStringLiteral(TB_SKIN_EXE);
#else
    return QStringLiteral(TB_BINARY_DIR "/gui/tallybrook-skin");
#endif
}

// One program run on a data folder with its skin library, as main() builds it.
class ProgramRun {
public:
    ProgramRun(const std::string& folder, const QString& uninstaller)
        : preferences_(Preferences::pathIn(folder)),
          skins_(SkinLibraryOptions{QString::fromStdString(folder), uninstaller}),
          state_(std::make_unique<AppState>(folder, warnings_, random_))
    {
        // Preferences and state are read before the window exists, because the skin is chosen by
        // the stored skin id and colour scheme.
        preferences_.load();
        state_->load();
        SkinFile& skin = skins_.selectSkin(state_->settings().skinId, 0, state_->settings().colourScheme);
        MainWindowOptions options;
        options.sound = false;
        // The window gets pointers to the library and the preferences owned here, so both have to
        // outlive it.
        options.skins = &skins_;
        options.preferences = &preferences_;
        window_ = std::make_unique<MainWindow>(*state_, skin, DisplayScale::fromScale(1), texts_, options);
        // Warnings can be routed to the window only once it exists, so the sink is connected after
        // it is built.
        warnings_.setReceiver(window_.get());
        window_->show();
        pump();
    }
    // Exit runs while the window and the state behind it are still whole, and the pump lets posted
    // work finish. The window is then dropped before the objects it refers to.
    ~ProgramRun()
    {
        window_->runCommand(command::Exit);
        pump();
        window_.reset();
    }

    MainWindow& w() { return *window_; }
    AppState& state() { return *state_; }
    Settings& settings() { return state_->settings(); }
    SkinLibrary& skins() { return skins_; }
    // The text of the first field, which is where the tests read their result.
    QString main() { return toQString(state_->world().texts().fieldText[0]); }

    // Opens Settings through its command; `inside` drives the dialog and ends it
    // (a run a failed expectation left open is cancelled). Messages are recorded.
    void settingsDialog(std::function<void(SettingsPage&)> inside)
    {
        // Stays false if the dialog never opened, in which case the steps did not run; without the
        // check at the end such a test would pass with nothing tested.
        bool ran = false;
        // Queued before the command, since the command does not return until the dialog closes.
        // The timer fires inside the dialog's loop, when the page can be found.
        whenRunning([&] {
            SettingsPage* page = runningPage<SettingsPage>();
            ASSERT_NE(page, nullptr);
            ran = true;
            // Installed before the steps run, so no message box opens and waits for a click. The
            // handler reads answer at each call, which lets a test change its reply between two
            // presses.
            page->setMessages([this](const QString& text, MessageKind kind) {
                messages.push_back({text, kind});
                return answer;
            });
            inside(*page);
            // Steps that leave the dialog open, by a failed check or on purpose, would keep the
            // command from returning, so it is cancelled here.
            if (page->running() && page->window()->isVisible())
                page->window()->done(SettingsPage::Cancelled);
        });
        window_->runCommand(command::SettingsDialog);
        pump();
        EXPECT_TRUE(ran);
    }

    // Grows over the whole run and is not cleared between dialogs, so expected counts include
    // earlier messages.
    std::vector<Message> messages;
    // The reply given to a question; true agrees.
    bool answer = true;

private:
    UiTexts texts_;
    WindowWarningSink warnings_;
    DefaultRandomSource random_;
    Preferences preferences_;
    SkinLibrary skins_;
    std::unique_ptr<AppState> state_;
    // Last of the members, so it goes first if it has not been reset already, before the state,
    // skins and preferences it uses.
    std::unique_ptr<MainWindow> window_;
};

// Gives each test its scratch folder and the means to start the program on it, so a second start()
// in one test sees what the first run stored.
class SettingsDialogTest : public test::ScratchFolderTest {
protected:
    SettingsDialogTest() : ScratchFolderTest("tb-settings") {}

    // Tests pass another program here to see a removal fail; by default the real tool is used.
    std::unique_ptr<ProgramRun> start(const QString& uninstaller = skinToolPath())
    {
        return std::make_unique<ProgramRun>(dir, uninstaller);
    }
    QString path(const QString& name) const { return QDir(QString::fromStdString(dir)).filePath(name); }
    // A skin file registered as an installer would.
    QString install(const QString& name, const std::vector<std::uint8_t>& bytes)
    {
        // The file stays directly in the scratch folder and only its path goes into the registry.
        // Removing such a skin therefore drops the entry and leaves the file.
        const QString file = path(name + QStringLiteral(".skn"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        f.close();
        EXPECT_EQ(SkinRegistry::add(QString::fromStdString(dir), name, file), SkinRegistryFile::Edit::Done);
        return file;
    }
    // Compares the text as the list draws it, so an incompatible skin has to be looked up with its
    // leading mark. Gives -1 when there is no such row, which callers must check before using it
    // as an index.
    static int rowOf(const SettingsPage& page, const QString& nameText)
    {
        const auto& rows = page.skinList()->rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].nameText == nameText)
                return int(i);
        return -1;
    }

    // Set up with the fixture, before a test builds its first window.
    bool appReady_ = (test::app(), true);
};

// ---------------------------------------------------------------------------
// General and display tabs

TEST_F(SettingsDialogTest, PrecisionAndRpnHoldAfterARestart)
{
    {
        // The inner block ends the first run, window included, before the second one reads the
        // folder.
        auto run = start();
        run->settingsDialog([](SettingsPage& page) {
            EXPECT_EQ(page.tabs()->currentIndex(), SettingsPage::GeneralTab);
            pick(page.combo(Precision), 4);
            pick(page.combo(LogicChoice), 2);
            pick(page.combo(StartupMode), 4);
            page.checkBox(KeyClick)->click();
            done(page);
        });
        EXPECT_EQ(run->settings().precision, 4);
        EXPECT_EQ(run->settings().logic, Logic::Rpn);
        EXPECT_EQ(run->settings().startupMode, 4);
        EXPECT_FALSE(run->settings().keyClick);
        // RPN: 2 Enter 3 ÷ gives 0.6667 at four digits.
        ASSERT_TRUE(run->w().tapKey(Key::Digit2));
        ASSERT_TRUE(run->w().tapKey(kRpnEqualsCode)); // the = key is Enter now
        ASSERT_TRUE(run->w().tapKey(Key::Digit3));
        ASSERT_TRUE(run->w().tapKey(Key::Divide));
        pump();
        // 2 / 3 rounded to the four digits just picked.
        EXPECT_EQ(run->main(), QStringLiteral("0.6667"));
    }
    auto again = start();
    EXPECT_EQ(again->settings().precision, 4);
    EXPECT_EQ(again->settings().logic, Logic::Rpn);
    EXPECT_EQ(again->settings().currentMode, Mode::Currency); // the start-up mode
    EXPECT_FALSE(again->settings().keyClick);
    again->settingsDialog([](SettingsPage& page) {
        EXPECT_EQ(page.combo(Precision)->currentIndex(), 4);
        EXPECT_EQ(page.combo(LogicChoice)->currentIndex(), 2);
    });
}

TEST_F(SettingsDialogTest, SeparatorsFormatAndEnablingFollowTheCheckBoxes)
{
    auto run = start();
    run->settingsDialog([&](SettingsPage& page) {
        page.showTab(SettingsPage::DisplayTab);
        QComboBox* decimal = page.combo(DecimalSeparator);
        QComboBox* group = page.combo(GroupSeparator);
        // Regional starts ticked and holds both combos disabled. Once it is off, the group
        // separator also depends on Grouping, while the decimal one does not.
        ASSERT_TRUE(page.checkBox(Regional)->isChecked());
        EXPECT_FALSE(decimal->isEnabled());
        EXPECT_FALSE(group->isEnabled());
        page.checkBox(Regional)->click();
        EXPECT_TRUE(decimal->isEnabled());
        EXPECT_TRUE(group->isEnabled());
        page.checkBox(Grouping)->click(); // off: the group separator goes grey
        EXPECT_TRUE(decimal->isEnabled());
        EXPECT_FALSE(group->isEnabled());
        page.checkBox(Grouping)->click();
        // The order matters: the group separator starts as a comma, so picking a comma for the
        // decimal first would make the two equal for a moment and record a warning, and the list
        // of messages would not be empty.
        pick(group, 3);   // apostrophe
        pick(decimal, 1); // comma
        EXPECT_TRUE(run->messages.empty());
        pick(page.combo(DisplayMode), 3); // Fixed
        pick(page.combo(Precision), 2);
        done(page);
    });
    EXPECT_FALSE(run->settings().regional);
    EXPECT_EQ(run->state().world().numbers().decimalSeparator, u',');
    EXPECT_EQ(run->state().world().numbers().groupSeparator, u'\'');
    // 12345 comes out with the apostrophe after the thousands and, from Fixed with precision 2,
    // two zeros after the comma.
    for (int k : {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5, Key::Equals})
        run->w().keypadKey(k);
    EXPECT_EQ(run->main(), QStringLiteral("12'345,00"));
}

TEST_F(SettingsDialogTest, EqualSeparatorsWarnOnThePickAndOnDoneOnTheDisplayTab)
{
    auto run = start();
    run->settingsDialog([&](SettingsPage& page) {
        page.showTab(SettingsPage::DisplayTab);
        page.checkBox(Regional)->click();
        pick(page.combo(DecimalSeparator), 1); // comma, as the group separator
        ASSERT_EQ(run->messages.size(), 1u);
        EXPECT_EQ(run->messages[0].text, uiText(40059));
        EXPECT_EQ(run->messages[0].kind, MessageKind::Warning);
        // Done is pressed from another tab on purpose: the refusal has to bring the Display tab
        // back by itself.
        page.showTab(SettingsPage::GeneralTab);
        done(page);
        EXPECT_TRUE(page.running());
        EXPECT_EQ(page.tabs()->currentIndex(), SettingsPage::DisplayTab);
        // One message from the pick and one from Done; the next Done makes it three.
        EXPECT_EQ(run->messages.size(), 2u);
        // With regional on the combos are grey, and still compared.
        page.checkBox(Regional)->click();
        EXPECT_FALSE(page.combo(DecimalSeparator)->isEnabled());
        done(page);
        EXPECT_TRUE(page.running());
        EXPECT_EQ(run->messages.size(), 3u);
        press(page, Cancel);
    });
    // Neither the refused picks nor the click on Regional reach the settings after Cancel.
    EXPECT_EQ(run->settings().decimalSeparator, 0);
    EXPECT_TRUE(run->settings().regional);
}

TEST_F(SettingsDialogTest, SchemeAndFormatReachTheSkinAndTheOptionsMarks)
{
    auto run = start();
    // The colour is copied out before the dialog opens, because the current skin takes on the new
    // scheme afterwards.
    const std::uint32_t indigo = run->skins().currentSkin().schemeColour();
    run->settingsDialog([](SettingsPage& page) {
        pick(page.combo(ColourScheme), 2); // LCD
        pick(page.combo(DisplayMode), 1);  // Sci
        done(page);
    });
    EXPECT_EQ(run->settings().colourScheme, 2);
    EXPECT_NE(run->skins().currentSkin().schemeColour(), indigo);
    EXPECT_EQ(run->settings().displayMode, 1);
    int checked = 0;
    // The options menu holds other checkable commands too, so only the four format commands
    // starting at FormatFloat are considered. Exactly one may be ticked, and it has to be the
    // second.
    for (QAction* a : run->w().optionsMenu().actions())
        if (a->isChecked() && a->data().toInt() >= command::FormatFloat && a->data().toInt() <= command::FormatFloat + 3) {
            EXPECT_EQ(a->data().toInt(), command::FormatFloat + 1);
            ++checked;
        }
    EXPECT_EQ(checked, 1);
}

TEST_F(SettingsDialogTest, AStoredSeparatorTheComboCannotShowIsKeptUntilPicked)
{
    auto run = start();
    run->settings().regional = false;
    run->settings().decimalSeparator = 2; // space, set through the driver
    run->settingsDialog([](SettingsPage& page) {
        // The combo falls back to its first entry for a value it lacks. That is display only: Done
        // without a pick must leave the stored 2 alone.
        EXPECT_EQ(page.combo(DecimalSeparator)->currentIndex(), 0);
        done(page);
    });
    EXPECT_EQ(run->settings().decimalSeparator, 2);
    EXPECT_EQ(run->state().world().numbers().decimalSeparator, u' ');
    run->settingsDialog([](SettingsPage& page) {
        // The index is 0 already, so nothing on screen changes; the user's pick alone makes Done
        // store 0.
        pick(page.combo(DecimalSeparator), 0);
        done(page);
    });
    EXPECT_EQ(run->settings().decimalSeparator, 0);
}

TEST_F(SettingsDialogTest, DefaultsRefillTheControlsAndCancelChangesNothing)
{
    auto run = start();
    run->settings().precision = 3;
    run->settings().colourScheme = 2;
    run->state().modeList().setShown(3, false);
    // A copy, since settings() gives a reference and would show the later state.
    const Settings before = run->settings();
    run->settingsDialog([](SettingsPage& page) {
        EXPECT_EQ(page.combo(Precision)->currentIndex(), 3);
        page.checkBox(KeyClick)->click();
        // Refills the controls, not the settings: the stored precision is still 3 after Cancel
        // although the combo showed 12.
        press(page, Defaults);
        EXPECT_EQ(page.combo(Precision)->currentIndex(), 12);
        EXPECT_EQ(page.combo(ColourScheme)->currentIndex(), 0);
        EXPECT_EQ(page.combo(StartupMode)->currentIndex(), Settings::kLastUsedMode);
        EXPECT_EQ(page.combo(StartupDisplayMode)->currentIndex(), Settings::kLastUsedDisplayMode);
        EXPECT_TRUE(page.checkBox(KeyClick)->isChecked());
        for (int i = 0; i < kModeCount; ++i) {
            // Each row holds its own number again, so the default order is back, and the hidden
            // mode 3 is ticked.
            EXPECT_EQ(page.modeList()->data(i), i);
            EXPECT_TRUE(page.modeList()->checked(i));
        }
        press(page, Cancel);
    });
    EXPECT_EQ(run->settings().precision, 3);
    EXPECT_EQ(run->settings().colourScheme, 2);
    EXPECT_FALSE(run->state().modeList().shown(3));
    EXPECT_EQ(run->settings().keyClick, before.keyClick);
}

// ---------------------------------------------------------------------------
// Mode list tab

QStringList modeMenuTexts(MainWindow& w)
{
    // Separators are left out, so the number of texts equals the number of modes shown.
    QStringList out;
    for (QAction* a : w.modeMenu().actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}

TEST_F(SettingsDialogTest, TheModeMenuFollowsTheOrderAndTheChecks)
{
    {
        auto run = start();
        run->w().switchMode(2); // Statistics, about to be hidden
        run->settingsDialog([](SettingsPage& page) {
            page.showTab(SettingsPage::ModeListTab);
            // From 0 1 2 3 4 5 6, moving mode 6 to the top gives 6 0 1 2 3 4 5, which puts
            // Statistics in row 3. Simple, now in row 1, goes down one and then to the bottom: 6 1
            // 2 3 4 5 0. The selection follows the moved row, so the second move needs no new
            // select().
            CheckListBox* list = page.modeList();
            list->select(6); // Tip
            press(page, MoveToTop);
            list->select(3); // Statistics, now one lower
            EXPECT_EQ(list->data(3), 2);
            list->setChecked(3, false);
            list->select(1); // Simple
            press(page, MoveDown);
            press(page, MoveToBottom);
            done(page);
        });
        // The order 6 1 2 3 4 5 0 without the hidden mode 2.
        EXPECT_EQ(modeMenuTexts(run->w()),
                  (QStringList{uiText(40091), uiText(40087), uiText(40088), uiText(40089), uiText(40090), uiText(40086)}));
        // Hidden, and still the current mode.
        EXPECT_EQ(run->settings().currentMode, Mode::Statistics);
        // Hiding a mode takes it out of the menu only; its keypad still works while it is current.
        run->w().keypadKey(Key::Digit5);
        EXPECT_EQ(run->main(), QStringLiteral("5"));
    }
    auto again = start();
    // Both the order and the unticked mode have to survive the restart.
    EXPECT_EQ(again->state().modeList().modeAt(0), 6);
    EXPECT_FALSE(again->state().modeList().shown(2));
    EXPECT_EQ(modeMenuTexts(again->w()).size(), 6);
}

TEST_F(SettingsDialogTest, NoModeCheckedIsRefusedOnTheModeListTab)
{
    auto run = start();
    run->settingsDialog([&](SettingsPage& page) {
        // The list itself allows the last tick to be removed; the refusal comes only with Done.
        for (int i = 0; i < kModeCount; ++i)
            page.modeList()->setChecked(i, false);
        done(page);
        EXPECT_TRUE(page.running());
        EXPECT_EQ(page.tabs()->currentIndex(), SettingsPage::ModeListTab);
        ASSERT_EQ(run->messages.size(), 1u);
        EXPECT_EQ(run->messages[0].text, uiText(40171));
        press(page, Cancel);
    });
    // Cancel drops the empty selection, so the stored list and the menu keep all modes.
    EXPECT_TRUE(run->state().modeList().anyShown());
    EXPECT_EQ(modeMenuTexts(run->w()).size(), kModeCount);
}

// ---------------------------------------------------------------------------
// Skin tab

TEST_F(SettingsDialogTest, ASkinInstalledWhileRunningIsListedSelectedAndDrawn)
{
    {
        // The run comes first and the skin after it, so the row can appear only if the library
        // looks at the registry again later than at its start.
        auto run = start();
        // Installed after the program started, as `tallybrook-skin install` does.
        install(QStringLiteral("Red keys"), test::withHeader(test::syntheticSkin(), 7));
        run->settingsDialog([this](SettingsPage& page) {
            EXPECT_EQ(page.tab(), SettingsPage::GeneralTab);
            page.showTab(SettingsPage::SkinTab);
            const int row = rowOf(page, QStringLiteral("Red keys"));
            ASSERT_GE(row, 0);
            EXPECT_FALSE(page.incompatibleNote()->isVisibleTo(page.window()));
            // The row is chosen by mouse events at its centre, which also checks that the list's
            // hit-testing agrees with rowRect().
            tap(page.skinList(), page.skinList()->rowRect(row).center());
            EXPECT_EQ(page.selectedRow(), row);
            done(page);
        });
        EXPECT_EQ(run->settings().skinId, 7);
        // The id written into the skin's header above, so the library has switched to the new skin
        // and not just stored its number.
        EXPECT_EQ(run->skins().currentSkinId(), 7u);
        // The synthetic skin's keys are solid red in their up look.
        const QImage screen = run->w().screenImage();
        KeyButton* seven = run->w().screen().keypad().keyWithCode(Key::Digit7);
        ASSERT_NE(seven, nullptr);
        // The run is at scale 1, so the key's own coordinates can be used as pixels of the screen
        // image.
        EXPECT_EQ(screen.pixel(seven->x + 1, seven->y + 1), test::kKeyUp);
    }
    auto again = start();
    EXPECT_EQ(again->settings().skinId, 7);
    again->settingsDialog([](SettingsPage& page) {
        EXPECT_EQ(page.tab(), SettingsPage::GeneralTab); // a new run of the program
    });
}

TEST_F(SettingsDialogTest, AnIncompatibleSkinIsMarkedGreyAndRefused)
{
    const auto builtin = res::asset(res::assetid::kBuiltinSkin);
    // The content is the built-in skin's own, so it is the header put in front that makes this one
    // incompatible.
    install(QStringLiteral("Old"), test::withHeader({builtin.begin(), builtin.end()}, 9, 1, 1));
    auto run = start();
    run->settingsDialog([&](SettingsPage& page) {
        page.showTab(SettingsPage::SkinTab);
        EXPECT_TRUE(page.incompatibleNote()->isVisibleTo(page.window()));
        // The mark is part of the row's text, so the plain name would not be found here.
        const int row = rowOf(page, QStringLiteral("* Old"));
        ASSERT_GE(row, 0);
        EXPECT_FALSE(page.skinList()->rows()[std::size_t(row)].compatible);
        // The row can be selected; it is Done that refuses it, and it goes to the Skin tab from
        // whichever tab is open.
        page.selectRow(row);
        page.showTab(SettingsPage::GeneralTab);
        done(page);
        EXPECT_TRUE(page.running());
        EXPECT_EQ(page.tabs()->currentIndex(), SettingsPage::SkinTab);
        ASSERT_EQ(run->messages.size(), 1u);
        EXPECT_EQ(run->messages[0].text, uiText(40197));
        // The refusals come in order: equal separators first.
        run->messages.clear();
        page.checkBox(Regional)->click();
        // Makes the separators equal while the incompatible row is still selected, so Done has two
        // reasons to refuse and must report the first.
        pick(page.combo(GroupSeparator), 0);
        done(page);
        EXPECT_EQ(page.tabs()->currentIndex(), SettingsPage::DisplayTab);
        ASSERT_EQ(run->messages.size(), 2u); // the pick, then Done
        EXPECT_EQ(run->messages[1].text, uiText(40059));
        press(page, Cancel);
    });
    EXPECT_EQ(run->settings().skinId, 0);
}

TEST_F(SettingsDialogTest, RemoveIsOfferedOnlyForAnInstalledSkinThatIsNotCurrent)
{
    install(QStringLiteral("Blue"), test::withHeader(test::syntheticSkin(), 4));
    install(QStringLiteral("Green"), test::withHeader(test::syntheticSkin(), 5));
    auto run = start();
    // The stored id and the library's current skin are set together, as they are when the program
    // starts, so both name Green.
    run->settings().skinId = 5;
    run->skins().selectSkin(run->settings().skinId, 0, 0);
    run->settingsDialog([this](SettingsPage& page) {
        QPushButton* remove = page.window()->findChild<QPushButton*>(QString::number(RemoveSkin));
        ASSERT_NE(remove, nullptr);
        const int green = rowOf(page, QStringLiteral("Green"));
        EXPECT_EQ(page.selectedRow(), green); // the current skin's row
        EXPECT_FALSE(remove->isEnabled());
        // The built-in skin's row: it is not current now, yet it still cannot be removed.
        page.selectRow(rowOf(page, uiText(40202)));
        EXPECT_FALSE(remove->isEnabled());
        page.selectRow(rowOf(page, QStringLiteral("Blue")));
        EXPECT_TRUE(remove->isEnabled());
    });
}

// Pumps the dialog's events until the removal has been reported.
void waitForRemoval(SkinLibrary& skins)
{
    // The uninstaller is a process of its own and its end arrives as an event, so events must be
    // handled while waiting. After 20 seconds the wait gives up without failing; the caller's
    // checks then show that nothing was removed.
    QElapsedTimer t;
    t.start();
    while (skins.removalRunning() && t.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    pump();
}

TEST_F(SettingsDialogTest, RemovalRunsTheUninstallerAndCancelKeepsIt)
{
    const QString skinFile = install(QStringLiteral("Skin Blue"), test::withHeader(test::syntheticSkin(), 4));
    // Installed through the tool, so that its removal deletes the copied file.
    QProcess tool;
    // The tool takes a copy of the same file under a second name. One skin is thus registered in
    // place and the other is kept as a copy, and their removals differ in what happens to the
    // file.
    tool.start(skinToolPath(), {"--data-dir", QString::fromStdString(dir), "install", skinFile, "Skin Zed"});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    auto run = start();
    QString installedPath;
    run->settingsDialog([&](SettingsPage& page) {
        const int zed = rowOf(page, QStringLiteral("Skin Zed"));
        // The name was chosen to sort last. The check below on the selection after the removal
        // relies on it.
        ASSERT_EQ(zed, int(page.skinList()->rows().size()) - 1); // the last row
        // The path has to be read now, because the entry is gone after the removal.
        for (int i = 0; i < run->skins().count(); ++i)
            if (run->skins().entry(i).name == QStringLiteral("Skin Zed"))
                installedPath = run->skins().entry(i).path;
        page.selectRow(zed);
        // Refusing the question must leave the uninstaller unstarted.
        run->answer = false;
        press(page, RemoveSkin);
        ASSERT_EQ(run->messages.size(), 1u);
        EXPECT_EQ(run->messages[0].text, QStringLiteral("你真的希望删除 \"Skin Zed\"?"));
        EXPECT_EQ(run->messages[0].kind, MessageKind::Question);
        EXPECT_FALSE(run->skins().removalRunning());
        run->answer = true;
        press(page, RemoveSkin);
        // The press returns with the process still running; the row goes only when its end has
        // been handled.
        EXPECT_TRUE(run->skins().removalRunning());
        waitForRemoval(run->skins());
        // Both are questions, one for each press.
        EXPECT_EQ(run->messages.size(), 2u); // no failure message
        EXPECT_EQ(rowOf(page, QStringLiteral("Skin Zed")), -1);
        // The position was the last row: the selection takes the new last one.
        EXPECT_EQ(page.selectedRow(), int(page.skinList()->rows().size()) - 1);
        pick(page.combo(Precision), 2);
        // Cancel undoes the precision picked above but cannot bring the skin back: the removal
        // took effect at once.
        press(page, Cancel);
    });
    EXPECT_NE(run->settings().precision, 2);
    EXPECT_FALSE(installedPath.isEmpty());
    EXPECT_FALSE(QFile::exists(installedPath));
    // Read from the folder afresh, so the library's own list cannot hide an entry left behind.
    for (const SkinRegistry::Item& item : SkinRegistry::read(QString::fromStdString(dir)))
        EXPECT_NE(item.name, QStringLiteral("Skin Zed"));
    EXPECT_TRUE(QFile::exists(skinFile)); // outside the skins folder: left alone
}

TEST_F(SettingsDialogTest, AFailedRemovalSaysSoAndKeepsTheRow)
{
    install(QStringLiteral("Blue"), test::withHeader(test::syntheticSkin(), 4));
    // /bin/false starts normally and ends with a failure status, which takes the path of an
    // uninstaller that could not do its work.
    auto run = start(QStringLiteral("/bin/false"));
    run->settingsDialog([&](SettingsPage& page) {
        const int blue = rowOf(page, QStringLiteral("Blue"));
        page.selectRow(blue);
        press(page, RemoveSkin);
        waitForRemoval(run->skins());
        // The question comes first and the failure second.
        ASSERT_EQ(run->messages.size(), 2u);
        EXPECT_EQ(run->messages[1].text, QStringLiteral("无法删除皮肤"));
        EXPECT_EQ(run->messages[1].kind, MessageKind::Error);
        EXPECT_EQ(rowOf(page, QStringLiteral("Blue")), blue);
        // The row keeps its selection and the button is enabled again, so the removal can be tried
        // once more.
        EXPECT_TRUE(page.window()->findChild<QPushButton*>(QString::number(RemoveSkin))->isEnabled());
    });
}

// ---------------------------------------------------------------------------
// Preview and info pages

TEST_F(SettingsDialogTest, PreviewStepsThroughTheSkinsAndSelectsOrLeaves)
{
    install(QStringLiteral("Blue"), test::withHeader(test::syntheticSkin(), 4));
    auto run = start();
    run->settingsDialog([&](SettingsPage& page) {
        // The built-in skin and the installed one, so the preview has just a first and a last.
        ASSERT_EQ(page.skinList()->rows().size(), 2u);
        page.selectRow(0);
        SkinPreviewPage& preview = page.previewPage();
        // The preview runs a modal loop inside the dialog's own, so its steps are queued before
        // the press that opens it.
        whenRunning([&] {
            ASSERT_TRUE(preview.running());
            EXPECT_EQ(preview.previewCount(), 2);
            EXPECT_EQ(preview.shown(), 0);
            PageMenuBar& bar = preview.window()->pageMenuBar();
            EXPECT_FALSE(bar.button(SkinPreviewPage::Previous)->isEnabled());
            EXPECT_TRUE(bar.button(SkinPreviewPage::Next)->isEnabled());
            EXPECT_EQ(bar.button(SkinPreviewPage::Next)->toolTip(), uiText(40204));
            key(preview.window(), Qt::Key_Right);
            EXPECT_EQ(preview.shown(), 1);
            EXPECT_TRUE(bar.button(SkinPreviewPage::Previous)->isEnabled());
            EXPECT_FALSE(bar.button(SkinPreviewPage::Next)->isEnabled());
            key(preview.window(), Qt::Key_Right); // stays on the last
            EXPECT_EQ(preview.shown(), 1);
            // Closes the preview and carries the skin shown back to the list as the selected row.
            bar.button(SkinPreviewPage::Select)->click();
        });
        press(page, PreviewSkin);
        EXPECT_EQ(page.selectedRow(), 1);
        // The pictures are made anew at the next opening, so none may be kept between the two.
        EXPECT_EQ(preview.previewCount(), 0); // freed on close

        whenRunning([&] {
            EXPECT_EQ(preview.shown(), 1); // the selected row first
            // Moves to skin 0 first, so that a tap which wrongly selected would change the row
            // from 1 to 0 and be seen.
            key(preview.window(), Qt::Key_Left);
            QWidget* view = preview.window()->findChild<QWidget*>(QStringLiteral("preview"));
            ASSERT_NE(view, nullptr);
            tap(view, {100, 100});
        });
        press(page, PreviewSkin);
        EXPECT_EQ(page.selectedRow(), 1); // a tap leaves the selection
    });
}

TEST_F(SettingsDialogTest, InfoLinkOpensTheConfiguredPageAndHidesWithoutAnAddress)
{
    {
        // Saved before the program starts, because a run loads its preferences when it is built.
        Preferences p(Preferences::pathIn(dir));
        p.setSkinInfoAddress("skins.example.org");
        p.setSkinInfoPage("https://skins.example.org/tallybrook");
        ASSERT_TRUE(p.save());
    }
    auto run = start();
    QStringList opened;
    run->settingsDialog([&](SettingsPage& page) {
        SkinInfoPage& info = page.infoPage();
        // Takes the place of opening a browser and records the address instead.
        info.setOpener([&](const QString& url) { opened << url; });
        whenRunning([&] {
            ASSERT_TRUE(info.running());
            EXPECT_EQ(info.window()->width(), SkinInfoPage::kWidth);
            // The info page is placed by an offset from the Settings window, so its position is
            // compared in screen coordinates.
            EXPECT_EQ(info.window()->geometry().topLeft(),
                      page.window()->mapToGlobal(QPoint(SkinInfoPage::kLeft, SkinInfoPage::kTop)));
            ASSERT_TRUE(info.link()->isVisibleTo(info.window()));
            EXPECT_EQ(info.link()->text(), QStringLiteral("skins.example.org"));
            info.link()->click();
            done(info);
        });
        // The click opens the info page and returns after the steps queued above have closed it,
        // so opened is filled by then.
        page.window()->findChild<LinkControl*>(QString::number(InfoLink))->click();
    });
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://skins.example.org/tallybrook")});

    SkinInfoPage bare(DisplayScale::fromScale(1), {}, {});
    // Shows the page without a modal loop, so it can be checked directly and has to be closed by
    // hand.
    ASSERT_TRUE(bare.openRun(&run->w()));
    EXPECT_FALSE(bare.link()->isVisibleTo(bare.window()));
    bare.closeRun();
}

#ifdef TB_PROGRAM_EXE
TEST_F(SettingsDialogTest, ScreenshotsOfTheTabsAndTheSkinPages)
{
    const QRgb selected = SkinRowsView::kSelectedFill.rgb();
    struct Case {
        const char* page;
        QSize size;
        QPoint at;
        QRgb colour;
    };
    // A colour of 0 means that only the picture's size is checked. The other two probe the first
    // row, 9 pixels below the list's top, for its selection fill.
    const Case cases[] = {
        {"settings", {240, 294}, {}, 0},
        {"settings:0", {240, 294}, {}, 0},
        {"settings:1", {240, 294}, {}, 0},
        {"settings:2", {240, 294}, {145, 35 + 9}, CheckListBox::kSelectionFill.rgb()}, // the first mode
        {"settings:3", {240, 294}, {140, 35 + 9}, selected},                          // the current skin
        {"skin-preview", {240, 294}, {}, 0},
        {"skin-info", {SkinInfoPage::kWidth, SkinInfoPage::kHeight}, {}, 0},
    };
    for (const Case& c : cases) {
        // The page name serves as file name with its colon replaced, so settings:2 is written to
        // settings-2.png.
        const QString out = path(QString::fromLatin1(c.page).replace(':', '-') + ".png");
        QProcess p;
        p.start(QStringLiteral(TB_PROGRAM_EXE), {"--screenshot", out, "--page", c.page, "--scale", "1"});
        ASSERT_TRUE(p.waitForFinished(30000)) << c.page;
        EXPECT_EQ(p.exitCode(), 0) << c.page << p.readAllStandardError().toStdString();
        const QImage image(out);
        ASSERT_EQ(image.size(), c.size) << c.page;
        if (c.colour) {
            EXPECT_EQ(image.pixel(c.at), c.colour) << c.page;
        }
    }
    QProcess bad;
    // The tabs are numbered 0 to 3, so 4 is refused with status 2.
    bad.start(QStringLiteral(TB_PROGRAM_EXE), {"--screenshot", "x.png", "--page", "settings:4"});
    ASSERT_TRUE(bad.waitForFinished(30000));
    EXPECT_EQ(bad.exitCode(), 2);
}
#endif

} // namespace
} // namespace tb
