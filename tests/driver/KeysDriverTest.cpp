// End to end: runs tallybrook-keys with arguments and compares what it prints.
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/driver/KeysRun.h"

namespace {

// The output is compared byte for byte, so the expected text includes the final newline.
struct Case {
    const char* args;
    const char* out;
};

// GoogleTest prints a failing parameter through this operator. It has to stay in the namespace of
// its type to be found; without it the report would show raw bytes instead of the command line.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.args; }

class KeysPrints : public ::testing::TestWithParam<Case> {};

TEST_P(KeysPrints, TheReadOut)
{
    const KeysRun r = runKeys(GetParam().args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().out);
    // Standard error must be empty, so a run that posts a message cannot be a row of this table,
    // even when it ends with status 0.
    EXPECT_EQ(r.err, "");
}

// Rows that differ in one option show what it changes. 2 + 3 * 4 is 20 by default, worked from
// left to right, and 14 in algebraic logic, where the product goes first. Parentheses outside
// Engineering drop out, so 2 * ( 3 + 4 ) becomes 2 * 3 + 4 = 10 instead of 14. Changing the sign
// of hex 1 gives all ones in the word: FFFF,FFFF for 32 bits, FF for 8. WordByte cuts 1FF down to
// FF. In RPN with the stack shown, digits typed after the tenth are dropped.
INSTANTIATE_TEST_SUITE_P(
    Runs, KeysPrints,
    ::testing::Values(
        Case{"--logic algebraic 2 + 3 * 4 =", "14\n"},
        Case{"2 + 3 * 4 =", "20\n"},
        Case{"", "0\n"},
        Case{"--mode engineering 4 5 Tan", "1\n"},
        Case{"--mode engineering 9 0 Tan", "-error-\n"},
        Case{"--mode engineering --angle grad 1 0 0 Cos", "0\n"},
        Case{"--logic rpn 5 0 Enter 2 0 %", "10\n"},
        Case{"--logic rpn 2 Enter 3 + undo", "3\n"},
        Case{"--logic rpn paste:5 3 +", "8\n"},
        // Characters follow the mode: parentheses are keys in Engineering only.
        Case{"--logic algebraic 2 * ( 3 + 4 ) =", "10\n"},
        Case{"--mode engineering --logic algebraic 2 * ( 3 + 4 ) =", "14\n"},
        Case{"5 c", "0\n"},
        Case{"7 A", "7\n"},
        // Codes and names, any case.
        Case{"#11 #26 #8 #33", "9\n"},
        Case{"4 SQUAREROOT", "2\n"},
        Case{"1 6 squareRoot changesign", "-4\n"},
        Case{"paste:1,234.5", "1,234.5\n"},
        Case{"7 paste:abc", "7\n"},
        Case{"--mode engineering --base hex paste:ff", "FF\n"},
        Case{"--mode engineering --base hex 1 ChangeSign", "FFFF,FFFF\n"},
        Case{"--mode engineering --base hex --word 8 1 ChangeSign", "FF\n"},
        Case{"--mode engineering --base hex 1 DigitF DigitF WordByte", "FF\n"},
        Case{"--mode engineering --base bin --grouping off 1 0 1 + 1 =", "110\n"},
        // The base is the Engineering mode's only.
        Case{"--base hex paste:ff", "0\n"},
        Case{"--format fixed --precision 2 1 2 . 5 =", "12.50\n"},
        Case{"--format sci --precision 4 5 0 0 0 =", "5.e+3\n"},
        Case{"--format eng --precision 2 . 5 =", "500.e-3\n"},
        Case{"--decimal-sep comma --group-sep point 1 2 3 4 . 5 =", "1.234,5\n"},
        Case{"--decimal-sep=comma --group-sep=apostrophe 1 2 3 4 . 5 =", "1'234,5\n"},
        Case{"--grouping off 1 2 3 4 =", "1234\n"},
        Case{"--tax-rate 8.25 1 0 0 TaxPlus", "108.25\n"},
        Case{"field:3 7", "7\n"},
        // The RPN stack panels shorten the read-out to ten digits.
        Case{"--logic rpn 1 2 3 4 5 6 7 8 9 0 1 2", "1,234,567,890\n"},
        Case{"--logic rpn --show-stack off 1 2 3 4 5 6 7 8 9 0 1 2", "123,456,789,012\n"},
        Case{"--trace 2 + 3 =", "2\t2\n+\t2\n3\t3\n=\t5\n5\n"},
        Case{"--print all 5 MemoryStore", "field0=5\nrate=rate= 0%\nmemory=on\n"},
        Case{"--print all --tax-rate 8.25 1", "field0=1\nrate=rate= 8.25%\nmemory=off\n"},
        Case{"--mode engineering --logic algebraic --print all ( ( 2 + 3 )",
             "field0=5\nparens=1\nmemory=off\n"},
        Case{"--logic rpn --print all 1 Enter 2 Enter 3",
             "field0=3\nstackY=2\nstackZ=1\nstackT=0\nrate=rate= 0%\nmemory=off\n"},
        Case{"--logic rpn --show-stack off --print all 1 Enter 2",
             "field0=2\nrate=rate= 0%\nmemory=off\n"},
        Case{"--mode engineering --logic rpn --print all 1 Enter",
             "field0=1\nstackY=1\nstackZ=0\nstackT=0\nmemory=off\n"},
        Case{"--tape --logic algebraic 2 + 3 * 4 =",
             "14\n2\t+\n3\t*\n4\t=\n----------------------\t\n14\t\n"},
        // The desktop keyboard map, as the window takes it.
        Case{"2 + 3 key:Return", "5\n"},
        Case{"--logic rpn 2 key:KP_Enter 3 +", "5\n"},
        Case{"--mode engineering 3 0 key:s", "0.5\n"},
        Case{"--mode engineering --base hex key:f key:C key:shift+e", "FCE\n"},
        Case{"--mode engineering key:c 1 key:e 3", "1.e+3\n"},
        Case{"7 key:ctrl+m key:c key:ctrl+r", "7\n"},
        Case{"7 key:c", "0\n"},
        // A form: Enter moves on, so the 5 goes to the amount.
        Case{"--mode currency --print all field:0 key:Return 5", "field0=0\nfield1=5\nresult=2.23\nmemory=off\n"},
        Case{"--tape", "0\n<\xe7\xa9\xba\xe7\x9a\x84>\n"}));

TEST(KeysDriver, ReadsTokensFromStandardInput)
{
    // Blanks, tabs and line ends all separate tokens, so an expression may run over several lines:
    // 2 + 3 * 4 gives 14. The lone "-" after the options is what selects standard input.
    const KeysRun r = runKeys("--logic algebraic -", "2 + 3\n*\t4 =\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "14\n");
    // Among other tokens "-" is the subtract key.
    EXPECT_EQ(runKeys("5 - 3 =").out, "2\n");
}

TEST(KeysDriver, MessagesGoToStandardErrorAndTheRunGoesOn)
{
    // The rate of 150 is refused, but the number stays on the read-out and the addition goes on
    // from it: 150 + 1 = 151. A refused value is a message and not a failure, so the status is 0.
    const KeysRun r = runKeys("1 5 0 SetTaxRate + 1 =");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "151\n");
    EXPECT_EQ(r.err, "message: \xe9\xa2\x91\xe7\x8e\x87\xe6\x95\xb0\xe5\x80\xbc\xe5\xbf\x85\xe9\xa1\xbb"
                     "\xe5\x9c\xa8 0 - 100%\n");
}

TEST(KeysDriver, MessagesAreEnglishOnlyWhenAsked)
{
    // The desktop's language does not change a script's output.
    setenv("LANG", "en_GB.UTF-8", 1);
    const KeysRun chinese = runKeys("1 5 0 SetTaxRate");
    unsetenv("LANG");
    // rfind with position 0 matches at the start only, which makes this a test for a prefix.
    EXPECT_EQ(chinese.err.rfind("message: \xe9\xa2\x91", 0), 0u) << chinese.err;
    const KeysRun english = runKeys("--lang en 1 5 0 SetTaxRate");
    EXPECT_EQ(english.err, "message: The rate must be from 0 to 100%.\n");
    // An unknown language is an error when given as an option. The same "fr" as a saved choice is
    // passed over by chooseLanguage, which then asks the desktop.
    const KeysRun refused = runKeys("--lang fr 1");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "tallybrook-keys: invalid value 'fr' for option '--lang'\n");
}

struct Refusal {
    const char* args;
    const char* err;
};

std::ostream& operator<<(std::ostream& os, const Refusal& c) { return os << c.args; }

class KeysRefuses : public ::testing::TestWithParam<Refusal> {};

// Comparing the whole of standard error also proves that no key ran first, because a key's message
// would stand before the refusal.
TEST_P(KeysRefuses, WithStatusTwoBeforeAnyKey)
{
    const KeysRun r = runKeys(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, GetParam().err);
}

// The arguments are checked as a whole before the first key. "12" is refused because a number is
// typed as one token per digit. The ranges end below 13 for the precision and below 150 for the
// tax rate. An option that takes a value may not come last without one, and a switch such as
// --trace may not be given one. A decimal comma alone is refused because the group separator is a
// comma by default, so both must be changed together.
INSTANTIATE_TEST_SUITE_P(
    Runs, KeysRefuses,
    ::testing::Values(
        // The refused tax rate would post a message if anything had run.
        Refusal{"1 5 0 SetTaxRate foo", "tallybrook-keys: unknown token 'foo'\n"},
        Refusal{"12", "tallybrook-keys: unknown token '12'\n"},
        Refusal{"#x", "tallybrook-keys: unknown token '#x'\n"},
        Refusal{"field:a", "tallybrook-keys: unknown token 'field:a'\n"},
        Refusal{"key:Escape", "tallybrook-keys: unknown token 'key:Escape'\n"},
        Refusal{"key:", "tallybrook-keys: unknown token 'key:'\n"},
        Refusal{"--bogus 1", "tallybrook-keys: unknown option '--bogus'\n"},
        Refusal{"--mode banana", "tallybrook-keys: invalid value 'banana' for option '--mode'\n"},
        Refusal{"--precision 13", "tallybrook-keys: invalid value '13' for option '--precision'\n"},
        Refusal{"--tax-rate 150", "tallybrook-keys: invalid value '150' for option '--tax-rate'\n"},
        Refusal{"--logic", "tallybrook-keys: option '--logic' needs a value\n"},
        Refusal{"--trace=on", "tallybrook-keys: option '--trace' takes no value\n"},
        Refusal{"--decimal-sep comma",
                "tallybrook-keys: the decimal and group separators must differ\n"}));

TEST(KeysDriver, HelpPrintsUsage)
{
    const KeysRun r = runKeys("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: tallybrook-keys", 0), 0u);
}

} // namespace
