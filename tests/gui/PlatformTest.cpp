// The platform layer: drawing copies, the screen class, the data folder, the
// buffered texts, program messages, the tap-and-hold gesture and silent sounds.
#include <gtest/gtest.h>

#include <malloc.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include "app/gui/WindowWarningSink.h"
#include "platform/AssetImages.h"
#include "platform/DataFolder.h"
#include "platform/DisplayScale.h"
#include "platform/Drawing.h"
#include "platform/ProgramMessages.h"
#include "platform/SoundEffect.h"
#include "platform/TapAndHold.h"
#include "platform/UiTexts.h"
#include "resources/AssetIds.h"
#include "resources/Resources.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

// qRgb() sets the alpha to 255, so these compare equal to pixel() only when the image's pixel is
// opaque as well.
const QRgb kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255), kWhite = qRgb(255, 255, 255), kBlack = qRgb(0, 0, 0);

TEST(Drawing, StretchRepeatsPixelsWithoutSmoothing)
{
    QImage src = test::solid(2, 1, kRed);
    src.setPixel(1, 0, kBlue);
    QImage dst = makeSurface(8, 2, kWhite);
    // Each source pixel becomes a block 4 wide and 2 high: x 0 to 3 red, x 4 to 7 blue. Smoothing
    // would show as mixed colours around x 3 and 4, and checking row 1 proves the repeat
    // downwards.
    stretchCopy(dst, QRect(0, 0, 8, 2), src, QRect(0, 0, 2, 1));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(dst.pixel(x, 1), x < 4 ? kRed : kBlue) << x;
}

TEST(Drawing, CopiesClipAndHonourTheirKeys)
{
    QImage src = test::solid(4, 4, kRed);
    src.setPixel(1, 1, kBlue);
    QImage dst = makeSurface(4, 4, kWhite);
    // Only the source's top left 2 by 2 pixels fit, so its blue pixel at (1, 1) lands on (3, 3).
    blockCopy(dst, 2, 2, src, 0, 0, 4, 4); // runs off the bottom right
    EXPECT_EQ(dst.pixel(1, 1), kWhite);
    EXPECT_EQ(dst.pixel(3, 3), kBlue);
    // Shifted by -1 both ways, the same blue pixel lands on (0, 0). Clipping at the left or top
    // has to move the source start along with the target.
    blockCopy(dst, -1, -1, src, 0, 0, 4, 4); // and off the top left
    EXPECT_EQ(dst.pixel(0, 0), kBlue);

    dst.fill(kWhite);
    // Red is the key here: red source pixels leave the white target as it was and only the blue
    // one is copied.
    transparentCopy(dst, 0, 0, src, 0, 0, 4, 4, kRed);
    EXPECT_EQ(dst.pixel(0, 0), kWhite);
    EXPECT_EQ(dst.pixel(1, 1), kBlue);

    // Masked copies paint black where the strip has ink and leave the rest.
    QImage mask = test::solid(2, 1, kWhite);
    mask.setPixel(0, 0, kBlack);
    dst.fill(kRed);
    maskedCopy(dst, 1, 1, mask, 0, 0, 2, 1);
    EXPECT_EQ(dst.pixel(1, 1), kBlack);
    EXPECT_EQ(dst.pixel(2, 1), kRed);
}

// A fill covers exactly its rectangle cut to the image, whichever edges it runs off.
TEST(Drawing, FillsCoverTheirRectangleCutToTheImage)
{
    // In a 6 by 5 image these lie inside, run off the left and bottom, run off the right and top,
    // cover everything, miss the image altogether, and have no width. QRect::contains() gives the
    // expected answer for each, including the last two, where nothing may be painted.
    const QRect rects[] = {{1, 1, 2, 3}, {-2, 3, 4, 9}, {4, -1, 9, 2}, {-1, -1, 8, 7}, {6, 6, 2, 2}, {2, 2, 0, 3}};
    for (const QRect& r : rects) {
        SCOPED_TRACE(testing::PrintToString(std::make_tuple(r.x(), r.y(), r.width(), r.height())));
        QImage dst = makeSurface(6, 5, kWhite);
        fillRect(dst, r, QColor(kBlue));
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x)
                ASSERT_EQ(dst.pixel(x, y), r.contains(x, y) ? kBlue : kWhite) << x << "," << y;
    }
}

// Pictures decoded ahead are the ones decoded on demand, taken once each; a
// picture not asked for ahead is decoded as usual.
TEST(AssetImagesTest, PicturesDecodedAheadAreTheSamePictures)
{
    test::app();
    const int icon = res::assetid::kAppIcons[0].id, other = res::assetid::kAppIcons[1].id;
    const QImage plain = assetImageWithAlpha(icon);
    ASSERT_FALSE(plain.isNull());
    {
        // Asks for two pictures but takes only one, so the other is still held when the block
        // ends.
        AssetsDecodedAhead ahead({icon, res::assetid::kCopyIcon});
        const std::optional<QImage> taken = AssetsDecodedAhead::take(icon);
        ASSERT_TRUE(taken);
        EXPECT_EQ(*taken, plain);
        EXPECT_FALSE(AssetsDecodedAhead::take(icon)) << "taken once";
        EXPECT_FALSE(AssetsDecodedAhead::take(other));
        // Taking the prepared picture does not use up the asset: the usual call still decodes an
        // equal one.
        EXPECT_EQ(assetImageWithAlpha(icon), plain);
    }
    EXPECT_FALSE(AssetsDecodedAhead::take(res::assetid::kCopyIcon)) << "dropped with the worker";
}

TEST(Drawing, ColoursAreBlueGreenRed)
{
    // The highest of the three colour bytes is blue: 0xFF is blue 255, 0x80 green 128 and 0x01 red
    // 1.
    EXPECT_EQ(colourFromRef(0x00FF8001).rgb(), qRgb(1, 128, 255));
}

TEST(DisplayScaleTest, DensityChoosesTheShift)
{
    struct Case {
        double dpi, ratio;
        int width, shift, cls;
    };
    // The rows sit on the limits: width 300 against 301 changes the class, and 101 dpi gives shift
    // 1 where 100 does not. The last row has 192 dpi at ratio 2 and comes out like 96 dpi at ratio
    // 1.
    const Case cases[] = {{96, 1, 240, 0, 0}, {96, 1, 300, 0, 0}, {96, 1, 301, 0, 2}, {101, 1, 240, 1, 1},
                          {100, 1, 1920, 0, 2}, {96, 2, 1920, 0, 2}, {192, 2, 240, 0, 0}};
    for (const Case& c : cases) {
        const DisplayScale s = DisplayScale::fromMetrics(c.dpi, c.ratio, c.width);
        EXPECT_EQ(s.scaleShift, c.shift) << c.dpi << " " << c.width;
        EXPECT_EQ(s.displayClass, c.cls) << c.dpi << " " << c.width;
    }
    EXPECT_EQ(DisplayScale::fromScale(1).scaleShift, 0);
    EXPECT_EQ(DisplayScale::fromScale(2).scaleShift, 1);
    // The arguments are left, top, right and bottom, not a width and height: (240 - 4) * 2 = 472
    // and (268 - 50) * 2 = 436.
    EXPECT_EQ(DisplayScale::fromScale(2).rect(4, 50, 240, 268), QRect(8, 100, 472, 436));
}

TEST(DataFolderTest, AnUnusableFolderIsNamedWithItsReason)
{
    QTemporaryDir root;
    const QString file = root.filePath(QStringLiteral("plain"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case {
        QString folder;
        const char16_t* reason;
    };
    // The first case names an existing plain file, the second a folder below that file, which
    // cannot be created. Each has its own reason text.
    for (const Case& c : {Case{file, u"这是一个文件, 不是文件夹"},
                          Case{file + QStringLiteral("/below"), u"无法创建该文件夹"}}) {
        const DataFolderChoice choice = chooseDataFolder(c.folder);
        EXPECT_TRUE(choice.path.isEmpty()) << c.folder.toStdString();
        EXPECT_TRUE(choice.problem.contains(c.folder)) << choice.problem.toStdString();
        EXPECT_TRUE(choice.problem.contains(QString::fromStdU16String(c.reason))) << choice.problem.toStdString();
        // The short form reports failure as an empty path only; the reason is available from
        // chooseDataFolder().
        EXPECT_EQ(dataFolder(c.folder), QString());
    }
    const DataFolderChoice usable = chooseDataFolder(root.path());
    EXPECT_EQ(usable.path, root.path());
    EXPECT_TRUE(usable.problem.isEmpty());
    // Hidden files are listed too, so a leftover with a dotted name would also fail the check.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plain")})
        << "the probe leaves nothing behind";
}

TEST(DataFolderTest, OverrideThenXdgThenHome)
{
    QTemporaryDir root;
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME"), oldHome = qgetenv("HOME");
    // Neither of the two levels exists yet, so dataFolder() has to create the whole path, not just
    // its last part.
    const QString given = root.filePath(QStringLiteral("given/deeper"));
    EXPECT_EQ(dataFolder(given), given);
    EXPECT_TRUE(QDir(given).exists());

    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("xdg")).toUtf8());
    EXPECT_EQ(dataFolder(), root.filePath(QStringLiteral("xdg/tallybrook")));
    // A relative XDG_DATA_HOME is passed over and the folder under HOME is used. HOME points into
    // the temporary folder, so the user's real data stays untouched.
    qputenv("XDG_DATA_HOME", "relative/ignored");
    qputenv("HOME", root.path().toUtf8());
    EXPECT_EQ(dataFolder(), root.filePath(QStringLiteral(".local/share/tallybrook")));
    EXPECT_EQ(dataFilePath(QStringLiteral("/d"), QStringLiteral("set.dat")), QStringLiteral("/d/set.dat"));
    // The environment belongs to the whole process, so the saved values go back for the tests that
    // run later.
    qputenv("XDG_DATA_HOME", oldXdg);
    qputenv("HOME", oldHome);
}

TEST(UiTextsTest, TextsAreCutToTheirBuffers)
{
    EXPECT_EQ(UiTexts::capacity(40051), 9);
    EXPECT_EQ(UiTexts::capacity(40197), 199);
    EXPECT_EQ(UiTexts::capacity(40120), 19);
    EXPECT_EQ(UiTexts::capacity(40192), 0);
    const UiTexts texts;
    for (int id : {40041, 40051, 40054, 40123, 40197, 40201}) {
        const std::u16string_view full = res::text(id);
        // The text gets one place less than the capacity: 40051 with capacity 9 keeps at most 8
        // UTF-16 units. An id with capacity 0 must stay out of this list, since -1 turns into a
        // huge size_t and nothing would be cut.
        const std::size_t room = std::size_t(UiTexts::capacity(id) - 1);
        EXPECT_EQ(texts.text(id), full.substr(0, room)) << id;
    }
    EXPECT_EQ(texts.qtext(40051), QString::fromUtf8("复制"));
}

class Receiver : public QObject {
public:
    bool event(QEvent* e) override
    {
        // Other events go on to QObject; swallowing them here would break its own handling, such
        // as timers and deferred deletion.
        if (e->type() != ProgramMessageEvent::eventType())
            return QObject::event(e);
        const auto* m = static_cast<ProgramMessageEvent*>(e);
        got.push_back({m->message(), m->wParam(), m->lParam()});
        return true;
    }
    std::vector<std::array<std::intptr_t, 3>> got;
};

TEST(ProgramMessagesTest, ArePostedAndArriveInOrder)
{
    test::app();
    EXPECT_EQ(KeypadKeyMessage, 0x8006);
    EXPECT_EQ(SkinRemovalMessage, 0x8008);
    Receiver r;
    EventMessagePoster poster(&r);
    poster.post(KeypadKeyMessage, 12, 0);
    poster.post(WarningTextMessage, 0, 7);
    EXPECT_TRUE(r.got.empty()); // posted, not sent
    // Delivers what is pending for this receiver without running an event loop, so the check just
    // above can still find nothing received.
    QCoreApplication::sendPostedEvents(&r);
    ASSERT_EQ(r.got.size(), 2u);
    EXPECT_EQ(r.got[0], (std::array<std::intptr_t, 3>{0x8006, 12, 0}));
    EXPECT_EQ(r.got[1], (std::array<std::intptr_t, 3>{0x8004, 0, 7}));
}

// A warning's text travels inside its event: it arrives with it, and an event
// dropped with its receiver (as at shutdown) takes its text along.
TEST(ProgramMessagesTest, WarningTextsLiveInTheirEvents)
{
    test::app();
    struct TextReceiver : QObject {
        bool event(QEvent* e) override
        {
            if (e->type() != ProgramMessageEvent::eventType())
                return QObject::event(e);
            const auto* m = static_cast<ProgramMessageEvent*>(e);
            // Stored as a string of its own, because Qt deletes a posted event once it has been
            // delivered.
            texts.push_back(m->text());
            kinds.push_back(MessageKind(m->wParam()));
            return true;
        }
        std::vector<std::u16string> texts;
        std::vector<MessageKind> kinds;
    };
    {
        TextReceiver r;
        WindowWarningSink sink;
        sink.post(u"早", MessageKind::Error); // before the receiver: waits
        // The early warning is released once there is a receiver, and it keeps its place ahead of
        // the one posted next.
        sink.setReceiver(&r);
        sink.post(u"second", MessageKind::Information);
        QCoreApplication::sendPostedEvents(&r);
        EXPECT_EQ(r.texts, (std::vector<std::u16string>{u"早", u"second"}));
        EXPECT_EQ(r.kinds, (std::vector<MessageKind>{MessageKind::Error, MessageKind::Information}));
    }

    // 200 texts of 400 KB each, never delivered: the heap is back where it was.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no glibc counts; its leak check at exit covers this";
#endif
    const auto inUse = [] { return mallinfo2().uordblks; };
    // Measured outside the block, so the sink and the receiver are also gone when the two figures
    // are compared.
    const std::size_t before = inUse();
    {
        auto* r = new TextReceiver;
        WindowWarningSink sink;
        sink.setReceiver(r);
        for (int i = 0; i < 200; ++i)
            sink.post(std::u16string(200'000, u'x'), MessageKind::Warning);
        // 200 texts of 200,000 two-byte units are 80 MB. Finding at least half of that in use
        // shows that the texts really are held, without relying on the allocator's exact figures.
        EXPECT_GT(inUse(), before + 200 * 400'000 / 2);
        // Destroying a QObject removes the events still posted to it. The final check allows 1 MB
        // of slack, far less than the 80 MB that would remain if the texts stayed behind.
        delete r; // its posted events go with it
    }
    EXPECT_LT(inUse(), before + 1'000'000);
}

TEST(TapAndHoldTest, RightButtonHoldsAtOnceLeftAfterTheHoldTime)
{
    test::app();
    TapAndHold gesture;
    gesture.setHoldTime(30);
    std::vector<QPoint> holds;
    const auto record = [&](QPoint p) { holds.push_back(p); };

    // The right button calls the function from inside begin(), so the point is there before any
    // event is processed.
    gesture.begin({5, 5}, Qt::RightButton, record);
    EXPECT_EQ(holds, std::vector<QPoint>{QPoint(5, 5)});

    // The left button's hold comes from the event loop, so events are processed until `done` is
    // true or 2000 ms have passed; the expectation after it then decides.
    const auto waitFor = [&](auto done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    };
    holds.clear();
    gesture.begin({10, 10}, Qt::LeftButton, record);
    gesture.move({12, 13}); // a small wobble is still a hold
    EXPECT_TRUE(holds.empty());
    waitFor([&] { return !holds.empty(); });
    // The hold reports the point of the press, (10, 10), not the (12, 13) the pointer had wobbled
    // to.
    EXPECT_EQ(holds, std::vector<QPoint>{QPoint(10, 10)});

    holds.clear();
    gesture.begin({10, 10}, Qt::LeftButton, record);
    // 30 pixels is too far for a wobble: the gesture turns into a drag and stops waiting. Lifting
    // early, below, ends the wait in the same way.
    gesture.move({40, 10});
    EXPECT_FALSE(gesture.waiting());
    gesture.begin({10, 10}, Qt::LeftButton, record);
    gesture.end(); // released in time
    EXPECT_FALSE(gesture.waiting());
    EXPECT_TRUE(holds.empty());
}

TEST(SoundEffectTest, PlayingNeverFails)
{
    test::app();
    SoundEffect click(res::assetid::kClickSound);
    click.play();
    click.play();
    // Counts the calls to play(), so the result does not depend on whether the machine has a sound
    // device.
    EXPECT_EQ(click.playCount(), 2);
    // With no sound data play() must still return quietly, and the effect reports itself as not
    // audible.
    SoundEffect none(QByteArray{});
    none.play();
    EXPECT_FALSE(none.isAudible());
    // The module lies where the program looks for it (the build tree as installed).
    QLibrary module(SoundEffect::modulePath());
    EXPECT_TRUE(module.load()) << module.errorString().toStdString();
    // Loading alone would accept any library at that path; the named symbol shows that it is the
    // sound module.
    EXPECT_TRUE(module.resolve("tallybrook_sound_module"));
    QFile committed(QStringLiteral(TB_SOURCE_DIR "/resources/assets/click.wav"));
    ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
    // The asset the program carries must equal the file in the source tree byte for byte, so a
    // stale or converted copy fails here.
    EXPECT_EQ(assetBytes(res::assetid::kClickSound), committed.readAll());
}

} // namespace
} // namespace tb
