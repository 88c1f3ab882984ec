#include "resources/Resources.h"

#include <gtest/gtest.h>

TEST(Resources, StringTableLooksUpByIdAndCutsToBuffers)
{
    EXPECT_EQ(tb::res::text(1), u"Tallybrook");
    EXPECT_TRUE(tb::res::text(999999).empty());
    EXPECT_EQ(tb::res::bufferText(1, 5), u"Tall");
}

TEST(Resources, Utf8RoundTripKeepsChineseAndAstralText)
{
    std::u16string s = u"简单 x\U0001F600";
    EXPECT_EQ(tb::res::fromUtf8(tb::res::toUtf8(s)), s);
    EXPECT_EQ(tb::res::toUtf8(u"单"), "\xE5\x8D\x95");
}

TEST(Resources, EscapesBecomeControlCharacters)
{
    std::u16string_view warning = tb::res::text(40059);
    EXPECT_EQ(warning.substr(0, 5), u"警告!\n\r");
    EXPECT_EQ(tb::res::text(23009), u"%s\tMS");
}
