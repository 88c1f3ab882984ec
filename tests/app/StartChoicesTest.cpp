// The language and view size a start takes, and the state's texts after a change of language.
#include "app/core/StartChoices.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/core/AppState.h"
#include "engine/KeyCode.h"
#include "engine/RandomSource.h"

using namespace tb;
using res::Language;

namespace {

// The lookup owns the map, so the pointers it hands out stay good only while the lookup itself
// lives. A name that is not in the map gives nullptr, while one mapped to "" gives an empty
// string; the cases below need both.
EnvironmentLookup fakeEnvironment(std::map<std::string, std::string> values)
{
    return [values = std::move(values)](const char* name) -> const char* {
        const auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}

// Keeps a copy of each text, because the view handed to post need not outlive the call.
struct Texts final : WarningSink {
    std::vector<std::u16string> posted;
    void post(std::u16string_view text, MessageKind) override { posted.emplace_back(text); }
};

} // namespace

TEST(StartChoices, TheFirstSetLanguageVariableDecides)
{
    struct Case {
        std::map<std::string, std::string> environment;
        bool english;
    } const cases[] = {
        {{}, false},
        {{{"LANG", "en_US.UTF-8"}}, true},
        {{{"LANG", "zh_CN.UTF-8"}}, false},
        {{{"LANG", "C"}}, false},
        {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "en_GB"}}, true}, // empty ones do not count
        {{{"LANGUAGE", "en_GB:de"}, {"LANG", "de_DE"}}, true},
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "en_US"}}, false},
        {{{"LC_MESSAGES", "en_AU"}, {"LANG", "zh_TW"}}, true},
    };
    // The map is sorted by name, so a failure shows the value of the alphabetically first
    // variable, which need not be the one that decides: with LANG=de_DE and LANGUAGE=en_GB:de it
    // prints de_DE.
    for (const Case& c : cases)
        EXPECT_EQ(desktopIsEnglish(fakeEnvironment(c.environment)), c.english)
            << (c.environment.empty() ? "" : c.environment.begin()->second);
}

TEST(StartChoices, OptionThenSavedChoiceThenDesktop)
{
    const EnvironmentLookup english = fakeEnvironment({{"LANG", "en_US"}});
    const EnvironmentLookup none = fakeEnvironment({});
    EXPECT_EQ(chooseLanguage(Language::Chinese, "en", english), Language::Chinese);
    EXPECT_EQ(chooseLanguage(std::nullopt, "zh", english), Language::Chinese);
    EXPECT_EQ(chooseLanguage(std::nullopt, "en", none), Language::English);
    EXPECT_EQ(chooseLanguage(std::nullopt, "fr", english), Language::English); // no choice
    // With no option, an empty saved name and no variable set, Chinese is what remains.
    EXPECT_EQ(chooseLanguage(std::nullopt, "", none), Language::Chinese);
    EXPECT_EQ(viewSizeFromName("2"), 2);
    EXPECT_EQ(viewSizeFromName("3"), std::nullopt);
    EXPECT_EQ(viewSizeFromName(""), std::nullopt);
}

TEST(StartChoices, TheStateTakesTheNewLanguagesTexts)
{
    Texts sink;
    DefaultRandomSource random;
    AppState state("", sink, random);
    state.load();
    EXPECT_EQ(state.modeList().name(3), u"单位转换");
    res::setLanguage(Language::English);
    state.reloadTexts();
    EXPECT_EQ(state.modeList().name(3), u"Unit Converter");
    // A field name inside a range warning.
    state.enterMode(Mode::Mortgage);
    state.world().engines().selectField(2);
    for (const char c : std::string("150="))
        state.world().engines().routeKey(charToKey(char16_t(c), Mode::Mortgage, Logic::Simple));
    // The language is shared by the whole process, so it is set back before the ASSERT, which
    // leaves the test at once when it fails. The stored warning was made while English was set and
    // keeps its English field name.
    res::setLanguage(Language::Chinese);
    ASSERT_FALSE(sink.posted.empty());
    EXPECT_NE(sink.posted.back().find(u"\"Interest Rate\""), std::u16string::npos);
}
