// The mode records of "set.dat": written in a row, read back in a row, and a
// missing or cut record leaves the next reader at the same place.
#include "engine/NumberSettings.h"
#include "engine/SharedTexts.h"
#include "modes/CurrencyConverterMode.h"
#include "modes/LoanMode.h"
#include "modes/TipMode.h"
#include "modes/UnitConverterMode.h"

#include <gtest/gtest.h>

#include <vector>

namespace tb {
namespace {

// The four modes in the order of their records, together with the texts and settings they are
// built on. Those two are declared first because the modes receive them during construction.
struct Modes {
    SharedTexts texts;
    NumberSettings settings;
    UnitConverterMode unit{texts, settings};
    CurrencyConverterMode currency{texts, settings};
    LoanMode loan{texts, settings};
    TipMode tip{texts, settings};

    // Each mode appends its own tagged record, so the order here fixes the layout and load() must
    // follow the same one.
    std::vector<std::uint8_t> save() const
    {
        std::vector<std::uint8_t> bytes;
        ByteWriter out(bytes);
        unit.saveState(out);
        currency.saveState(out);
        loan.saveState(out);
        tip.saveState(out);
        return bytes;
    }
    // Gives back the position at which reading stopped, which shows how many bytes the four modes
    // accepted between them.
    std::size_t load(const std::vector<std::uint8_t>& bytes)
    {
        ByteReader in(bytes);
        unit.loadState(in);
        currency.loadState(in);
        loan.loadState(in);
        tip.loadState(in);
        return in.position();
    }
};

TEST(ConverterModeRecord, LayoutAndRoundTrip)
{
    Modes a;
    a.unit.setInput(0, 2.5);
    a.currency.setInput(0, 3);
    a.currency.setInput(1, 250);
    const double loanInputs[] = {250000, 360, 6.5, 1800, 900};
    for (int i = 0; i < 5; ++i)
        a.loan.setInput(i, loanInputs[i]);
    a.tip.setInput(0, 42.1);

    const auto bytes = a.save();
    // A record is one tag byte followed by its doubles: one for unit, two for currency, five for
    // loan and one for tip. The tags therefore stand at 0, 9, 26 and 67.
    ASSERT_EQ(bytes.size(), 9u + 17u + 41u + 9u);
    EXPECT_EQ(bytes[0], 0xDE);
    EXPECT_EQ(bytes[9], 0xDF);
    EXPECT_EQ(bytes[26], 0xE0);
    EXPECT_EQ(bytes[67], 0xE1);
    // Doubles are little-endian: 2.5 is 0x4004000000000000.
    EXPECT_EQ(bytes[8], 0x40);
    EXPECT_EQ(bytes[7], 0x04);

    Modes b;
    EXPECT_EQ(b.load(bytes), bytes.size());
    EXPECT_EQ(b.unit.getInput(0), 2.5);
    EXPECT_DOUBLE_EQ(b.currency.getInput(0), 3);
    // The input is a percentage but 0.03 is what is kept, so getInput(0) multiplies back and is
    // compared with a tolerance.
    EXPECT_EQ(b.currency.commission(), 3 * 0.01); // stored as a fraction
    EXPECT_EQ(b.currency.getInput(1), 250);
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(b.loan.getInput(i), loanInputs[i]) << "loan field " << i;
    EXPECT_EQ(b.loan.monthlyRate(), 6.5 * LoanMode::kPercentToMonthly);
    EXPECT_EQ(b.tip.getInput(0), 42.1);
}

TEST(ConverterModeRecord, MissingRecordKeepsThePositionForTheNext)
{
    Modes a;
    a.unit.setInput(0, 7);
    a.loan.setInput(0, 5000);
    a.tip.setInput(0, 12);
    auto bytes = a.save();
    // Drop the currency record.
    bytes.erase(bytes.begin() + 9, bytes.begin() + 26);

    Modes b;
    b.currency.setInput(1, 1); // a loaded default must replace this
    EXPECT_EQ(b.load(bytes), bytes.size());
    EXPECT_EQ(b.unit.getInput(0), 7);
    // The currency mode finds the loan tag in its place, takes its defaults and consumes nothing,
    // so the loan mode can still read its record.
    EXPECT_EQ(b.currency.getInput(1), 100);
    EXPECT_EQ(b.currency.getInput(0), 0);
    EXPECT_EQ(b.loan.getInput(0), 5000);
    EXPECT_EQ(b.tip.getInput(0), 12);
}

TEST(ConverterModeRecord, ForeignOrCutRecordsGiveDefaults)
{
    Modes a;
    a.loan.setInput(1, 99);
    a.tip.setInput(0, 55);
    auto bytes = a.save();
    // The first 26 bytes are the unit and currency records. Of the 41 loan bytes only 20 remain.
    bytes.resize(26 + 20); // the loan record is cut short, the tip record gone

    Modes b;
    b.loan.setInput(1, 1);
    b.tip.setInput(0, 1);
    EXPECT_EQ(b.load(bytes), 26u); // stops before the cut record
    // The inputs that would still fit in the cut record are not used; the loan takes its defaults
    // as a whole.
    EXPECT_EQ(b.loan.getInput(0), 100000);
    EXPECT_EQ(b.loan.getInput(1), 12);
    EXPECT_DOUBLE_EQ(b.loan.getInput(2), 10);
    EXPECT_EQ(b.tip.getInput(0), 0);

    Modes c;
    c.unit.setInput(0, 3);
    // A valid unit tag follows at offset 1, but a reader looks only at the current position and
    // does not search ahead.
    EXPECT_EQ(c.load({0x42, 0xDE, 0, 0, 0, 0, 0, 0, 0, 0}), 0u);
    EXPECT_EQ(c.unit.getInput(0), 0);
    EXPECT_EQ(c.load({}), 0u);
}

TEST(ConverterModeRecord, CommissionOutOfRangeShowsErrorUntilCorrected)
{
    Modes m;
    m.currency.setRate(1);
    m.currency.setInput(0, 150);
    EXPECT_TRUE(m.currency.error());
    EXPECT_EQ(m.texts.resultText, u"-error-");
    m.currency.setInput(0, 15);
    EXPECT_FALSE(m.currency.error());
    // The amount is the default 100: less 15 percent at rate 1 that gives 85.00, and the error is
    // gone without a reset.
    EXPECT_EQ(m.texts.resultText, u"85.00");
}

} // namespace
} // namespace tb
