/*
 * Checks the conversion of an amount between two currencies with a commission taken off. Input 0
 * is the commission in percent and input 1 the amount; the rate is set directly or comes from the
 * two currencies chosen in a table. The table has to be created before the mode uses it. Each
 * change works out the result again, and most tests read it as the formatted money text.
 */
#include "modes/CurrencyConverterMode.h"

#include "engine/ByteStream.h"
#include "engine/NumberSettings.h"
#include "modes/CurrencyTable.h"
#include "tests/modes/ModeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace tb {
namespace {

struct CurrencyFixture : test::ModeFixture<CurrencyConverterMode, Mode::Currency> {
    CurrencyTable table;

    // A built-in table of a few records, in file order (create sorts it).
    static std::vector<std::uint8_t> smallTable(double usdRate = 1)
    {
        std::vector<std::uint8_t> bytes;
        ByteWriter out(bytes);
        auto add = [&](const char16_t* symbol, const char16_t* name, double rate) {
            CurrencyRecord r;
            r.symbol = symbol;
            r.name = name;
            r.rate = rate;
            r.write(out);
        };
        add(u"USD", u"United States Dollars", usdRate);
        add(u"EUR", u"Euro", 0.7718848656534391);
        add(u"ARS", u"Argentina Pesos", 2.919);
        add(u"AUD", u"Australia Dollars", 1.29937);
        return bytes;
    }
};

TEST_F(CurrencyFixture, DefaultsConvertArsToAud)
{
    const auto bytes = smallTable();
    table.create(bytes);
    mode.useTable(table);
    EXPECT_EQ(mode.getInput(1), 100);
    EXPECT_EQ(mode.getInput(0), 0);
    // The factor is the target rate divided by the source rate, here AUD over ARS, so 100 pesos
    // give about 44.51.
    EXPECT_EQ(mode.result(), 100 * (1.29937 / 2.919));
    EXPECT_EQ(texts.resultText, u"44.51");
}

TEST_F(CurrencyFixture, BuiltInTableGivesTheSameDefault)
{
    table.create();
    mode.useTable(table);
    EXPECT_EQ(texts.resultText, u"44.51");
}

TEST_F(CurrencyFixture, CommissionIsTakenOff)
{
    mode.setRate(1);
    mode.setInput(0, 2);
    EXPECT_EQ(texts.resultText, u"98.00");
    mode.setInput(1, 1234567.891);
    // 1234567.891 less 2 percent is 1209876.533, shown with grouping and two decimals.
    EXPECT_EQ(texts.resultText, u"1,209,876.53");
    mode.setInput(0, 100); // everything goes in commission, still valid
    EXPECT_EQ(texts.resultText, u"0.00");
    // The range is 0 to 100 with both ends allowed, so even a slightly negative commission is an
    // error.
    mode.setInput(0, -0.01);
    EXPECT_EQ(texts.resultText, u"-error-");
    mode.setInput(0, 0);
    EXPECT_EQ(texts.resultText, u"1,234,567.89");
}

TEST_F(CurrencyFixture, MoneyTextStyleAndBounds)
{
    mode.setRate(2);
    // Style 2 puts a negative amount in parentheses without a minus sign: -5 at rate 2 reads
    // (10.00).
    settings.negativeMoneyStyle = 2;
    mode.setInput(1, -5);
    EXPECT_EQ(texts.resultText, u"(10.00)");
    // An amount whose text would not fit the read-out is not shown cut.
    mode.setInput(1, 1e40);
    EXPECT_EQ(texts.resultText, u"-error-");
    mode.setInput(1, 1e20);
    EXPECT_EQ(texts.resultText, u"200,000,000,000,000,000,000.00");
}

TEST_F(CurrencyFixture, SwapAndChoicesFollowTheTable)
{
    const auto bytes = smallTable();
    table.create(bytes); // ARS, AUD, EUR, USD
    mode.useTable(table);
    const std::u16string first = texts.resultText;

    mode.swapCurrencies(table);
    // Swapping turns the fraction round to 2.919 / 1.29937, and 100 then gives 224.65.
    EXPECT_EQ(mode.rate(), 2.919 / 1.29937);
    EXPECT_EQ(texts.resultText, u"224.65");
    mode.swapCurrencies(table);
    EXPECT_EQ(texts.resultText, first);

    // Positions count the visible currencies in symbol order, so 3 is USD: 100 / 2.919 is 34.26.
    mode.chooseTo(table, 3); // USD
    EXPECT_EQ(table.toPosition(), 3);
    EXPECT_EQ(texts.resultText, u"34.26");
    mode.chooseFrom(table, 3);
    EXPECT_EQ(texts.resultText, u"100.00");
}

TEST_F(CurrencyFixture, ZeroRateAsFromCurrencyReadsAsError)
{
    // Nothing stops a user rate of 0; the converted amount is then not a number.
    const auto bytes = smallTable(0);
    table.create(bytes);
    mode.useTable(table);
    mode.chooseFrom(table, 3); // USD with rate 0
    // The error flag stays false here, as the commission is valid. Only the text reports that
    // there is no usable amount.
    EXPECT_FALSE(mode.error());
    EXPECT_EQ(texts.resultText, u"-error-");
    // Choosing ARS again brings the normal result back, so the failed conversion leaves nothing
    // behind.
    mode.chooseFrom(table, 0);
    EXPECT_EQ(texts.resultText, u"44.51");
}

TEST_F(CurrencyFixture, NoVisibleCurrencyGivesZero)
{
    const auto bytes = smallTable();
    table.create(bytes);
    table.setAllVisible(false);
    // Changing visibility does not by itself renew the list of choices, so the list is rebuilt
    // before the mode reads it.
    table.rebuildVisibleList();
    mode.useTable(table);
    EXPECT_EQ(texts.resultText, u"0.00");
}

} // namespace
} // namespace tb
