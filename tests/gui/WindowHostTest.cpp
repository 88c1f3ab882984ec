// The main menu's language and view-size choices: applied at once to the whole
// window and kept in preferences.ini for the next start.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/core/AppState.h"
#include "app/core/Preferences.h"
#include "app/gui/MainMenus.h"
#include "app/gui/WindowHost.h"
#include "app/gui/WindowWarningSink.h"
#include "engine/RandomSource.h"
#include "gui/pages/Commands.h"
#include "resources/Language.h"
#include "skin/MainScreen.h"
#include "skin/SkinLibrary.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

// Builds a real main window over a temporary data folder, so a test can run menu commands and then
// look at the window, the application-wide language and font, and the file on disk. The
// declaration order matters because members are constructed in it: folder needs dir, state needs
// folder, warnings and random, and preferences needs folder. The host comes last because make() in
// the constructor body uses the rest.
class WindowHostTest : public ::testing::Test {
protected:
    WindowHostTest()
        : app(test::app()), folder(dir.path().toStdString()), state(folder, warnings, random),
          skins(SkinLibraryOptions{dir.path(), {}}), preferences(Preferences::pathIn(folder))
    {
        state.load();
        MainWindowOptions options;
        options.sound = false;
        options.dataFolder = dir.path();
        host = std::make_unique<WindowHost>(state, skins, options, 1, &preferences);
        host->make();
    }
    ~WindowHostTest() override
    {
        // The window has to go first, while state, skins and preferences still exist and before
        // the language and scale change beneath it.
        host.reset();
        // Language and application scale are global to the process. Without this reset a test that
        // ends in English or at double size would break the next one, which starts by expecting
        // Chinese texts and the single-size font.
        res::setLanguage(res::Language::Chinese);
        DisplayScale{}.applyToApplication();
    }

    // As the menu gives it: the window is made again once the event is over.
    void choose(int command)
    {
        host->window().runCommand(command);
        // Runs the queued work that makes the window again. References to the window or its
        // actions taken before this call may no longer hold, so the tests ask the host for the
        // window afresh after each choice.
        QCoreApplication::processEvents();
    }
    static QString firstText(const QMenu& menu) { return menu.actions().value(0)->text(); }
    // Loads a second Preferences object from disk, so the checks see what was really written and
    // not what the host's own object holds in memory.
    Preferences saved() const
    {
        Preferences p(Preferences::pathIn(folder));
        p.load();
        return p;
    }

    QApplication& app;
    QTemporaryDir dir;
    std::string folder;
    WindowWarningSink warnings;
    DefaultRandomSource random;
    AppState state;
    SkinLibrary skins;
    Preferences preferences;
    std::unique_ptr<WindowHost> host;
};

TEST_F(WindowHostTest, EnglishIsAppliedAtOnceAndKept)
{
    EXPECT_EQ(firstText(host->window().mainMenu()), QStringLiteral("设置..."));
    QAction* english = findCommand(host->window().mainMenu(), command::LanguageEnglish);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->text(), QStringLiteral("English"));
    EXPECT_FALSE(english->isChecked());
    // Types a 7 before the language changes. The digit must still be in the field after the window
    // is rebuilt, which shows that the calculator state lives outside the window.
    state.world().engines().routeKey(charToKey(u'7', Mode::Simple, Logic::Simple));

    choose(command::LanguageEnglish);
    MainWindow& w = host->window();
    EXPECT_EQ(res::language(), res::Language::English);
    EXPECT_EQ(firstText(w.mainMenu()), QStringLiteral("Settings..."));
    EXPECT_TRUE(findCommand(w.mainMenu(), command::LanguageEnglish)->isChecked());
    EXPECT_EQ(firstText(w.modeMenu()), QStringLiteral("Simple"));
    EXPECT_EQ(firstText(w.optionsMenu()), QStringLiteral("Float"));
    EXPECT_EQ(state.world().texts().fieldText[0], u"7") << "the state stays";
    EXPECT_EQ(saved().language(), "en");
    // The constructor passed size 1 to the host without any menu choice. Only a menu command may
    // write the size, so the entry is still empty although the language has been saved.
    EXPECT_EQ(saved().viewSize(), "") << "the size this run was asked for is not a choice";

    choose(command::LanguageChinese);
    EXPECT_EQ(firstText(host->window().modeMenu()), QStringLiteral("简单"));
    EXPECT_EQ(saved().language(), "zh");
}

TEST_F(WindowHostTest, ViewSizeRelaysTheWindowOutAtOnceAndIsKept)
{
    const QSize one = host->window().size();
    // At size one a base pixel is one window pixel: the width is the screen's alone, the height is
    // the screen plus the menu bar.
    EXPECT_EQ(one, QSize(MainScreen::kWidth, MainScreen::kHeight + MainWindow::kMenuBarHeight));
    EXPECT_TRUE(findCommand(host->window().mainMenu(), command::ViewSizeOne)->isChecked());
    // QFontInfo gives the pixel size of the font really in use, which makes the doubled value
    // below comparable.
    const int fontOne = QFontInfo(QApplication::font()).pixelSize();

    choose(command::ViewSizeTwo);
    EXPECT_EQ(host->window().size(), one * 2);
    // The scale is a power of two given as a shift: a shift of 1 means a factor of 2, matching the
    // doubled window size.
    EXPECT_EQ(host->window().scale().scaleShift, 1);
    EXPECT_TRUE(findCommand(host->window().mainMenu(), command::ViewSizeTwo)->isChecked());
    EXPECT_EQ(QFontInfo(QApplication::font()).pixelSize(), 2 * fontOne) << "menus and boxes double too";
    EXPECT_EQ(saved().viewSize(), "2");

    choose(command::ViewSizeOne);
    EXPECT_EQ(host->window().size(), one);
    EXPECT_EQ(QFontInfo(QApplication::font()).pixelSize(), fontOne);
    EXPECT_EQ(saved().viewSize(), "1");
}

// The view size counts device pixels, so the shift only supplies what Qt's own ratio does not.
// Size 2 at ratio 1.0 needs shift 1, but at ratio 2.0 Qt already doubles and the shift is 0. Size
// 1 at ratio 2.0 also gives 0, as the shift does not go below that.
TEST(ViewSizeTest, DevicePixelsPerBasePixelWhateverQtDoubles)
{
    struct Case {
        int size;
        double ratio;
        int shift;
    } const cases[] = {{1, 1.0, 0}, {2, 1.0, 1}, {2, 2.0, 0}, {1, 2.0, 0}};
    for (const Case& c : cases) {
        const DisplayScale s = DisplayScale::forViewSize(c.size, c.ratio, 240);
        EXPECT_EQ(s.scaleShift, c.shift) << c.size << " at " << c.ratio;
    }
    // Shift 0 gives one logical pixel, and the ratio of 2.0 turns it into two device pixels, the
    // size asked for.
    EXPECT_EQ(DisplayScale::forViewSize(2, 2.0, 240).devicePixelsPerBasePixel(2.0), 2);
}

#ifdef TB_PROGRAM_EXE
// The program's start: --lang, then the saved choice, then the desktop. A range
// warning played with --keys says which language the run took.
TEST(ProgramLanguageTest, OptionThenSavedChoiceThenDesktop)
{
    QTemporaryDir saved;
    {
        Preferences p(Preferences::pathIn(saved.path().toStdString()));
        p.setLanguage("en");
        ASSERT_TRUE(p.save());
    }
    struct Case {
        QStringList args;
        QString desktop; // LANGUAGE
        bool english;
    } const cases[] = {
        {{"--data-dir", saved.path()}, "zh_CN", true},
        {{"--data-dir", saved.path(), "--lang", "zh"}, "en_US", false},
        {{}, "en_US", true},
        {{}, "zh_CN", false},
        {{"--lang", "en"}, "zh_CN", true},
    };
    for (const Case& c : cases) {
        QTemporaryDir out;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only LANGUAGE is replaced; the child keeps the remaining environment, which it may need
        // in order to start.
        env.insert(QStringLiteral("LANGUAGE"), c.desktop);
        QProcess run;
        run.setProcessEnvironment(env);
        // Types 150 into a mortgage field, which is out of range and brings up the warning, then
        // takes a screenshot into a folder made for this case.
        run.start(QStringLiteral(TB_PROGRAM_EXE), QStringList{"--screenshot", out.filePath("s.png"), "--mode", "mortgage",
                                                              "--keys", "field:2 1 5 0 ="} + c.args);
        ASSERT_TRUE(run.waitForFinished(20000));
        const QString err = QString::fromUtf8(run.readAllStandardError());
        EXPECT_EQ(run.exitCode(), 0) << err.toStdString();
        // Compares both ways: an English run must name the field in English, and a Chinese run
        // must not.
        EXPECT_EQ(err.contains(QStringLiteral("\"Interest Rate\"")), c.english) << c.args.join(' ').toStdString() << err.toStdString();
    }
    QProcess refused;
    refused.start(QStringLiteral(TB_PROGRAM_EXE), {"--lang", "fr"});
    ASSERT_TRUE(refused.waitForFinished(20000));
    // An unknown language ends the run with code 2 and does not fall back to a default.
    EXPECT_EQ(refused.exitCode(), 2);
}
#endif

} // namespace
} // namespace tb
