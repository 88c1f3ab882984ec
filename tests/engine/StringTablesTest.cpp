#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/Language.h"
#include "resources/Resources.h"

using tb::res::Language;

namespace {

// What the code fills in or splits on: %1..%9 and %s in order, the tab before an
// accelerator, and whether the text begins with the blank that pads a button or a group title.
std::string markers(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && ((text[i + 1] >= u'1' && text[i + 1] <= u'9') || text[i + 1] == u's'))
            out += {'%', char(text[++i])};
        else if (text[i] == u'\t')
            out += "\\t";
    }
    if (!text.empty() && text.front() == u' ')
        out = "lead " + out;
    return out;
}

struct LanguageGuard {
    ~LanguageGuard() { tb::res::setLanguage(Language::Chinese); }
};

} // namespace

TEST(StringTables, EveryChineseTextHasAnEnglishOneWithTheSameMarkers)
{
    const std::vector<int> chinese = tb::res::textIds(Language::Chinese);
    ASSERT_GT(chinese.size(), 200u);
    for (int id : chinese) {
        const std::u16string_view english = tb::res::textIn(Language::English, id);
        EXPECT_FALSE(english.empty()) << "no English text for " << id;
        EXPECT_EQ(markers(english), markers(tb::res::textIn(Language::Chinese, id))) << id;
    }
    // And no English text stands without its Chinese one.
    for (int id : tb::res::textIds(Language::English))
        EXPECT_TRUE(std::binary_search(chinese.begin(), chinese.end(), id)) << "English only: " << id;
}

TEST(StringTables, TheRunsLanguageChoosesTheTable)
{
    LanguageGuard guard;
    tb::res::setLanguage(Language::English);
    EXPECT_EQ(tb::res::text(40086), u"Simple");
    EXPECT_EQ(tb::res::bufferText(40071, 9), u"Empty");
    tb::res::setLanguage(Language::Chinese);
    EXPECT_EQ(tb::res::text(40086), u"简单");
    EXPECT_EQ(tb::res::languageFromName("en"), Language::English);
    EXPECT_EQ(tb::res::languageFromName("EN"), std::nullopt);
    EXPECT_EQ(tb::res::languageName(Language::Chinese), "zh");
}
