// The window on a screen that Qt already doubles (a desktop at 200 %): two
// device pixels per base pixel, not four. This test binary alone runs with
// QT_SCALE_FACTOR=2, set before its application is made.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTemporaryDir>

#include "app/core/AppState.h"
#include "app/gui/MainWindow.h"
#include "app/gui/WindowWarningSink.h"
#include "engine/RandomSource.h"
#include "gui/pages/Commands.h"
#include "platform/DisplayScale.h"
#include "platform/UiTexts.h"
#include "resources/AssetIds.h"
#include "resources/Resources.h"
#include "skin/MainScreen.h"
#include "skin/SkinFile.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

// Initialising a namespace-level constant runs this before the test body makes the application. Qt
// reads the variable when the application is created, so setting it later would leave the ratio
// unchanged.
const bool kDoubledByQt = [] {
    qputenv("QT_SCALE_FACTOR", "2");
    DisplayScale::roundDevicePixelRatio();
    return true;
}();

TEST(HiDpiTest, AutomaticScaleGivesTwoDevicePixelsPerBasePixel)
{
    ASSERT_TRUE(kDoubledByQt);
    test::app();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // If the doubling did not take effect, the sizes below would prove nothing, so the test stops
    // here.
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);
    const DisplayScale scale = DisplayScale::fromScreen(screen);

    QTemporaryDir dir;
    UiTexts texts;
    WindowWarningSink warnings;
    DefaultRandomSource random;
    AppState state(dir.path().toStdString(), warnings, random);
    state.load();
    SkinFile skin(res::asset(res::assetid::kBuiltinSkin), QStringLiteral("builtin"));
    skin.load(scale.scaleShift, 0);
    MainWindowOptions options;
    options.sound = false;
    options.dataFolder = dir.path();
    // Declared last and so destroyed first, before the state, the skin and the texts it was given.
    MainWindow window(state, skin, scale, texts, options);
    window.show();
    // Widget sizes are in Qt's logical pixels; times the ratio they become device pixels. Doubling
    // by the program's own scale as well would give four per base pixel.
    const QSize device = window.size() * window.devicePixelRatio();
    EXPECT_EQ(device.width(), 2 * MainScreen::kWidth);
    EXPECT_EQ(device.height(), 2 * (MainScreen::kHeight + MainWindow::kMenuBarHeight));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint) << "a fixed-size window";
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    window.runCommand(command::Exit);
}

} // namespace
} // namespace tb
