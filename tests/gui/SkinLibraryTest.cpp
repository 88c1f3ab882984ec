// The skin library (listing, rows, selection, preview, removal through the
// uninstaller) and the tallybrook-skin commands end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "platform/ProgramMessages.h"
#include "resources/AssetIds.h"
#include "resources/Resources.h"
#include "skin/SkinLibrary.h"
#include "skin/format/SkinReader.h"
#include "tests/gui/GuiFixtures.h"

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tb {
namespace {

// Tests that take entry 0 for the built-in skin lean on the leading '<', which puts this name
// ahead of any name starting with a letter.
const QString kBuiltinName = QStringLiteral("<默认皮肤>");

// The build may name the tool through TB_SKIN_EXE; otherwise the path is put together from the
// build tree. Both macros must be string literals, since QStringLiteral takes nothing else.
QString skinToolPath()
{
#ifdef TB_SKIN_EXE
    return QStringLiteral(TB_SKIN_EXE);
#else
    return QStringLiteral(TB_BINARY_DIR "/gui/tallybrook-skin");
#endif
}

// A skin file from the built-in skin's bytes with its header patched; `size` other
// than 0 cuts or pads the file and records that size (the header is all a probe reads).
std::vector<std::uint8_t> skinBytes(std::uint16_t skinId, std::uint8_t levelA = 2, std::uint8_t levelB = 2,
                                    std::size_t size = 0)
{
    // The asset's bytes are copied into a vector first, so the patching never touches the built-in
    // skin itself.
    const auto builtin = res::asset(res::assetid::kBuiltinSkin);
    return test::withHeader({builtin.begin(), builtin.end()}, skinId, levelA, levelB, size);
}

// ASSERT_TRUE works here because the function returns void, but a failed open leaves just this
// helper and the calling test runs on. The file is closed when `f` goes out of scope, so its bytes
// are written out before the caller uses the path.
void writeFile(const QString& path, const std::vector<std::uint8_t>& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// Catches the program messages a window would get.
class Owner : public QObject {
public:
    // Qt hands events of user-defined types to customEvent while the event loop runs. The type has
    // to be checked before the static_cast, since other custom events are not ProgramMessageEvent
    // objects.
    void customEvent(QEvent* event) override
    {
        if (event->type() == ProgramMessageEvent::eventType()) {
            auto* m = static_cast<ProgramMessageEvent*>(event);
            messages.push_back({m->message(), m->wParam()});
        }
    }
    // Runs the event loop until a message came (bounded, so a lost report fails).
    bool waitForMessage()
    {
        QElapsedTimer t;
        t.start();
        // Each round handles events for at most about 20 ms and then sleeps 5 ms, so the wait does
        // not spin. It gives up after 20 seconds, and the result is then false.
        while (messages.empty() && t.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        QCoreApplication::processEvents(); // calls queued just before the report
        return !messages.empty();
    }
    // Message number and wParam in order of arrival. Nothing clears the list, so a second
    // waitForMessage on the same owner would return at once with the old message.
    std::vector<std::pair<int, std::intptr_t>> messages;
};

// Gives each test a temporary folder of its own, which serves as the data folder with the registry
// and also holds the skin files. Tests build their libraries as locals, so these are gone before
// the folder is.
class SkinLibraryTest : public ::testing::Test {
protected:
    SkinLibraryTest() { test::app(); }

    QString folder() const { return dir_.path(); }
    QString file(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // Registers a skin by hand, as an installer would.
    void registerSkin(const QString& name, const QString& path)
    {
        // Registration has to succeed for paths that hold no skin as well:
        // FilesThatAreNotSkinsAreNotListed registers a missing file and a folder this way and
        // expects the library to filter them out.
        ASSERT_EQ(SkinRegistry::add(folder(), name, path), SkinRegistryFile::Edit::Done);
    }
    // The skin's name doubles as its file name, so it must not contain a slash. Names that differ
    // just in case, such as "b" and "B", need a case-sensitive file system to get two files.
    QString addSkin(const QString& name, const std::vector<std::uint8_t>& bytes)
    {
        const QString path = file(name + QStringLiteral(".skin"));
        writeFile(path, bytes);
        registerSkin(name, path);
        return path;
    }
    // Each call builds a new library from the registry as it is at that moment, so a test changes
    // the files first and calls this afterwards. The object is built in place in the caller and
    // need not be copyable.
    SkinLibrary make(const QString& uninstaller = {})
    {
        return SkinLibrary(SkinLibraryOptions{folder(), uninstaller});
    }
    // Keeps the library's own order, so comparing the result checks the sorting as well as the
    // contents.
    static std::vector<QString> names(const SkinLibrary& lib)
    {
        std::vector<QString> out;
        for (int i = 0; i < lib.count(); ++i)
            out.push_back(lib.entry(i).name);
        return out;
    }

    // Deletes the folder and all that was written in it when the fixture is destroyed.
    QTemporaryDir dir_;
};

// A registry over its limit is not read at all (the window says so once).
TEST_F(SkinLibraryTest, ARegistryOverItsLimitListsOnlyTheBuiltinSkin)
{
    addSkin(QStringLiteral("Blue"), skinBytes(3));
    // Two entries before the file grows prove that the drop to one below comes from the size and
    // not from a bad skin.
    ASSERT_EQ(make().count(), 2);
    // Extends the file to 10 GiB with zero bytes. Common Linux file systems store such a tail as a
    // hole, so the test needs hardly any disk space.
    std::filesystem::resize_file(SkinRegistry::filePath(folder()).toStdString(), 10ull << 30);
    SkinLibrary lib = make();
    EXPECT_EQ(lib.count(), 1);
    EXPECT_EQ(lib.registryStatus(), ReadStatus::TooLarge);
    // An unread registry must also stay unwritten: replacing it with a fresh one, as happens when
    // none exists, would lose the user's entries.
    EXPECT_EQ(std::filesystem::file_size(SkinRegistry::filePath(folder()).toStdString()), 10ull << 30);
}

TEST_F(SkinLibraryTest, TheShippedSkinsAreListedWithTheirOwnIdAndCannotBeRemoved)
{
    // The second argument is the folder of shipped skins. The registry is empty, so the two
    // entries are the built-in skin and "dark".
    SkinLibrary lib(SkinLibraryOptions{folder(), {}}, QStringLiteral(TB_BINARY_DIR "/share/tallybrook/skins"));
    ASSERT_EQ(lib.count(), 2);
    // Finds the shipped skin by its kind (2; the built-in one has 1) instead of its position. If
    // neither entry is of kind 2, the next check fails.
    const SkinEntry& dark = lib.entry(0).kind == 2 ? lib.entry(0) : lib.entry(1);
    EXPECT_EQ(dark.kind, 2);
    EXPECT_EQ(dark.name, QStringLiteral("dark"));
    EXPECT_EQ(dark.skinId, 1u);
    EXPECT_TRUE(dark.compatible);
    // selectSkin takes the id by reference and may correct it. Id 1 belongs to the dark skin, so
    // it must come back unchanged, and isFile() tells the result from the built-in fallback.
    std::int32_t id = 1;
    SkinFile& skin = lib.selectSkin(id, 1, 0);
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(skin.isFile());
    EXPECT_FALSE(skin.keyBitmap().isNull());
    const auto rows = lib.rows();
    EXPECT_FALSE(rows[std::size_t(dark.listPosition)].removable);
    EXPECT_FALSE(rows[std::size_t(dark.listPosition)].sizeText.isEmpty());
    // The refusal comes before any uninstaller runs, so no report is due and a null owner will do.
    EXPECT_FALSE(lib.removeSkin(dark.listPosition, nullptr));
    EXPECT_TRUE(QFileInfo::exists(dark.path));
}

// Shipped skins are the folder's files named *.skin in any case, in name order.
TEST_F(SkinLibraryTest, ShippedSkinsAreTheFilesNamedSkin)
{
    const QString shipped = file(QStringLiteral("shipped"));
    ASSERT_TRUE(QDir().mkpath(shipped));
    const QString dark = QStringLiteral(TB_BINARY_DIR "/share/tallybrook/skins/dark.skin");
    // All five files hold the same valid skin, so the name alone decides what is listed. "b.SKIN"
    // is copied before "a.skin" to show that the order does not follow creation.
    for (const char* name : {"b.SKIN", "a.skin", "notes.txt", "c.skin.bak", "skin"})
        ASSERT_TRUE(QFile::copy(dark, QDir(shipped).filePath(QString::fromLatin1(name))));
    SkinLibrary lib(SkinLibraryOptions{folder(), {}}, shipped);
    std::vector<QString> listed;
    for (int i = 0; i < lib.count(); ++i)
        if (lib.entry(i).kind == 2)
            listed.push_back(QFileInfo(lib.entry(i).path).fileName());
    EXPECT_EQ(listed, (std::vector<QString>{QStringLiteral("a.skin"), QStringLiteral("b.SKIN")}));
}

TEST_F(SkinLibraryTest, WithNoInstalledSkinsOnlyTheBuiltinSkinIsListedAndTheRegistryIsCreated)
{
    SkinLibrary lib(SkinLibraryOptions{folder(), {}});
    ASSERT_EQ(lib.count(), 1);
    // Just constructing the library creates the missing registry file.
    EXPECT_TRUE(QFileInfo::exists(SkinRegistry::filePath(folder())));
    const SkinEntry& e = lib.entry(0);
    EXPECT_EQ(e.kind, 1);
    EXPECT_EQ(e.name, kBuiltinName);
    EXPECT_EQ(e.skinId, 0u);

    std::int32_t id = 0;
    SkinFile& skin = lib.selectSkin(id, 0, 0);
    EXPECT_FALSE(skin.isFile());
    EXPECT_EQ(skin.header().totalSize, 98327u);
    EXPECT_FALSE(skin.simpleKeyBitmap().isNull());

    const auto rows = lib.rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].nameText, kBuiltinName);
    // The size column stays blank for the built-in skin, although its header does record a total
    // size.
    EXPECT_EQ(rows[0].sizeText, QString());
    EXPECT_TRUE(rows[0].current && rows[0].selected && rows[0].compatible);
    EXPECT_FALSE(rows[0].removable);
    EXPECT_FALSE(lib.removeSkin(0, nullptr)); // the built-in skin is not removable
}

TEST_F(SkinLibraryTest, RowsShowSizesIncompatibilityAndOrdinalNameOrder)
{
    // Registered out of order, so the sorted list cannot simply mirror the registry. The last
    // three skins have one or both levels below 2, and each of these combinations must make a skin
    // incompatible.
    addSkin(QStringLiteral("b"), skinBytes(1, 2, 2, 5000));
    addSkin(QStringLiteral("a"), skinBytes(2, 2, 2, 1024));
    addSkin(QStringLiteral("B"), skinBytes(3, 2, 1));
    addSkin(QStringLiteral("Old"), skinBytes(4, 1, 2));
    const QString longName = QStringLiteral("A very long skin name that goes on");
    addSkin(longName, skinBytes(5, 1, 1));
    SkinLibrary lib = make();

    // '<' sorts before the capitals, capitals before small letters.
    EXPECT_EQ(names(lib), (std::vector<QString>{kBuiltinName, longName.left(29), QStringLiteral("B"),
                                                QStringLiteral("Old"), QStringLiteral("a"), QStringLiteral("b")}));
    struct Expected {
        const char* name;
        const char* size;
        bool compatible;
    };
    // Rows in list order. The size is whole kilobytes plus one: 5,000 / 1024 gives 4 and shows 5,
    // while an exact 1,024 gives 1 and shows 2. The "* " mark of an incompatible skin counts
    // towards the 29 characters, so 27 are left of the long name, against 29 in the entry itself.
    const Expected expected[] = {
        {"<默认皮肤>", "", true},
        {"* A very long skin name that ", "97 KB", false}, // 98,327 / 1024 + 1, text cut to 29
        {"* B", "97 KB", false},
        {"* Old", "97 KB", false},
        {"a", "2 KB", true}, // 1,024 bytes
        {"b", "5 KB", true}, // 5,000 bytes
    };
    const auto rows = lib.rows();
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].nameText, QString::fromUtf8(expected[i].name)) << i;
        EXPECT_EQ(rows[i].sizeText, QString::fromUtf8(expected[i].size)) << i;
        EXPECT_EQ(rows[i].compatible, expected[i].compatible) << i;
        // Incompatible skins stay removable; the built-in one at position 0 is the sole exception
        // here.
        EXPECT_EQ(rows[i].removable, i != 0) << i;
        EXPECT_EQ(lib.entry(int(i)).listPosition, int(i));
    }
    // Position 5 is "b" with id 1. The list has six entries, so 6 and -1 lie outside it and give
    // 0, the id of the built-in skin.
    EXPECT_EQ(lib.skinIdAt(5), 1u);
    EXPECT_EQ(lib.skinIdAt(6), 0u);
    EXPECT_EQ(lib.skinIdAt(-1), 0u);
}

TEST_F(SkinLibraryTest, FilesThatAreNotSkinsAreNotListed)
{
    addSkin(QStringLiteral("Good"), skinBytes(9));
    registerSkin(QStringLiteral("Missing"), file(QStringLiteral("nowhere.skin")));
    auto shortFile = skinBytes(9);
    // One byte less than the 276 of a full header.
    shortFile.resize(275);
    addSkin(QStringLiteral("Short"), shortFile);
    auto wrongSize = skinBytes(9);
    wrongSize.push_back(0); // one byte more than the header says
    addSkin(QStringLiteral("WrongSize"), wrongSize);
    auto exact = skinBytes(10, 2, 2, 276); // a bare header is still a skin
    addSkin(QStringLiteral("Exact"), exact);
    // A path that exists but is a folder must be skipped like a missing file.
    registerSkin(QStringLiteral("Folder"), folder());

    SkinLibrary lib = make();
    EXPECT_EQ(names(lib), (std::vector<QString>{kBuiltinName, QStringLiteral("Exact"), QStringLiteral("Good")}));
}

TEST_F(SkinLibraryTest, SelectionTakesTheFirstSkinWithTheIdAndFallsBackToTheFirstEntry)
{
    // Zeta is registered before Beta with the same id, so Beta being chosen shows that the sorted
    // list decides and not the order of registration.
    addSkin(QStringLiteral("Zeta"), skinBytes(7));
    addSkin(QStringLiteral("Beta"), skinBytes(7));
    addSkin(QStringLiteral("Gamma"), skinBytes(8));
    SkinLibrary lib = make();

    std::int32_t id = 7;
    SkinFile& skin = lib.selectSkin(id, 0, 0);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(skin.name(), QStringLiteral("Beta"));
    EXPECT_EQ(lib.currentPosition(), 1);
    EXPECT_TRUE(skin.isFile() && skin.isLoaded());
    // Rows are marked current by id and not by position, so Zeta is marked together with Beta
    // although Beta is the one loaded.
    const auto rows = lib.rows();
    std::vector<bool> current;
    for (const SkinRow& r : rows)
        current.push_back(r.current);
    EXPECT_EQ(current, (std::vector<bool>{false, true, false, true})); // <default>, Beta, Gamma, Zeta

    // A vanished skin: the first entry, and the setting is corrected. The same
    // object is handed out again, so the window's reference stays good.
    id = 1234;
    // Since the object is reused, `skin` also describes the built-in skin from here on; anything
    // to be checked about Beta has to come before this call.
    SkinFile& again = lib.selectSkin(id, 1, 0);
    EXPECT_EQ(&again, &skin);
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(again.isFile());
    EXPECT_EQ(again.simpleKeyBitmap().width(), 300); // doubled at scale shift 1
    // A negative id takes the same fallback as an unknown one.
    id = -1;
    lib.selectSkin(id, 0, 0);
    EXPECT_EQ(id, 0);
}

TEST(SkinLibraryInstallName, DropsTheFifthCharacterAfterThePrefix)
{
    // "Skin Blue" has a space in fifth place and becomes "SkinBlue"; "Blue" has no fifth character
    // and stays whole. The Chinese name loses its last character and keeps its space, because
    // characters are counted and not UTF-8 bytes.
    const std::pair<const char*, const char*> cases[] = {
        {"Skin Blue", "Brindlewerk9 Tallybrook SkinBlue"},
        {"Blue", "Brindlewerk9 Tallybrook Blue"},
        {"Abcde", "Brindlewerk9 Tallybrook Abcd"},
        {"皮肤 蓝色", "Brindlewerk9 Tallybrook 皮肤 蓝"},
        {"", "Brindlewerk9 Tallybrook "},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(skinInstallName(QString::fromUtf8(name)), QString::fromUtf8(expected))
            << name;
}

// ---- removal through a fake uninstaller -----------------------------------------------

struct RemovalCase {
    // Also becomes the suffix of the test's name, so it may hold only letters and digits.
    const char* label;
    const char* script; // empty: no such program
    // The wParam expected in the message: 0 for success and 1 for each kind of failure. The
    // program's own exit code is not passed on, as "exit 3" shows.
    std::intptr_t report;
    // The hook's expected calls in order. A started uninstaller raises it with true, a failure
    // takes that back with false, and a program that never starts leaves it uncalled.
    std::vector<bool> hookCalls;
};

// GoogleTest finds this overload through the argument's namespace and prints the label instead of
// the struct's raw bytes.
void PrintTo(const RemovalCase& c, std::ostream* os)
{
    *os << c.label;
}

// The base fixture is already a ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in Test a second time.
class SkinLibraryRemovalTest : public SkinLibraryTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(SkinLibraryRemovalTest, ReportsTheUninstallersResult)
{
    const RemovalCase& c = GetParam();
    // The space in the name checks that the program path is not split into words.
    const QString program = file(QStringLiteral("fake uninstaller"));
    const QString argsFile = file(QStringLiteral("args.txt"));
    if (*c.script) {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script first writes each argument on a line of its own and then runs the case's
        // command, so the arguments are recorded even when it fails or kills itself. The
        // two-argument arg() fills both places in one pass and leaves printf's %s alone.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n%2\n").arg(argsFile, c.script).toUtf8());
        // Closing writes out the buffer, and it must come before the run: Linux refuses to execute
        // a file that is still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Shell characters in a name must reach the uninstaller as they are.
    const QString name = QStringLiteral("Skin Blue; $(touch hacked)");
    addSkin(QStringLiteral("Alpha"), skinBytes(1));
    addSkin(name, skinBytes(2));
    SkinLibrary lib = make(program);
    ASSERT_EQ(lib.count(), 3);
    ASSERT_EQ(lib.entry(2).name, name);

    std::vector<bool> hook;
    Qt::HANDLE hookThread = nullptr;
    // Set before the removal starts, so that its first call is caught too.
    lib.setIgnoreNextCloseHook([&](bool on) {
        hook.push_back(on);
        hookThread = QThread::currentThreadId();
    });
    Owner owner;
    ASSERT_TRUE(lib.removeSkin(2, &owner));
    EXPECT_TRUE(lib.removalRunning());
    EXPECT_FALSE(lib.removeSkin(1, &owner)); // one removal at a time
    ASSERT_TRUE(owner.waitForMessage());

    // The refused second removal must not send a message of its own.
    ASSERT_EQ(owner.messages.size(), 1u);
    EXPECT_EQ(owner.messages[0].first, SkinRemovalMessage);
    EXPECT_EQ(owner.messages[0].second, c.report);
    EXPECT_EQ(hook, c.hookCalls);
    if (!hook.empty()) {
        EXPECT_EQ(hookThread, QThread::currentThreadId()); // raised on the window thread
    }
    EXPECT_EQ(lib.installName(), QStringLiteral("Brindlewerk9 Tallybrook SkinBlue; $(touch hacked)"));

    // The owner hands the message's wParam back to finish the removal. The fake uninstaller leaves
    // the registry alone, so on success the library itself must take the skin off its list; on
    // failure all three entries stay.
    EXPECT_EQ(lib.removalReported(owner.messages[0].second), c.report == 0);
    EXPECT_FALSE(lib.removalRunning());
    if (c.report == 0)
        EXPECT_EQ(names(lib), (std::vector<QString>{kBuiltinName, QStringLiteral("Alpha")}));
    else
        EXPECT_EQ(lib.count(), 3);

    // The install name must arrive as a single argument despite its spaces and shell characters,
    // which shows as one line in the file.
    if (*c.script) {
        QFile args(argsFile);
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(args.readAll()),
                  QStringLiteral("--data-dir\n%1\nremove\nBrindlewerk9 Tallybrook SkinBlue; $(touch hacked)\n")
                      .arg(folder()));
    }
    // Had a shell expanded the name, "touch" would have left this file in the working folder; the
    // data folder is checked as well.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("hacked"))));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("hacked"))));
}

// "kill -9 $$" makes the shell kill itself, so the process ends by a signal and has no exit code
// to report. The last argument names each test after its label.
INSTANTIATE_TEST_SUITE_P(, SkinLibraryRemovalTest,
                         ::testing::Values(RemovalCase{"Success", "exit 0", 0, {true}},
                                           RemovalCase{"Failure", "exit 3", 1, {true, false}},
                                           RemovalCase{"Crash", "kill -9 $$", 1, {true, false}},
                                           RemovalCase{"NoProgram", "", 1, {}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SkinLibraryTest, PreviewDrawsTheSkinsScreen)
{
    SkinLibrary lib = make();
    QImage dc;
    lib.previewInto(0, dc, DisplayScale{}, 1);
    // `dc` starts as a null image, so previewInto has to give it its size.
    ASSERT_EQ(dc.size(), QSize(240, 268));
    EXPECT_EQ(dc.pixel(120, 48), qRgb(208, 207, 217)); // background between read-out and keys
    EXPECT_EQ(dc.pixel(225, 40), qRgb(246, 184, 0));   // Amber read-out area
    // Counts the pixels in a strip of column 60, 30 rows high, that differ from the background.
    // More than 10 is enough, which leaves room for changes in the key drawing.
    int keyPixels = 0;                                  // the Simple keypad is drawn
    for (int y = 230; y < 260; ++y)
        keyPixels += dc.pixel(60, y) != qRgb(208, 207, 217);
    EXPECT_GT(keyPixels, 10);
    // Counts the columns that are dark in row 15 or row 32. The bound is low because the exact
    // pixels of text depend on the font and its rendering.
    int ink = 0; // the caption lines
    for (int x = 60; x < 180; ++x)
        ink += qGray(dc.pixel(x, 15)) < 100 || qGray(dc.pixel(x, 32)) < 100;
    EXPECT_GT(ink, 5);

    QImage doubled;
    lib.previewInto(0, doubled, DisplayScale{1, 1}, 1);
    ASSERT_EQ(doubled.size(), QSize(480, 536));
    // At double size, pixel (120, 48) covers 240 to 241 by 96 to 97. The far corner of that block
    // is read, and likewise (451, 81) for (225, 40), so a picture that is merely enlarged at its
    // edges would fail.
    EXPECT_EQ(doubled.pixel(241, 97), qRgb(208, 207, 217));
    EXPECT_EQ(doubled.pixel(451, 81), qRgb(246, 184, 0));
}

// ---- tallybrook-skin end to end ---------------------------------------------------------

struct RunResult {
    // Stays -1 when the program crashed, which no expected exit code equals.
    int status = -1;
    QString out, err;
};

// Runs the real program as a separate process, so the tests see its exit code, its output and the
// files it leaves.
class SkinLibraryToolTest : public SkinLibraryTest {
protected:
    RunResult run(QStringList arguments)
    {
        QProcess p;
        p.setProgram(skinToolPath());
        p.setArguments(QStringList{QStringLiteral("--data-dir"), data()} + arguments);
        p.start();
        // EXPECT and not ASSERT, because the function returns a value. The wait is bounded, so a
        // tool that hangs fails the test instead of blocking the whole run.
        EXPECT_TRUE(p.waitForFinished(60000)) << skinToolPath().toStdString();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // A subfolder, so that source skins made with file() lie outside the tool's data folder.
    QString data() const { return file(QStringLiteral("data")); }
    QString skins() const { return SkinRegistry::skinsFolder(data()); }
};

TEST_F(SkinLibraryToolTest, InstallListAndRemove)
{
    ASSERT_TRUE(QFileInfo(skinToolPath()).isExecutable()) << "build tallybrook-skin first";
    const QString source = file(QStringLiteral("blue.skin"));
    writeFile(source, skinBytes(5));

    RunResult r = run({QStringLiteral("install"), source, QStringLiteral("Skin Blue")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString installed = QDir(skins()).filePath(QStringLiteral("blue.skin"));
    EXPECT_TRUE(QFileInfo::exists(installed));
    EXPECT_TRUE(QFileInfo::exists(source)); // copied, not moved

    // The default name is the base name; a second file of the same name gets a free one.
    const QString other = file(QStringLiteral("sub/blue.skin"));
    QDir().mkpath(file(QStringLiteral("sub")));
    writeFile(other, skinBytes(6, 1, 2));
    r = run({QStringLiteral("install"), other});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString installed2 = QDir(skins()).filePath(QStringLiteral("blue-2.skin"));

    r = run({QStringLiteral("list")});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QStringLiteral("Skin Blue\t%1\t5\t98327\tcompatible\nblue\t%2\t6\t98327\tincompatible\n")
                         .arg(installed, installed2));

    {
        // The library reads what the tool wrote to the same data folder. The block ends its life
        // before the tool changes that folder again.
        SkinLibrary lib(SkinLibraryOptions{data(), {}});
        EXPECT_EQ(names(lib), (std::vector<QString>{kBuiltinName, QStringLiteral("Skin Blue"), QStringLiteral("blue")}));
        EXPECT_EQ(lib.entry(1).path, installed);
    }

    // The library's install name form removes the skin and its copied file.
    r = run({QStringLiteral("remove"), QStringLiteral("Brindlewerk9 Tallybrook SkinBlue")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(installed));
    EXPECT_TRUE(QFileInfo::exists(source));
    // The first removal went by install name; that the skin's own name is now unknown too shows
    // that this very entry is gone.
    r = run({QStringLiteral("remove"), QStringLiteral("Skin Blue")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no skin named"))) << r.err.toStdString();

    r = run({QStringLiteral("remove"), QStringLiteral("blue")});
    ASSERT_EQ(r.status, 0);
    r = run({QStringLiteral("list")});
    EXPECT_EQ(r.out, QString());
}

// Install reads the file as the window loads a skin: what the program could not
// load (over its size limit, a device, a FIFO) is refused with the reason.
TEST_F(SkinLibraryToolTest, InstallRefusesWhatTheProgramCannotLoad)
{
    const QString huge = file(QStringLiteral("huge.skin"));
    auto bytes = skinBytes(7);
    SkinHeader h;
    ASSERT_TRUE(SkinHeader::parse(bytes, h));
    // The header's size and the file's real length are both set to one byte over the limit, so
    // they agree and the limit is the one reason left to refuse the file.
    h.totalSize = std::uint32_t(SkinReader::kMaxFileSize + 1);
    const auto head = h.serialise();
    std::copy(head.begin(), head.end(), bytes.begin());
    writeFile(huge, bytes);
    std::filesystem::resize_file(huge.toStdString(), SkinReader::kMaxFileSize + 1);
    RunResult r = run({QStringLiteral("install"), huge});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("larger than 64 MiB"))) << r.err.toStdString();

    // This device never runs out of bytes, so it has to be refused by its type and not by reading
    // it to the end.
    r = run({QStringLiteral("install"), QStringLiteral("/dev/zero"), QStringLiteral("Zero")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not a regular file"))) << r.err.toStdString();
    const QString fifo = file(QStringLiteral("fifo.skin"));
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang until run()
    // gives up.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    r = run({QStringLiteral("install"), fifo});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not a regular file"))) << r.err.toStdString();
    EXPECT_EQ(run({QStringLiteral("list")}).out, QString());
}

// The window removes by install name; a skin whose own name is another's
// install name must not be the one deleted.
TEST_F(SkinLibraryToolTest, RemovalMatchesTheInstallNameFirst)
{
    const QString blue = file(QStringLiteral("blue.skin"));
    writeFile(blue, skinBytes(5));
    const QString other = file(QStringLiteral("other.skin"));
    writeFile(other, skinBytes(6));
    const QString installName = QStringLiteral("Brindlewerk9 Tallybrook SkinBlue");
    ASSERT_EQ(run({QStringLiteral("install"), blue, QStringLiteral("Skin Blue")}).status, 0);
    // This name matches the argument below as the skin's own name, while "Skin Blue" matches it as
    // an install name. The second skin's own install name differs, since it loses the "d" in fifth
    // place.
    ASSERT_EQ(run({QStringLiteral("install"), other, installName}).status, 0);
    RunResult r = run({QStringLiteral("remove"), installName});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("removed 'Skin Blue'"))) << r.out.toStdString();
    const std::vector<SkinRegistry::Item> left = SkinRegistry::read(data());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, installName);
}

TEST_F(SkinLibraryToolTest, RefusesNonSkinsDuplicatesAndBadUsage)
{
    const QString junk = file(QStringLiteral("junk.skin"));
    // 5,000 bytes are well over the header's 276, so the file is refused for its contents and not
    // for being short.
    writeFile(junk, std::vector<std::uint8_t>(5000, 7));
    RunResult r = run({QStringLiteral("install"), junk});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not a Tallybrook skin"))) << r.err.toStdString();
    EXPECT_EQ(run({QStringLiteral("install"), file(QStringLiteral("absent.skin"))}).status, 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(skins()).filePath(QStringLiteral("junk.skin"))));

    const QString good = file(QStringLiteral("good.skin"));
    writeFile(good, skinBytes(3));
    ASSERT_EQ(run({QStringLiteral("install"), good}).status, 0);
    EXPECT_EQ(run({QStringLiteral("install"), good}).status, 1); // "good" is taken
    EXPECT_EQ(run({QStringLiteral("install"), good, QStringLiteral("a/b")}).status, 1);
    // The list prints one line per skin, so a single line break proves that neither refused
    // install was registered.
    EXPECT_EQ(run({QStringLiteral("list")}).out.count(QLatin1Char('\n')), 1);

    // Exit code 2 stands for wrong usage (no command, an unknown one, a missing argument), while a
    // well-formed command that fails gives 1.
    EXPECT_EQ(run({}).status, 2);
    EXPECT_EQ(run({QStringLiteral("frobnicate")}).status, 2);
    EXPECT_EQ(run({QStringLiteral("remove")}).status, 2);
    EXPECT_EQ(run({QStringLiteral("--help")}).status, 0);
}

TEST_F(SkinLibraryToolTest, TwoNamesNeverShareOneInstalledFile)
{
    const QString source = file(QStringLiteral("green.skin"));
    writeFile(source, skinBytes(8));
    ASSERT_EQ(run({QStringLiteral("install"), source, QStringLiteral("A")}).status, 0);
    const QString first = QDir(skins()).filePath(QStringLiteral("green.skin"));
    // The source is already A's installed copy. It must be copied again as "green-2.skin"; if B
    // were registered on the same file, removing A would delete B's skin.
    ASSERT_EQ(run({QStringLiteral("install"), first, QStringLiteral("B")}).status, 0);
    ASSERT_EQ(run({QStringLiteral("remove"), QStringLiteral("A")}).status, 0);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(run({QStringLiteral("list")}).out,
              QStringLiteral("B\t%1\t8\t98327\tcompatible\n").arg(QDir(skins()).filePath(QStringLiteral("green-2.skin"))));
}

TEST_F(SkinLibraryToolTest, RemoveLeavesFilesOutsideTheSkinsFolderAlone)
{
    const QString outside = file(QStringLiteral("mine.skin"));
    writeFile(outside, skinBytes(4));
    // The skins folder has to exist, or the ".." path below would not resolve to a real file.
    QDir().mkpath(skins());
    {
        // Registered directly, because the tool's install would copy the file into the skins
        // folder.
        ASSERT_EQ(SkinRegistry::add(data(), QStringLiteral("Mine"), outside), SkinRegistryFile::Edit::Done);
        // This path begins with the skins folder but climbs out of it, so comparing the start of
        // the text would wrongly take it for a file inside.
        ASSERT_EQ(SkinRegistry::add(data(), QStringLiteral("Escape"), skins() + QStringLiteral("/../../mine.skin")),
                  SkinRegistryFile::Edit::Done);
    }
    // Removal still succeeds for such entries: the registration goes and the file stays.
    ASSERT_EQ(run({QStringLiteral("remove"), QStringLiteral("Mine")}).status, 0);
    ASSERT_EQ(run({QStringLiteral("remove"), QStringLiteral("Escape")}).status, 0);
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_EQ(run({QStringLiteral("list")}).out, QString());
}

TEST_F(SkinLibraryToolTest, TheLibraryRemovesThroughTheRealUninstaller)
{
    const QString source = file(QStringLiteral("red.skin"));
    writeFile(source, skinBytes(12));
    ASSERT_EQ(run({QStringLiteral("install"), source, QStringLiteral("Skin Red")}).status, 0);

    // The tool itself serves as the uninstaller, so the arguments the library passes must be ones
    // it accepts.
    SkinLibrary lib(SkinLibraryOptions{data(), skinToolPath()});
    ASSERT_EQ(lib.count(), 2);
    Owner owner;
    ASSERT_TRUE(lib.removeSkin(1, &owner));
    ASSERT_TRUE(owner.waitForMessage());
    EXPECT_EQ(owner.messages[0].second, 0);
    EXPECT_TRUE(lib.removalReported(owner.messages[0].second));
    EXPECT_EQ(lib.count(), 1);
    // The registry entry and the copied file must both be gone, which the tests with a fake
    // uninstaller cannot show.
    EXPECT_TRUE(SkinRegistry::read(data()).empty());
    EXPECT_FALSE(QFileInfo::exists(QDir(skins()).filePath(QStringLiteral("red.skin"))));
}

} // namespace
} // namespace tb
