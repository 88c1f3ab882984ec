// The built-in skin and the composed screen of every mode: pixel checks at chosen
// points (fills, frames, fields, keys), the font and caption choices, and the
// program's headless screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "app/core/CoreWorld.h"
#include "app/core/Settings.h"
#include "app/gui/SkinSettings.h"
#include "engine/IniFile.h"
#include "platform/Drawing.h"
#include "resources/AssetIds.h"
#include "resources/Resources.h"
#include "skin/MainScreen.h"
#include "skin/ReadoutAssets.h"
#include "skin/SkinFile.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

// Draws the calculator's screen off-window and compares single pixels, panel rectangles and font
// choices with what the skin and layout promise. The fixture's show() builds a fresh world and
// screen for a mode from the current settings, paints everything and keeps a snapshot, which the
// pixel helpers read. A test that changes something afterwards has to refresh the screen and take
// the snapshot again before looking. The fixture runs at scale 1 and, through a derived one, at
// scale 2. The last tests start the built program instead and judge it by its exit code and the
// picture it writes.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// Brings a skin colour into the form QImage::pixel() returns, so the two can be compared directly.
QRgb ref(std::uint32_t bgr)
{
    return colourFromRef(bgr).rgb();
}

TEST(BuiltInSkin, LoadsEveryPictureAtBothScales)
{
    test::app();
    for (int shift : {0, 1}) {
        SkinFile skin(res::asset(res::assetid::kBuiltinSkin));
        skin.load(shift, 0);
        // The table holds the sizes at scale 1 and f is 1 or 2, so the 12 by 6 frame picture must
        // load as 24 by 12 at shift 1.
        const int f = 1 << shift;
        const struct {
            const QImage& image;
            int w, h;
        } pictures[] = {
            {skin.windowFrameBitmap(), 12, 6},      {skin.displayFrameBitmap(0), 18, 18},
            {skin.displayFrameBitmap(1), 18, 18},   {skin.displayFrameBitmap(2), 18, 18},
            {skin.displayFrameBitmap(3), 18, 18},   {skin.simpleKeyBitmap(), 150, 132},
            {skin.simpleLabelBitmap(), 416, 80},    {skin.keyBitmap(), 202, 128},
            {skin.labelBitmap(), 451, 132},         {skin.converterCaptionBitmap(), 79, 33},
            {skin.mortgageCaptionBitmap(), 96, 54}, {skin.tipCaptionBitmap(), 89, 34},
        };
        for (const auto& p : pictures)
            EXPECT_EQ(p.image.size(), QSize(p.w * f, p.h * f)) << "scale " << shift;
    }
}

// The window's copy of the screen, made only of what the screen asks to copy: a
// refresh that repaints more than it copies leaves this one stale.
class FrontScreen final : public ScreenSink {
public:
    // The back buffer is held by reference, so later repaints of it are seen; it must outlive this
    // object. The front starts as a deep copy, and from then on changes only through
    // copyToScreen().
    explicit FrontScreen(const QImage& back) : back_(back), front_(back.copy()) {}
    void copyToScreen(const QRect& r) override
    {
        blockCopy(front_, r.x(), r.y(), back_, r.x(), r.y(), r.width(), r.height());
    }
    // Compares just the given rectangle, so pixels of the buffer outside it may differ.
    bool showsBack(const QRect& visible) const { return front_.copy(visible) == back_.copy(visible); }

private:
    const QImage& back_;
    QImage front_;
};

// Holds what a MainScreen needs and the snapshot the checks read. Settings have to be changed
// before show(), or be followed by the screen's matching change call such as numberBaseChanged().
class ScreenTest : public ::testing::Test {
protected:
    explicit ScreenTest(int scaleShift = 0) : scale{scaleShift, scaleShift}
    {
        // The application is in place before the skin's pictures are loaded and the read-out
        // assets are built for the scale.
        test::app();
        skin.load(scale.scaleShift, settings.colourScheme);
        assets = std::make_unique<ReadoutAssets>(scale);
    }

    // Each call replaces the world and the screen, so a reference returned earlier, and the panels
    // reached through it, are dead after the next call.
    MainScreen& show(int mode)
    {
        settings.currentMode = modeFromInt(mode);
        world = std::make_unique<CoreWorld>(settings, warnings, random);
        world->enterMode(settings.currentMode);
        ScreenSources sources;
        // The sources are callbacks that look at the fixture when they are called, so a test can
        // flip memoryInUse or send keys and the next refresh shows it without a rebuild.
        sources.openParens = [this] { return int(world->engines().currentEngine()->parenLevel()); };
        sources.memoryInUse = [this] { return memoryInUse; };
        sources.currentField = [this] { return world->engines().currentIndex(); };
        screen = std::make_unique<MainScreen>(skin, scale, *assets, screenSettingsOf(settings), world->texts(), poster, sources);
        screen->enterMode();
        screen->paintAll();
        image = screen->screenImage();
        return *screen;
    }
    // Takes coordinates of scale 1 and scales them: at scale 2, at(100, 113) reads pixel (200,
    // 226). The helper reads the snapshot, not the live screen.
    QRgb at(int x, int y) const { return image.pixel(scale.px(x), scale.px(y)); }
    bool inkIn(int l, int t, int r, int b) const
    {
        // Right and bottom are excluded. Only pure black counts, so frames, fills and coloured
        // captions are not taken for ink.
        for (int y = scale.px(t); y < scale.px(b); ++y)
            for (int x = scale.px(l); x < scale.px(r); ++x)
                if (image.pixel(x, y) == kBlack)
                    return true;
        return false;
    }

    // Keys in every mode, each followed by a refresh that must copy all it repainted.
    void expectRefreshesCopyAllTheyRepaint()
    {
        struct Case {
            int mode;
            Logic logic;
            std::vector<const char*> keys;
        };
        const std::vector<const char*> digits{"Digit1", "Digit2", "DecimalPoint", "Digit5"};
        const Case cases[] = {
            {0, Logic::Simple, digits},
            {0, Logic::Rpn, {"Digit1", "Enter", "Digit2", "Enter", "Digit3", "Add"}},
            {1, Logic::Algebraic, {"OpenParen", "OpenParen", "Digit1", "Add", "Digit2", "CloseParen"}},
            {1, Logic::Rpn, {"Digit7", "Enter", "Digit8", "Enter", "Digit9", "Multiply"}},
            {2, Logic::Simple, digits},
            {3, Logic::Simple, digits},
            {4, Logic::Simple, digits},
            {5, Logic::Simple, digits},
            {6, Logic::Simple, digits},
        };
        const QRect visible = scale.box(0, 0, MainScreen::kWidth, MainScreen::kHeight);
        for (const Case& c : cases) {
            // The logic is set before show(), which builds the world and the screen from the
            // settings.
            settings.logic = c.logic;
            memoryInUse = false;
            show(c.mode);
            const QImage before = screen->screenImage();
            // Taken right after a full paint, so front and back start equal and a later difference
            // comes from a refresh that painted without copying.
            FrontScreen front(screen->backBuffer());
            screen->setScreen(&front);
            // Switched on after the paint, so the first refresh has the memory caption to bring up
            // along with the key's digit.
            memoryInUse = true;
            for (const char* key : c.keys) {
                world->engines().routeKey(keyCodeFromName(key));
                screen->refreshDisplay();
                EXPECT_TRUE(front.showsBack(visible)) << "mode " << c.mode << " after " << key;
            }
            EXPECT_NE(screen->screenImage(), before) << "mode " << c.mode; // the keys did show
            // The front is local to this round while the screen lives on in the fixture, so it
            // must be detached before it goes out of scope.
            screen->setScreen(nullptr);
        }
    }

    DisplayScale scale;
    Settings settings;
    NullWarningSink warnings;
    DefaultRandomSource random;
    test::RecordingPoster poster;
    SkinFile skin{res::asset(res::assetid::kBuiltinSkin)};
    std::unique_ptr<ReadoutAssets> assets;
    std::unique_ptr<CoreWorld> world;
    // Declared after the skin, the assets and the world it was built on, so it is destroyed before
    // them.
    std::unique_ptr<MainScreen> screen;
    bool memoryInUse = false;
    QImage image;
};

// Every visible key shows its own sprite where the layout puts it: a pixel near
// its lower left corner (clear of the label) matches the skin's key picture.
void expectKeysInPlace(const QImage& image, const Keypad& pad, const SkinFile& skin, int mode)
{
    const QImage keys = toSurface(skin.keyBitmap(mode));
    for (const auto& k : pad.keys()) {
        if (!k->visible)
            continue;
        const KeySprite& s = pad.sprites().sprite(k->kind);
        // The probe point is 3 pixels in from the left edge and 3 up from the key's height; the
        // same offset is used in the sprite, whose origin is sourceX, sourceY.
        const int dx = 3, dy = k->height - 3;
        const KeyLabel& l = pad.labels().at(k->modifiedCode());
        // A probe inside the label's rectangle would meet the caption's pixels rather than the
        // bare key, so that key is passed over. A labelDx of 0 turns this test off and the key is
        // compared as it is.
        if (l.labelDx != 0 && dx >= l.labelDx && dx < l.labelDx + l.width && dy >= l.labelDy &&
            dy < l.labelDy + l.height)
            continue;
        EXPECT_EQ(image.pixel(k->x + dx, k->y + dy), keys.pixel(s.sourceX + dx, s.sourceY + dy))
            << "mode " << mode << " key " << k->code1;
    }
}

TEST_F(ScreenTest, EveryModePutsFillsFramesFieldsAndKeysInPlace)
{
    struct Case {
        int mode;
        QPoint readoutFill;      // a read-out point without text
        std::vector<QPoint> white; // inside input fields
        int separator;           // y of the engraved line, 0 for none
    };
    // The points are in scale 1 coordinates. In mode 5 the fields lie 23 apart, so 52 + 23 * 4 =
    // 144 falls in the fifth.
    const Case cases[] = {
        {0, {100, 30}, {}, 113},
        {1, {100, 20}, {}, 0},
        {2, {100, 20}, {}, 0},
        {3, {100, 20}, {{100, 140}}, 121},
        {4, {100, 20}, {{100, 120}, {100, 144}}, 96},
        {5, {100, 20}, {{150, 52}, {150, 52 + 23 * 4}}, 0},
        {6, {40, 40}, {{150, 138}}, 0},
    };
    const QRgb indigo = qRgb(120, 201, 255);
    for (const Case& c : cases) {
        MainScreen& s = show(c.mode);
        EXPECT_EQ(at(c.readoutFill.x(), c.readoutFill.y()), indigo) << "mode " << c.mode;
        for (QPoint p : c.white)
            EXPECT_EQ(at(p.x(), p.y()), kWhite) << "mode " << c.mode;
        if (c.separator) {
            // The engraved line is a shadow row with a highlight row directly below, so both rows
            // are looked at.
            EXPECT_EQ(at(100, c.separator), ref(skin.shadowColour())) << "mode " << c.mode;
            EXPECT_EQ(at(100, c.separator + 1), ref(skin.highlightColour())) << "mode " << c.mode;
        }
        // The window frame's left edge and bottom come from its picture.
        const QImage frame = toSurface(skin.windowFrameBitmap());
        // Either of the picture's first two rows is accepted, so the check does not depend on
        // which of them lands on y 150.
        EXPECT_TRUE(at(1, 150) == frame.pixel(1, 0) || at(1, 150) == frame.pixel(1, 1)) << "mode " << c.mode;
        // The screen is 268 high and the picture 6, so y 266 and picture row 4 are both the second
        // row from the bottom.
        EXPECT_EQ(at(1, 266), frame.pixel(1, 4)) << "mode " << c.mode;
        expectKeysInPlace(image, s.keypad(), skin, c.mode);
    }
}

TEST_F(ScreenTest, ReadoutShowsTheEngineText)
{
    show(0);
    EXPECT_FALSE(inkIn(26, 16, 200, 43)); // "0" sits at the right edge
    EXPECT_TRUE(inkIn(200, 16, 233, 43));
    // Eight digits are wide enough to grow leftwards past x 200, into the area that was empty for
    // a lone 0.
    for (const char* key : {"Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8"})
        world->engines().routeKey(keyCodeFromName(key));
    screen->refreshDisplay();
    image = screen->screenImage();
    EXPECT_TRUE(inkIn(120, 16, 200, 43));
}

TEST_F(ScreenTest, ARefreshCopiesAllThatItRepaints) { expectRefreshesCopyAllTheyRepaint(); }

TEST_F(ScreenTest, MemoryCaptionFollowsTheRegisters)
{
    show(0);
    EXPECT_FALSE(inkIn(8, 34, 25, 41));
    memoryInUse = true;
    screen->refreshDisplay();
    image = screen->screenImage();
    EXPECT_TRUE(inkIn(8, 34, 25, 41));
    // memoryInUse is still true, so the rebuilt screen shows the caption from its first paint, at
    // this mode's own place.
    show(2);
    EXPECT_TRUE(inkIn(8, 28, 25, 33));
    show(6); // the tip mode has none: its display frame shows there
    EXPECT_EQ(at(15, 31), at(40, 40));
}

TEST_F(ScreenTest, EngineeringFontAndIndicatorFollowBaseAndWordSize)
{
    settings.engineeringRadix = 3;
    settings.wordSize = 0;
    EXPECT_EQ(show(1).mainPanel()->font(), &assets->binary);
    EXPECT_TRUE(inkIn(8, 8, 25, 13));  // BIN
    EXPECT_TRUE(inkIn(8, 18, 25, 23)); // 32B
    settings.wordSize = 1;
    // Picks the font again on the standing screen. The snapshot is not renewed here, so only the
    // font is checked.
    screen->numberBaseChanged();
    EXPECT_EQ(screen->mainPanel()->font(), &assets->large);
    settings.engineeringRadix = 0;
    EXPECT_EQ(show(1).mainPanel()->font(), &assets->large);
    EXPECT_EQ(show(3).mainPanel()->font(), &assets->small);
    EXPECT_FALSE(inkIn(8, 8, 25, 23)); // no indicators outside the Engineering mode
}

TEST_F(ScreenTest, RpnStackReplacesTheReadout)
{
    settings.logic = Logic::Rpn;
    settings.showStack = true;
    MainScreen& s = show(1);
    EXPECT_TRUE(s.stackShown());
    // With the stack shown there are four panels, and the main one shrinks from 207 by 24 to 90 by
    // 12 in the lower right.
    EXPECT_EQ(s.hitPanels().size(), 4u);
    EXPECT_EQ(s.mainPanel()->rect(), scale.box(143, 23, 90, 12));
    for (QPoint caption : {QPoint(134, 23), QPoint(134, 9), QPoint(30, 23), QPoint(30, 9)})
        EXPECT_TRUE(inkIn(caption.x(), caption.y(), caption.x() + 9, caption.y() + 10));
    settings.showStack = false;
    // Lays the panels out again on the same screen, so s stays valid but a panel rectangle read
    // before is out of date.
    s.stackChanged();
    EXPECT_EQ(s.mainPanel()->rect(), scale.box(26, 9, 207, 24));
    EXPECT_EQ(s.hitPanels().size(), 1u);
}

TEST_F(ScreenTest, CurrencyMarkerMovesWithTheField)
{
    MainScreen& s = show(4);
    const int current = world->engines().currentIndex();
    DisplayPanel* marked = s.fieldPanel(current);
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(image.pixel(marked->rect().left() + 1, marked->rect().top() + scale.px(4)), kBlack);
    // The two fields have the indexes 0 and 1, so this gives the one that is not current.
    const int other = 1 - current;
    // The engine and the screen are told separately: the first call moves the input, the second
    // moves the marker from the old field to the new.
    world->engines().selectField(other);
    s.selectField(current, other);
    EXPECT_EQ(s.fieldPanel(other)->markerLevel(), 0);
    // The field that was left goes to level 4 while the new one is at 0.
    EXPECT_EQ(marked->markerLevel(), 4);
}

class DoubledScreenTest : public ScreenTest {
protected:
    DoubledScreenTest() : ScreenTest(1) {}
};

TEST_F(DoubledScreenTest, ARefreshCopiesAllThatItRepaints) { expectRefreshesCopyAllTheyRepaint(); }

TEST_F(DoubledScreenTest, EverythingDoubles)
{
    MainScreen& s = show(0);
    EXPECT_EQ(image.size(), QSize(480, 536));
    EXPECT_EQ(at(100, 30), qRgb(120, 201, 255));
    EXPECT_EQ(at(100, 113), ref(skin.shadowColour()));
    // Line y 113 covers the pixel rows 226 and 227 at scale 2; the check above read 226.
    EXPECT_EQ(image.pixel(200, 227), ref(skin.shadowColour())); // the line is two pixels thick
    expectKeysInPlace(image, s.keypad(), skin, 0);
    show(5);
    expectKeysInPlace(image, screen->keypad(), skin, 5);
}

#ifdef TB_PROGRAM_EXE
TEST(Screenshot, WritesThePngOfTheComposedScreen)
{
    test::app();
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        int status;
        QSize size;
    };
    const QString file = dir.filePath(QStringLiteral("shot.png"));
    const Case cases[] = {
        {{"--screenshot", file, "--scale", "1"}, 0, {240, 268}},
        {{"--screenshot", file, "--mode", "engineering", "--scale", "2", "--keys", "1 ( 2 + #45 A"}, 0, {480, 536}},
        {{"--screenshot", file, "--mode", "tip", "--scale", "1", "--keys", "1 2 undo paste:7"}, 0, {240, 268}},
        {{"--screenshot", file, "--mode", "nowhere"}, 2, {0, 0}},
        {{"--screenshot", file, "--keys", "7 Nonsense"}, 2, {0, 0}},
        {{"--screenshot", file, "--scale", "3"}, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        // Without this a picture left by the round before could pass for this one's. A refused
        // command line writes none, and an image that fails to load has the size 0 by 0.
        QFile::remove(file);
        QProcess p;
        p.start(QStringLiteral(TB_PROGRAM_EXE), c.args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), c.status) << c.args.join(' ').toStdString();
        EXPECT_EQ(QImage(file).size(), c.size) << c.args.join(' ').toStdString();
    }
}
// The shipped dark skin, chosen by name: its own case colour fills the screen in
// every mode at both scales, and the built-in skin's is as good as gone.
TEST(Screenshot, TheShippedDarkSkinDrawsEveryModeInItsOwnColours)
{
    test::app();
    QTemporaryDir dir;
    const IniLoad ini = loadIniFile(TB_SOURCE_DIR "/resources/skins/dark/skin.ini");
    ASSERT_EQ(ini.status, ReadStatus::Ok);
    const std::string* bg = ini.file.value("skin", "backgroundColour");
    ASSERT_TRUE(bg);
    int r = 0, g = 0, b = 0;
    ASSERT_EQ(std::sscanf(bg->c_str(), "%d, %d, %d", &r, &g, &b), 3);
    const QRgb dark = qRgb(r, g, b), builtin = qRgb(208, 207, 217);
    // If the two case colours were equal, the counts below could not tell one skin from the other.
    ASSERT_NE(dark, builtin);
    const QString file = dir.filePath(QStringLiteral("shot.png"));
    for (const char* mode : {"simple", "engineering", "statistics", "units", "currency", "mortgage", "tip"})
        for (const char* scale : {"1", "2"}) {
            SCOPED_TRACE(std::string(mode) + " at " + scale);
            QFile::remove(file);
            QProcess p;
            p.start(QStringLiteral(TB_PROGRAM_EXE),
                    {"--screenshot", file, "--skin", "dark", "--mode", mode, "--scale", scale});
            ASSERT_TRUE(p.waitForFinished(60000));
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            const QImage image = QImage(file).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(image.isNull());
            qsizetype own = 0, old = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    // Forces the alpha byte to 255, as qRgb() sets it, so that equal colours
                    // compare equal as whole numbers.
                    const QRgb px = image.pixel(x, y) | 0xff000000u;
                    own += px == dark;
                    old += px == builtin;
                }
            // A fiftieth of a 240 by 268 picture is 1286 pixels. With 1287 of its own colour, own
            // / 100 is 12, so fewer than 12 may show the built-in one.
            EXPECT_GT(own, qsizetype(image.width()) * image.height() / 50);
            // Only the program's own pictures (the panels' controls) may keep the old case.
            EXPECT_LT(old, own / 100);
        }
    QProcess unknown;
    unknown.start(QStringLiteral(TB_PROGRAM_EXE), {"--screenshot", file, "--skin", "no such skin"});
    ASSERT_TRUE(unknown.waitForFinished(60000));
    // An unknown skin name is refused with status 2 and does not fall back to the built-in skin.
    EXPECT_EQ(unknown.exitCode(), 2);
}
#endif

} // namespace
} // namespace tb
