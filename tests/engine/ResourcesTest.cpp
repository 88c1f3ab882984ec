/*
 * Checks the string table and the UTF-8 conversions of tb::res from outside, by fixed ids and
 * literal byte strings. The conversions are taken both ways, and malformed bytes go through two
 * readers: one always yields text, the other reports whether the input was well formed.
 */
#include "resources/Resources.h"

#include <gtest/gtest.h>

TEST(Resources, StringTableLooksUpByIdAndCutsToBuffers)
{
    EXPECT_EQ(tb::res::text(1), u"Tallybrook");
    EXPECT_TRUE(tb::res::text(999999).empty());
    // A size of 5 gives four characters, one fewer than the size.
    EXPECT_EQ(tb::res::bufferText(1, 5), u"Tall");
}

TEST(Resources, Utf8RoundTripKeepsChineseAndAstralText)
{
    std::u16string s = u"简单 x\U0001F600";
    EXPECT_EQ(tb::res::fromUtf8(tb::res::toUtf8(s)), s);
    EXPECT_EQ(tb::res::toUtf8(u"单"), "\xE5\x8D\x95");
}

TEST(Resources, MalformedUtf8IsReplacedOrRefused)
{
    struct Case {
        const char* bytes;
        std::u16string lenient;
        bool wellFormed;
    } const cases[] = {
        {"a\xE5\x8D\x95", u"a单", true},
        {"a\xE5\x8D", u"a\uFFFD\uFFFD", false},     // cut at the end
        {"\xE5" "b\x95", u"\uFFFDb\uFFFD", false},   // a lead byte without its continuation
        {"\xFF" "c", u"\uFFFDc", false},              // no such lead byte
        {"\xF0\x9F\x98\x80", u"\U0001F600", true},  // four bytes make a surrogate pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tb::res::fromUtf8(c.bytes), c.lenient) << c.bytes;
        std::u16string strict;
        EXPECT_EQ(tb::res::fromUtf8Strict(c.bytes, strict), c.wellFormed) << c.bytes;
        // The strict output is compared only after success; what a refusal leaves in it is not
        // fixed here.
        if (c.wellFormed) {
            EXPECT_EQ(strict, c.lenient);
        }
    }
    EXPECT_EQ(tb::res::toUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD"); // a lone surrogate
}

TEST(Resources, EscapesBecomeControlCharacters)
{
    std::u16string_view warning = tb::res::text(40059);
    EXPECT_EQ(warning.substr(0, 5), u"警告!\n\r");
    EXPECT_EQ(tb::res::text(23009), u"%s\tMS");
}
