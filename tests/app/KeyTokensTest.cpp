// The one token parser of the driver and the window's --keys, and the
// dispatcher that hands each kind of token to a front end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/KeyTokens.h"
#include "engine/KeyCode.h"

namespace tb {
namespace {

// What a token did on the target, as one line.
struct RecordingTarget final : KeyTokenTarget {
    // The character is recorded as its decimal code, so the expected text stays plain ASCII: "7"
    // becomes "char 55", and the one character U+00E9 becomes "char 233".
    void typeCharacter(char16_t c) override { calls.push_back("char " + std::to_string(int(c))); }
    void pressKey(KeyCode code) override { calls.push_back("key " + std::to_string(code)); }
    void undo() override { calls.push_back("undo"); }
    // Only the length is kept, in UTF-16 units: "paste:1,5" carries "1,5" and is recorded as
    // "paste 3". An empty paste still counts as a call.
    void paste(const std::u16string& text) override { calls.push_back("paste " + std::to_string(text.size())); }
    void selectField(int index) override { calls.push_back("field " + std::to_string(index)); }
    void pressDesktopKey(const std::string& name) override { calls.push_back("desktop " + name); }
    bool saveDataSet(const std::string& path) override { return file("dataset-save", path); }
    bool loadDataSet(const std::string& path) override { return file("dataset-load", path); }
    bool saveSummary(const std::string& path) override { return file("summary-save", path); }
    bool importCsv(const std::string& path) override { return file("csv-import", path); }
    bool exportCsv(const std::string& path) override { return file("csv-export", path); }
    bool importRates(const std::string& path) override { return file("rates-import", path); }

    // The six file commands share this. The call is recorded before the result is returned, so a
    // command that fails still leaves its line in calls.
    bool file(const char* what, const std::string& path)
    {
        calls.push_back(std::string(what) + " " + path);
        return fileWorks;
    }
    bool fileWorks = true;
    std::vector<std::string> calls;
};

// Parses one token, runs it on the target and returns the single line it recorded. A refused token
// returns before the target is touched, and leaves *failure as it was.
std::string played(const std::string& text, RecordingTarget& target, std::string* failure = nullptr)
{
    const std::optional<KeyToken> token = parseKeyToken(text);
    if (!token)
        return "refused";
    // The callers reuse one target for many tokens, so without this the calls of earlier tokens
    // would be counted below.
    target.calls.clear();
    const std::optional<std::string> failed = runKeyToken(*token, target);
    // runKeyToken returns a message only on failure; success is stored as an empty string, which
    // also overwrites the message of an earlier call.
    if (failure)
        *failure = failed.value_or("");
    // A token must cause exactly one call. None or several come back as "calls: 0" or "calls: 2",
    // which matches no expected line.
    return target.calls.size() == 1 ? target.calls[0] : "calls: " + std::to_string(target.calls.size());
}

TEST(KeyTokens, EveryFormReachesItsCallAndTheRestAreRefused)
{
    struct Case {
        const char* token;
        std::string call;
    };
    // Neighbouring rows mark the borders between forms. "#" alone is character 35, but "#87" is
    // key code 87 and "#1x" is refused whole, not read as 1. Key names and "undo" ignore case,
    // while the prefix "Field:" does not match "field:". An empty rest is allowed after "paste:"
    // but refused after "key:", "field:" and the file commands.
    const Case cases[] = {
        {"7", "char 55"},
        {"+", "char 43"},
        {"#", "char 35"},
        {"\xC3\xA9", "char 233"}, // one character of two UTF-8 bytes
        {"#87", "key 87"},
        {"#0", "key 0"},
        {"#104", "key 104"},
        {"#-1", "refused"},
        {"#1x", "refused"},
        {"Digit7", "key " + std::to_string(Key::Digit7)},
        {"changesign", "key " + std::to_string(Key::ChangeSign)},
        {"ROLLDOWN", "key " + std::to_string(Key::RollDown)},
        {"undo", "undo"},
        {"UNDO", "undo"},
        {"paste:1,5", "paste 3"},
        {"paste:", "paste 0"},
        {"key:Return", "desktop Return"},
        {"key:CTRL+M", "desktop ctrl+m"},
        {"key:S", "desktop s"},
        {"key:Escape", "refused"},
        {"key:", "refused"},
        {"field:0", "field 0"},
        {"field:7", "field 7"},
        {"field:", "refused"},
        {"field:-1", "refused"},
        {"Field:1", "refused"},
        {"dataset-save:a b.tbf", "dataset-save a b.tbf"},
        {"dataset-load:/x/y.tbf", "dataset-load /x/y.tbf"},
        {"csv-import:/x/a b.csv", "csv-import /x/a b.csv"},
        {"csv-export:out.csv", "csv-export out.csv"},
        {"rates-import:/x/eurofxref.xml", "rates-import /x/eurofxref.xml"},
        {"rates-import:", "refused"},
        {"summary-save:s.txt", "summary-save s.txt"},
        {"dataset-save:", "refused"},
        {"summary-save:", "refused"},
        {"dataset:x", "refused"},
        {"Swap", "refused"}, // the window keys have no names
        {"bogus", "refused"},
        {"", "refused"},
    };
    RecordingTarget target;
    for (const Case& c : cases)
        EXPECT_EQ(played(c.token, target), c.call) << c.token;
}

TEST(KeyTokens, FailedFileCommandsSayWhatCouldNotBeDone)
{
    RecordingTarget target;
    target.fileWorks = false;
    std::string failure;
    // The returned line is ignored here; only the message matters. It names the direction, write
    // for the saves and read for the load, and quotes the path.
    played("dataset-save:out.tbf", target, &failure);
    EXPECT_EQ(failure, "cannot write 'out.tbf'");
    played("dataset-load:in.tbf", target, &failure);
    EXPECT_EQ(failure, "cannot read 'in.tbf'");
    played("summary-save:s.txt", target, &failure);
    EXPECT_EQ(failure, "cannot write 's.txt'");
    target.fileWorks = true;
    played("summary-save:s.txt", target, &failure);
    EXPECT_EQ(failure, "");
}

TEST(KeyTokens, ALineOfTokensStopsAtTheFirstUnknownOne)
{
    // Spaces, tabs and line breaks all separate, and a run of them, or one at either end, gives no
    // empty token.
    EXPECT_EQ(splitKeyTokens("  5 +\t3\n= UNDO "), (std::vector<std::string>{"5", "+", "3", "=", "UNDO"}));
    EXPECT_TRUE(splitKeyTokens(" \t\n").empty());

    std::vector<KeyToken> tokens;
    // The result holds a message only when a token is unknown, so a false result means that all
    // six were parsed.
    EXPECT_FALSE(parseKeyTokens(splitKeyTokens("5 + 3 = UNDO field:7"), tokens));
    // This has to stop the test on a wrong size, since tokens[4] and tokens[5] are read next.
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[4].kind, KeyToken::Undo);
    // The kind is found without regard to case, but the token keeps the spelling that was typed.
    EXPECT_EQ(tokens[4].original, "UNDO");
    EXPECT_EQ(tokens[5].field, 7);

    // Emptied so that the size checked below counts only the tokens of the next call.
    tokens.clear();
    EXPECT_EQ(parseKeyTokens({"1", "nope", "zzz"}, tokens), "unknown token 'nope'");
    // "1" was parsed before the unknown token and stays in the list; "zzz" comes after it and is
    // not reported.
    EXPECT_EQ(tokens.size(), 1u);
    EXPECT_EQ(unknownTokenMessage("x y"), "unknown token 'x y'");
}

TEST(KeyTokens, MessageLinesFoldEachRunOfLineBreaks)
{
    // "\r\n" and "\n\n" are each one run and give one space, as does the lone "\r".
    EXPECT_EQ(messageLine(u"a\r\nb\n\nc\rd"), u"a b c d");
    EXPECT_EQ(messageLine(u"one line"), u"one line");
    // A break at the edge is replaced, not trimmed, so the result is one space and not an empty
    // string.
    EXPECT_EQ(messageLine(u"\n"), u" ");
}

} // namespace
} // namespace tb
