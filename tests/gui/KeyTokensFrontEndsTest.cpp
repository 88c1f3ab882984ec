// The same token lists through both front ends: the driver's way (the state
// played directly) and the window's --keys (the real window, offscreen). Both
// must take or refuse the same tokens with the same message, show the same
// read-outs, post the same messages and write the same files.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QProcess>

#include "app/core/AppState.h"
#include "app/core/KeyTokens.h"
#include "app/gui/MainWindow.h"
#include "app/gui/WindowWarningSink.h"
#include "app/main/KeyTokens.h"
#include "engine/Mode.h"
#include "engine/RandomSource.h"
#include "platform/QtText.h"
#include "platform/UiTexts.h"
#include "resources/AssetIds.h"
#include "resources/Resources.h"
#include "resources/Utf8.h"
#include "skin/SkinFile.h"
#include "tests/engine/ScratchFolderTest.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

// What one front end made of a token line.
struct Outcome {
    std::string refused; // the parser's message; nothing else is filled then
    // Field texts come first, in field order, then the results, the stack and the rate, so at(0)
    // is the first field.
    std::vector<std::string> texts;
    std::vector<std::string> messages;
    // Messages of tokens that were accepted by the parser but failed when played, such as loading
    // a file that does not exist.
    std::vector<std::string> failures;
};

// Lets EXPECT_EQ compare whole outcomes. A new member has to be added here and in operator<<, or a
// difference in it would go unnoticed.
bool operator==(const Outcome& a, const Outcome& b)
{
    return a.refused == b.refused && a.texts == b.texts && a.messages == b.messages && a.failures == b.failures;
}

// GoogleTest finds this operator and prints both outcomes with it when they differ, instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    os << "refused '" << o.refused << "' texts [";
    for (const std::string& t : o.texts)
        os << t << "|";
    os << "] messages [";
    for (const std::string& m : o.messages)
        os << m << "|";
    os << "] failures [";
    for (const std::string& f : o.failures)
        os << f << "|";
    return os << "]";
}

// Every read-out text the mode can show.
std::vector<std::string> shownTexts(AppState& state)
{
    // The texts belong to the state, so they are copied out as UTF-8; an Outcome is still read
    // after its state is gone.
    const SharedTexts& t = state.world().texts();
    std::vector<std::string> out;
    for (int i = 0; i < state.world().engines().fieldCount(); ++i)
        out.push_back(res::toUtf8(t.fieldText[std::size_t(i)]));
    for (const std::u16string* s : {&t.resultText, &t.resultText2, &t.resultText3, &t.stackText[0], &t.stackText[1],
                                    &t.stackText[2], &t.rateText})
        out.push_back(res::toUtf8(*s));
    return out;
}

struct RecordingSink final : WarningSink {
    // Uses the same messageLine() form as the window's message handler, so that the two lists can
    // be compared line by line.
    void post(std::u16string_view text, MessageKind) override { lines.push_back(res::toUtf8(messageLine(text))); }
    std::vector<std::string> lines;
};

// The state as both front ends make it without a data folder.
void prepare(AppState& state, Mode mode, Logic logic)
{
    state.load();
    state.settings().logic = logic;
    state.settings().currentMode = mode;
    // Comes after the two settings are written, so that the world is brought up to date with the
    // chosen logic and mode.
    state.world().reloadSettings();
    // A default RegionalInfo stands in for the machine's own, which gives both front ends the same
    // input for the separators.
    state.world().setSeparators(computeSeparators(state.settings(), RegionalInfo{}));
}

Outcome throughDriver(Mode mode, Logic logic, const std::string& line)
{
    Outcome o;
    std::vector<KeyToken> tokens;
    // The whole line is parsed before a state exists. A refusal therefore plays nothing, not even
    // the good tokens ahead of the bad one: "5 bogus" does not enter the 5.
    if (const auto refused = parseKeyTokens(splitKeyTokens(line), tokens)) {
        o.refused = *refused;
        return o;
    }
    RecordingSink sink;
    // The same seed as in throughWindow(), so that random numbers cannot make the two outcomes
    // differ.
    DefaultRandomSource random(7);
    AppState state(std::string(), sink, random);
    prepare(state, mode, logic);
    state.enterMode(mode);
    StateTokenTarget target(state);
    // A failing token is noted and the next one still runs, so in "summary-save:... 4" the 4 is
    // entered after the failed save.
    for (const KeyToken& token : tokens)
        if (auto failure = runKeyToken(token, target))
            o.failures.push_back(*failure);
    o.texts = shownTexts(state);
    o.messages = sink.lines;
    state.shutdown();
    return o;
}

Outcome throughWindow(Mode mode, Logic logic, const std::string& line)
{
    // Widgets need the application object, so it is made first; repeated calls return the same
    // one.
    test::app();
    Outcome o;
    std::vector<KeyToken> tokens;
    if (const auto refused = parseWindowKeys(line, tokens)) {
        o.refused = *refused;
        return o;
    }
    const UiTexts texts;
    SkinFile skin(res::asset(res::assetid::kBuiltinSkin), QStringLiteral("builtin"));
    WindowWarningSink warnings;
    DefaultRandomSource random(7);
    AppState state(std::string(), warnings, random);
    prepare(state, mode, logic);
    // Follows prepare(), because the colour scheme is read from the loaded settings.
    skin.load(0, state.settings().colourScheme);
    MainWindowOptions options;
    options.sound = false;
    // Held by pointer so that the window can be destroyed at a chosen point, before this function
    // returns.
    auto window = std::make_unique<MainWindow>(state, skin, DisplayScale::fromScale(1), texts, options);
    // The sink can be given its receiver only now that the window exists.
    warnings.setReceiver(window.get());
    window->setMessageHandler(
        [&o](const QString& text, MessageKind) { o.messages.push_back(res::toUtf8(messageLine(toU16(text)))); });
    // Failures arrive through a callback here, where the driver's loop gets them as return values;
    // both end in the same list.
    playTokens(*window, tokens, [&o](const std::string& failure) { o.failures.push_back(failure); });
    // Messages still waiting in the event queue are delivered before the read-outs are taken;
    // otherwise they would be missing from the outcome.
    QCoreApplication::sendPostedEvents();
    o.texts = shownTexts(state);
    // The handler set above refers to the local outcome, so the window goes while that outcome
    // still exists.
    window.reset();
    return o;
}

class KeyTokensFrontEnds : public test::ScratchFolderTest {
protected:
    KeyTokensFrontEnds() : ScratchFolderTest("tb-tokens") {}
    // Puts the name inside the test's scratch folder. Nothing creates the subfolder of
    // "no/such/folder.txt", so that save has to fail.
    std::string file(const std::string& name) const { return dir + "/" + name; }
};

TEST_F(KeyTokensFrontEnds, TheSameTokensDoTheSameInBoth)
{
    struct Case {
        Mode mode;
        Logic logic;
        std::string line;
    };
    // The lines cover different spellings of undo, pasted text, a division by zero, more digits
    // than an entry usually needs, numeric key codes, a non-ASCII token and files that are missing
    // or cannot be written.
    const std::vector<Case> cases = {
        {Mode::Simple, Logic::Algebraic, "5 + 3 = UNDO"},
        {Mode::Simple, Logic::Simple, "2 + 3 * 4 = Undo undo"},
        {Mode::Simple, Logic::Algebraic, "paste:1,234.5 + 1 = field:7"},
        {Mode::Simple, Logic::Algebraic, "8 / 0 = c 1 2 3 Backspace"},
        {Mode::Simple, Logic::Algebraic, "1 0 0 SetTaxRate 5 0 TaxPlus 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6"},
        {Mode::Simple, Logic::Rpn, "2 Enter 3 + 4 Enter SwapXY RollDown undo"},
        {Mode::Engineering, Logic::Algebraic, "2 * ( 3 + 4 ) = ! #23 MemoryRecall"},
        {Mode::Engineering, Logic::Rpn, "( 9 \xC3\xA9 SquareRoot"},
        {Mode::Currency, Logic::Algebraic, "field:0 2 0 0 field:1 5 0 field:7 3"},
        {Mode::Mortgage, Logic::Algebraic, "field:1 2 4 field:4 1 undo"},
        {Mode::Units, Logic::Algebraic, "1 0 0 #87"},
        {Mode::Tip, Logic::Algebraic, "1 0 0 . 5"},
        {Mode::Tip, Logic::Algebraic, "1 0 0 ChangeSign"},
        {Mode::Simple, Logic::Algebraic, "1 5 0 SetTaxRate"},
        {Mode::Statistics, Logic::Algebraic, "1 #104 2 #104 3 #105 #101 dataset-load:" + file("missing.tbf")},
        {Mode::Statistics, Logic::Algebraic, "summary-save:" + file("no/such/folder.txt") + " 4"},
        {Mode::Currency, Logic::Algebraic,
         "rates-import:" TB_SOURCE_DIR "/tests/modes/fixtures/reference-rates.xml field:1 5 0"},
        {Mode::Currency, Logic::Algebraic, "rates-import:" + file("missing.xml") + " 1"},
        // Refused before anything is played, with the same message.
        {Mode::Simple, Logic::Algebraic, "5 bogus"},
        {Mode::Simple, Logic::Algebraic, "field:x"},
        {Mode::Simple, Logic::Algebraic, "dataset-save:"},
        {Mode::Simple, Logic::Algebraic, "#-2"},
    };
    int refused = 0, failed = 0, messaged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(modeName(c.mode)) + " " + std::string(logicName(c.logic)) + ": " + c.line);
        // The driver's outcome is the expected one. The counters below look at it alone, which is
        // enough because the window's has just been compared with it.
        const Outcome driver = throughDriver(c.mode, c.logic, c.line);
        EXPECT_EQ(throughWindow(c.mode, c.logic, c.line), driver);
        refused += !driver.refused.empty();
        failed += !driver.failures.empty();
        messaged += !driver.messages.empty();
    }
    // The table reaches every kind of outcome.
    EXPECT_EQ(refused, 4);
    // These are the lines that load or import a missing file and the one that saves into a missing
    // folder. The counts change whenever a line of such a kind is added to the table.
    EXPECT_EQ(failed, 3);
    EXPECT_EQ(messaged, 5);
    // Undo takes back the equals, so the entry 3 shows again instead of 8. This fixed value guards
    // against both front ends agreeing on something wrong.
    EXPECT_EQ(throughDriver(Mode::Simple, Logic::Algebraic, "5 + 3 = UNDO").texts.at(0), "3");
}

TEST_F(KeyTokensFrontEnds, DataSetFilesWrittenByEitherReadBackInTheOther)
{
    // The space at the end separates the last key from the file tokens appended below.
    const std::string line = "1 #104 2 #104 3 #104 3 #105 5 #105 7 #105 ";
    throughDriver(Mode::Statistics, Logic::Algebraic,
                  line + "dataset-save:" + file("driver.tbf") + " summary-save:" + file("driver.txt"));
    const Outcome window = throughWindow(Mode::Statistics, Logic::Algebraic,
                                         line + "dataset-save:" + file("window.tbf") + " summary-save:" +
                                             file("window.txt"));
    EXPECT_TRUE(window.failures.empty());
    const auto driverSet = test::fileBytes(file("driver.tbf"));
    // Has to be fatal, since the next line reads through the optional.
    ASSERT_TRUE(driverSet);
    // Without this, two empty files would count as a match.
    EXPECT_FALSE(driverSet->empty());
    EXPECT_EQ(test::fileBytes(file("window.tbf")), driverSet);
    EXPECT_EQ(test::fileBytes(file("window.txt")), test::fileBytes(file("driver.txt")));

    // Each loads the other's file and shows the same counts.
    const Outcome loadedByWindow =
        throughWindow(Mode::Statistics, Logic::Algebraic, "dataset-load:" + file("driver.tbf") + " #119");
    // The loads are crossed: the window reads the driver's file and the driver the window's, so
    // each reader meets the other's writer.
    const Outcome loadedByDriver =
        throughDriver(Mode::Statistics, Logic::Algebraic, "dataset-load:" + file("window.tbf") + " #119");
    EXPECT_EQ(loadedByWindow, loadedByDriver);
    // Three values were entered with #104 and three with #105, and #119 brings up 3 in the first
    // field.
    EXPECT_EQ(loadedByWindow.texts.at(0), "3");
}

#if defined(TB_PROGRAM_EXE) && defined(TB_KEYS_EXE)
struct ProcessRun {
    // Stays -1 when the program does not start, does not finish in time or crashes. No case
    // expects -1, so each of these fails the test.
    int status = -1;
    std::vector<std::string> errorLines; // program prefix taken off
};

ProcessRun runProgram(const char* program, const QStringList& args, const std::string& prefix)
{
    QProcess p;
    p.start(QString::fromUtf8(program), args);
    ProcessRun r;
    // Gives up after 20 seconds; the process object kills a program that is still running when it
    // is destroyed on return.
    if (!p.waitForFinished(20000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'))) {
        std::string text = line.toStdString();
        // Splitting at line ends leaves an empty piece after the last one, which is dropped here
        // too.
        if (text.empty() || text.starts_with("QStandardPaths:"))
            continue; // Qt's own notes on the test machine's environment
        // The two programs put their own names before a message; without them the lines can be
        // compared directly.
        if (text.starts_with(prefix))
            text.erase(0, prefix.size());
        r.errorLines.push_back(text);
    }
    return r;
}

TEST_F(KeyTokensFrontEnds, TheProgramsKeysOptionTakesWhatTheDriverTakes)
{
    struct Case {
        const char* mode;
        std::string keys;
        int status;
    };
    // Status 0 means that everything was played, 1 that a token failed and 2 that the line was
    // refused. The order matters: the fourth case loads the a.tbf that the third one wrote.
    const std::vector<Case> cases = {
        {"simple", "5 + 3 = UNDO", 0},
        {"currency", "field:7 3", 0},
        {"statistics", "1 #104 2 #105 dataset-save:" + file("a.tbf") + " summary-save:" + file("a.txt"), 0},
        {"statistics", "dataset-load:" + file("a.tbf") + " 5 #104 dataset-save:" + file("b.tbf"), 0},
        {"statistics", "dataset-load:" + file("missing.tbf") + " 1 #104", 1},
        {"simple", "5 nope", 2},
        {"simple", "summary-save:", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + ": " + c.keys);
        const ProcessRun window = runProgram(
            TB_PROGRAM_EXE,
            {QStringLiteral("--screenshot"), QString::fromStdString(file("shot.png")), QStringLiteral("--mode"),
             QString::fromUtf8(c.mode), QStringLiteral("--keys"), QString::fromStdString(c.keys)},
            "tallybrook: ");
        // The window's files are kept apart, to compare them with the driver's.
        std::vector<std::string> windowFiles;
        // Has to happen before the driver runs, because it writes to the same paths. Files left by
        // earlier cases are collected too, and absent ones are skipped.
        for (const char* name : {"a.tbf", "a.txt", "b.tbf"})
            if (auto bytes = test::fileBytes(file(name)))
                windowFiles.emplace_back(bytes->begin(), bytes->end());

        // The driver takes one argument per token, while the window got the whole line as a single
        // argument.
        QStringList args{QStringLiteral("--mode"), QString::fromUtf8(c.mode)};
        for (const std::string& token : splitKeyTokens(c.keys))
            args << QString::fromStdString(token);
        const ProcessRun driver = runProgram(TB_KEYS_EXE, args, "tallybrook-keys: ");
        std::vector<std::string> driverFiles;
        for (const char* name : {"a.tbf", "a.txt", "b.tbf"})
            if (auto bytes = test::fileBytes(file(name)))
                driverFiles.emplace_back(bytes->begin(), bytes->end());

        EXPECT_EQ(window.status, c.status);
        EXPECT_EQ(driver.status, c.status);
        EXPECT_EQ(window.errorLines, driver.errorLines);
        // Compares contents in a fixed order of names, so a file that one program wrote
        // differently shows up here.
        EXPECT_EQ(windowFiles, driverFiles);
    }
    // Matching lists could also both lack this file, so its existence is checked separately.
    EXPECT_TRUE(test::fileBytes(file("b.tbf"))) << "the loaded and extended data set was written";
}
#endif

} // namespace
} // namespace tb
