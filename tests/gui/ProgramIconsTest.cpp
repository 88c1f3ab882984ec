// The program's own icons and the menu strip's pre-drawn captions: every size of
// the application icon, tool icons that never come from the icon theme while the
// program has its own, and captions of the run's language at both scales.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>

#include "app/gui/MenuStrip.h"
#include "gui/pages/Commands.h"
#include "platform/AssetImages.h"
#include "platform/ProgramIcons.h"
#include "platform/UiTexts.h"
#include "resources/AssetIds.h"
#include "resources/Language.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

namespace id = res::assetid;

// An icon theme whose every icon is solid red: whatever shows red came from the theme.
class RedTheme {
public:
    // Writes the theme to a scratch folder and then makes Qt use it. The index and the pictures
    // must be complete before the theme is named.
    RedTheme()
    {
        // Qt finds a theme by its folder's name below a search path, so red here must match
        // setThemeName, and 16x16/apps must match the directory listed in the index.
        const QString base = dir_.path() + QStringLiteral("/red/16x16/apps");
        QDir().mkpath(base);
        QFile index(dir_.path() + QStringLiteral("/red/index.theme"));
        index.open(QIODevice::WriteOnly);
        index.write("[Icon Theme]\nName=red\nDirectories=16x16/apps\n\n[16x16/apps]\nSize=16\nType=Fixed\n");
        index.close();
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // Includes names for which the program has its own picture. Red under one of those means
        // that the theme was asked when it shouldn't have been.
        for (const char* name : {"tallybrook", "edit-copy", "edit-paste", "edit-undo", "document-save", "go-next"})
            red.save(base + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
        // Search paths and theme name hold for the whole process, so the old paths are kept for
        // the destructor.
        oldPaths_ = QIcon::themeSearchPaths();
        QIcon::setThemeSearchPaths({dir_.path()});
        QIcon::setThemeName(QStringLiteral("red"));
    }
    // Runs before dir_ removes its folder, so Qt is never left pointing at a deleted theme.
    ~RedTheme()
    {
        QIcon::setThemeName(QString());
        QIcon::setThemeSearchPaths(oldPaths_);
    }

    static bool isRed(const QIcon& icon)
    {
        // One pixel in the middle is enough, as the theme's pictures are red all over. A null icon
        // counts as not red.
        return !icon.isNull() && icon.pixmap(16, 16).toImage().pixelColor(8, 8) == QColor(Qt::red);
    }

private:
    QTemporaryDir dir_;
    QStringList oldPaths_;
};

// Keeps only the shape. Captions are compared this way so that the colour they are drawn in
// doesn't matter.
QImage alphaOf(const QImage& image) { return image.convertToFormat(QImage::Format_Alpha8); }

TEST(ProgramIconsTest, ApplicationIconHasEverySizeOfItsOwn)
{
    test::app();
    RedTheme theme;
    const QIcon icon = applicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // The size must be among the icon's own: pixmap would also shrink a larger picture, so the
        // right size of the result proves nothing by itself.
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        const QImage shown = icon.pixmap(size, size).toImage();
        EXPECT_EQ(shown.size(), QSize(size, size));
        EXPECT_NE(shown.pixelColor(size / 2, size / 2), QColor(Qt::red)) << size;
        // Transparent corners: the desktop's colours show round the case.
        EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0) << size;
    }
}

TEST(ProgramIconsTest, ToolIconsAreTheProgramsOwnAndTheThemeOnlyStandsIn)
{
    test::app();
    RedTheme theme;
    const struct {
        const char* name;
        ToolIcon icon;
        int id;
    } tools[] = {{"edit-copy", ToolIcon::Copy, id::kCopyIcon},
                 {"edit-paste", ToolIcon::Paste, id::kPasteIcon},
                 {"edit-undo", ToolIcon::Undo, id::kUndoIcon},
                 {"document-save", ToolIcon::Save, id::kSaveIcon}};
    for (const auto& t : tools) {
        // Both sides are brought to one format first, since images of different formats don't
        // compare equal.
        const QImage own = assetImageWithAlpha(t.id).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(toolIcon(t.icon).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), own) << t.name;
        EXPECT_EQ(namedIcon(QString::fromLatin1(t.name)).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
                  own)
            << t.name;
        // QIcon doesn't enlarge a picture by itself, so the icon must supply one of 32 pixels too.
        EXPECT_EQ(toolIcon(t.icon).pixmap(32, 32).size(), QSize(32, 32)) << t.name;
    }
    // Names the program draws no picture for, and pictures it lacks, ask the theme.
    EXPECT_TRUE(RedTheme::isRed(namedIcon(QStringLiteral("go-next"))));
    // No picture exists under these two ids, so the name decides and the theme answers, although
    // edit-copy has a picture of the program's own. Without a name nothing is left and the icon is
    // null.
    EXPECT_TRUE(RedTheme::isRed(pictureIcon(9990, 9991, QStringLiteral("edit-copy"))));
    EXPECT_TRUE(pictureIcon(9990, 9991, QString()).isNull());
}

struct StripFixture {
    QWidget* window = new QWidget; // goes first: its buttons point at the strip's menus
    MenuStrip strip;
    // window is declared before strip and so exists when the strip is built on it. ensureButtons
    // must run before a button can be looked up.
    StripFixture(int scale, const UiTexts& texts)
        : strip(window, 268, DisplayScale::fromScale(scale), texts, [](int) {})
    {
        strip.ensureButtons(false);
    }
    ~StripFixture() { delete window; }
    // Null when there is no such button, so the callers check before use.
    QToolButton* button(const char* name) const { return window->findChild<QToolButton*>(QString::fromLatin1(name)); }
};

TEST(ProgramIconsTest, MenuStripShowsCaptionPicturesOfTheLanguageAndItsOwnToolIcons)
{
    test::app();
    RedTheme theme;
    const UiTexts texts;
    const struct {
        const char* button;
        int zh, zh2x, en, en2x;
    } captions[] = {{"menuButton", id::kMenuCaption, id::kMenuCaption2x, id::kMenuCaptionEn, id::kMenuCaptionEn2x},
                    {"modeButton", id::kModeCaption, id::kModeCaption2x, id::kModeCaptionEn, id::kModeCaptionEn2x},
                    {"optionsButton", id::kOptionsCaption, id::kOptionsCaption2x, id::kOptionsCaptionEn,
                     id::kOptionsCaptionEn2x}};
    for (int scale : {1, 2}) {
        for (res::Language language : {res::Language::Chinese, res::Language::English}) {
            // Set before the strip is built, because its buttons take the pictures of the language
            // then in force.
            res::setLanguage(language);
            StripFixture f(scale, texts);
            for (const auto& c : captions) {
                const bool en = language == res::Language::English;
                // Picks one of four pictures: scale 2 in English takes en2x, scale 1 in Chinese
                // takes zh.
                const QImage picture = assetImageWithAlpha(scale == 1 ? (en ? c.en : c.zh) : (en ? c.en2x : c.zh2x));
                QToolButton* b = f.button(c.button);
                ASSERT_TRUE(b) << c.button;
                EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
                EXPECT_EQ(b->iconSize(), picture.size()) << c.button << " scale " << scale;
                EXPECT_EQ(alphaOf(b->icon().pixmap(b->iconSize()).toImage()), alphaOf(picture))
                    << c.button << " scale " << scale << " en " << en;
                EXPECT_FALSE(b->text().isEmpty()) << "the text stays the button's name";
            }
            for (int command : {command::ToolCopy, command::ToolPaste, command::ToolUndo}) {
                // The tool buttons are named by their command number, "tool" followed by the
                // digits.
                QToolButton* b = f.button(QStringLiteral("tool%1").arg(command).toLatin1().constData());
                ASSERT_TRUE(b) << command;
                EXPECT_FALSE(b->icon().isNull()) << command;
                EXPECT_FALSE(RedTheme::isRed(b->icon())) << command;
                // 16 pixels at scale 1 and 32 at scale 2.
                EXPECT_EQ(b->iconSize(), QSize(16, 16) * scale) << command;
            }
        }
    }
    // A change of language while running: retranslate re-picks the pictures.
    res::setLanguage(res::Language::Chinese);
    // Built while the language is Chinese, so English pictures afterwards can only come from
    // retranslate.
    StripFixture f(1, texts);
    res::setLanguage(res::Language::English);
    f.strip.retranslate();
    QToolButton* options = f.button("optionsButton");
    EXPECT_EQ(alphaOf(options->icon().pixmap(options->iconSize()).toImage()),
              alphaOf(assetImageWithAlpha(id::kOptionsCaptionEn)));
    // The language is shared by the whole process; later tests must not inherit English from here.
    res::setLanguage(res::Language::Chinese);
}

} // namespace
} // namespace tb
