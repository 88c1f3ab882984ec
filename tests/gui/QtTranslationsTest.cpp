// Qt's own buttons speak the interface's language: Chinese once its translations are in,
// English again when they are taken out.
// A binary of its own: the translator stays installed for the whole process.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

#include "platform/QtTranslations.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

TEST(QtTranslationsTest, StandardButtonsAreChinese)
{
    QApplication& app = test::app();
    ASSERT_TRUE(installQtTranslations(app)) << "qt6-translations-l10n is installed by scripts/setup.sh";
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tallybrook"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));
}

TEST(QtTranslationsTest, StandardButtonsFollowTheInterfaceLanguage)
{
    QApplication& app = test::app();
    auto okText = [] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Tallybrook"), QStringLiteral("!"), QMessageBox::Ok);
        return box.button(QMessageBox::Ok)->text();
    };
    ASSERT_TRUE(followInterfaceLanguage(app, false));
    EXPECT_EQ(okText(), QStringLiteral("OK"));
    ASSERT_TRUE(followInterfaceLanguage(app, true));
    EXPECT_EQ(okText(), QStringLiteral("确定"));
}

} // namespace
} // namespace tb
