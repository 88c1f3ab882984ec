/*
 * Checks a tip calculator, the choice lists that feed it and the rules of the dialog that edits
 * those lists. The lists hold persons, tax and tip values with one selected in each; applyTo()
 * hands the selections to the mode, while choose() and chooseBasis() change one and update the
 * mode. No recalculate() call is needed here: setting a value refreshes the three texts for total,
 * tip and share per person. The lists also save and load themselves as one tagged block, in which
 * bad or absent parts fall back to defaults.
 */
#include "modes/TipMode.h"

#include "engine/NumberSettings.h"
#include "resources/Resources.h"
#include "tests/modes/ModeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace tb {
namespace {

struct TipFixture : test::ModeFixture<TipMode, Mode::Tip> {
    TipLists lists;

    std::vector<std::u16string> results() const
    {
        return {texts.resultText, texts.resultText2, texts.resultText3};
    }
    using Texts = std::vector<std::u16string>;
};

TEST_F(TipFixture, DefaultListsTipBeforeTax)
{
    lists.setDefaults();
    lists.applyTo(mode);
    mode.setInput(0, 100);
    // The amount includes tax, which is taken out before the tip is worked out: 100 / 1.05 =
    // 95.24, of which 5 percent is 4.76. The first default for persons is 1, so the share equals
    // the total.
    EXPECT_EQ(results(), (Texts{u"104.76", u"4.76", u"104.76"}));
    EXPECT_EQ(mode.basis(), TipMode::BeforeTax);
    EXPECT_EQ(mode.taxFactor(), 1.05);
}

TEST_F(TipFixture, TipAfterTaxSharedByFour)
{
    mode.setInput(0, 100);
    mode.setBasis(TipMode::AfterTax);
    mode.setTaxPercent(8.5);
    mode.setTipPercent(10);
    mode.setPersons(4);
    // After tax, the tip is taken from the full 100, so the 8.5 percent has no effect: 10 makes
    // 110, and 110 / 4 = 27.50.
    EXPECT_EQ(results(), (Texts{u"110.00", u"10.00", u"27.50"}));
}

TEST_F(TipFixture, NegativeAmountShowsErrorInAllThree)
{
    lists.setDefaults();
    lists.applyTo(mode);
    mode.setInput(0, -1);
    EXPECT_TRUE(mode.error());
    EXPECT_EQ(results(), (Texts{u"-error-", u"-error-", u"-error-"}));
    mode.setInput(0, 20);
    EXPECT_EQ(results(), (Texts{u"20.95", u"0.95", u"20.95"}));
    mode.setInput(1, 500); // no such field: nothing changes
    EXPECT_EQ(mode.getInput(0), 20);
    EXPECT_EQ(mode.getInput(1), 0);
}

TEST_F(TipFixture, ScreenChoicesRecalculate)
{
    lists.setDefaults();
    lists.applyTo(mode);
    mode.setInput(0, 100);
    // choose() takes an index, so the text is looked up first; true means that the selection
    // changed.
    EXPECT_TRUE(lists.choose(TipLists::Persons, lists.persons.indexOfText(u"2"), mode));
    EXPECT_EQ(texts.resultText3, u"52.38");
    EXPECT_TRUE(lists.choose(TipLists::Tip, lists.tip.indexOfText(u"7.5"), mode));
    EXPECT_TRUE(lists.chooseBasis(TipMode::AfterTax, mode));
    EXPECT_EQ(results(), (Texts{u"107.50", u"7.50", u"53.75"}));
    // The entry already chosen, or one that is not there, changes nothing.
    EXPECT_FALSE(lists.choose(TipLists::Tip, 1, mode));
    // The tax list has three entries, so index 3 is one past the end.
    EXPECT_FALSE(lists.choose(TipLists::Tax, 3, mode));
    EXPECT_FALSE(lists.chooseBasis(2, mode));
    EXPECT_EQ(lists.tax.indexOfText(u"9"), -1);
}

TEST_F(TipFixture, BlockRoundTripAndLayout)
{
    lists.setDefaults();
    lists.tip.add(12.25);
    lists.tip.sort();
    // Select after sorting, because an index names a place: 2 is the value 10 in 5, 7.5, 10,
    // 12.25, 20.
    lists.tip.select(2);
    lists.persons.select(1);
    lists.basis = TipMode::AfterTax;

    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    lists.saveState(out);
    // A block tag, then persons, tax and tip, each with three bytes for tag, count and selection
    // and eight per value, then the basis byte: 1 + 27 + 27 + 43 + 1 = 99.
    ASSERT_EQ(bytes.size(), 1u + (3 + 3 * 8) + (3 + 3 * 8) + (3 + 5 * 8) + 1);
    EXPECT_EQ(bytes.front(), 0xFD);
    EXPECT_EQ(bytes[1], 0xFC);
    EXPECT_EQ(bytes[2], 3); // persons count
    EXPECT_EQ(bytes.back(), 0);

    TipLists loaded;
    ByteReader in(bytes);
    loaded.loadState(in);
    EXPECT_EQ(in.position(), bytes.size());
    EXPECT_EQ(loaded.tip.values(), (std::vector<double>{5, 7.5, 10, 12.25, 20}));
    EXPECT_EQ(loaded.tip.selectedValue(), 10);
    EXPECT_EQ(loaded.persons.selectedValue(), 2);
    EXPECT_EQ(loaded.tax.values(), (std::vector<double>{5, 7, 8.5}));
    EXPECT_EQ(loaded.basis, TipMode::AfterTax);
}

TEST_F(TipFixture, MissingOrDamagedBlockGivesDefaults)
{
    TipLists expected;
    expected.setDefaults();
    auto sameAsDefaults = [&](const TipLists& l) {
        for (auto kind : {TipLists::Persons, TipLists::Tax, TipLists::Tip}) {
            EXPECT_EQ(l.list(kind).values(), expected.list(kind).values()) << kind;
            EXPECT_EQ(l.list(kind).selectedIndex(), 0) << kind;
        }
        EXPECT_EQ(l.basis, TipMode::BeforeTax);
    };

    // No block: defaults, position unchanged.
    const std::vector<std::uint8_t> foreign = {0xFA, 0xFD};
    ByteReader in(foreign);
    lists.loadState(in);
    // The block tag is looked for at the current byte only, not at the 0xFD further on, and
    // nothing is consumed, so another reader can still take these bytes.
    EXPECT_EQ(in.position(), 0u);
    sameAsDefaults(lists);

    // The block tag alone: every list and the basis are missing.
    const std::vector<std::uint8_t> tagOnly = {0xFD};
    ByteReader in2(tagOnly);
    TipLists l2;
    l2.loadState(in2);
    sameAsDefaults(l2);

    // Empty lists and a basis out of range.
    const std::vector<std::uint8_t> empty = {0xFD, 0xFC, 0, 0, 0xFC, 0, 0, 0xFC, 0, 0, 7};
    ByteReader in3(empty);
    TipLists l3;
    l3.loadState(in3);
    // Empty lists are replaced by the defaults but their bytes are still consumed, so what follows
    // the block is read from the right place.
    EXPECT_EQ(in3.position(), empty.size());
    sameAsDefaults(l3);
}

TEST_F(TipFixture, ListWithoutItsTagStaysAtThePosition)
{
    // The persons list is missing: the tax record is read where it would have been.
    std::vector<std::uint8_t> bytes = {0xFD};
    ByteWriter out(bytes);
    // The lists share one tag, so only their order tells them apart; the tax list written first is
    // taken for persons.
    ChoiceList tax{1, 2};
    tax.select(1);
    tax.saveState(out);
    ChoiceList tip{15};
    tip.select(0);
    tip.saveState(out);
    out.u8(0);
    // The tip list then meets the basis byte, which is no list tag.
    ByteReader in(bytes);
    lists.loadState(in);
    EXPECT_EQ(lists.persons.values(), (std::vector<double>{1, 2}));
    EXPECT_EQ(lists.persons.selectedValue(), 2);
    EXPECT_EQ(lists.tax.values(), (std::vector<double>{15}));
    // A list that finds no tag takes its defaults and consumes nothing, which leaves the 0 to be
    // read as the basis.
    EXPECT_EQ(lists.tip.values(), TipLists::defaultList(TipLists::Tip).values());
    EXPECT_EQ(lists.basis, 0);
    EXPECT_EQ(in.position(), bytes.size());
}

namespace dlg = tipdialog;

TEST_F(TipFixture, DialogValueRules)
{
    lists.setDefaults();
    struct Case {
        TipLists::Kind kind;
        const char16_t* text;
        int message;
    };
    // Persons must be whole and from 1 to 100, tax from 0 to below 100. Duplicates are found by
    // value, so 7.50 matches 7.5.
    const Case cases[] = {
        {TipLists::Persons, u"0", dlg::kMessagePersonsRange},
        {TipLists::Persons, u"101", dlg::kMessagePersonsRange},
        {TipLists::Persons, u"2.5", dlg::kMessagePersonsRange},
        {TipLists::Persons, u"", dlg::kMessagePersonsRange},
        {TipLists::Persons, u"3", dlg::kMessageDuplicate},
        {TipLists::Persons, u"100", 0},
        {TipLists::Tax, u"99.99", 0},
        {TipLists::Tax, u"100", dlg::kMessageTaxRange},
        {TipLists::Tax, u"abc", dlg::kMessageTaxRange},
        {TipLists::Tax, u"0", 0},
        {TipLists::Tip, u"7.5", dlg::kMessageDuplicate},
        {TipLists::Tip, u"7.50", dlg::kMessageDuplicate},
        {TipLists::Tip, u"-1", dlg::kMessageTipRange},
        {TipLists::Tip, u"12.25", 0},
    };
    for (const auto& c : cases) {
        // Each case works on a copy, so a value accepted in one does not count as a duplicate in
        // another.
        TipLists copy = lists;
        ChoiceList& l = copy.list(c.kind);
        const int before = l.count();
        const TipListMessage m = dlg::addValue(c.kind, l, c.text, settings);
        EXPECT_EQ(m.messageId, c.message) << res::toUtf8(c.text);
        // An accepted value also carries the kind Information, so use messageId or accepted(), not
        // kind, to tell success.
        EXPECT_EQ(m.kind, c.message == dlg::kMessageDuplicate ? MessageKind::Information
                          : c.message ? MessageKind::Error
                                      : MessageKind::Information)
            << res::toUtf8(c.text);
        EXPECT_EQ(l.count(), before + (c.message ? 0 : 1)) << res::toUtf8(c.text);
    }
    EXPECT_EQ(res::text(dlg::kMessagePersonsRange), u"人数必须在 1-100 范围内且为整数");
    EXPECT_EQ(res::text(dlg::kMessageListFull), u"列表已满, 不能再增加数值.");
}

TEST_F(TipFixture, DialogAddAndEditKeepTheListSortedAndTheSelection)
{
    lists.setDefaults();
    ChoiceList& tip = lists.tip; // 5, 7.5, 10, 20; 5 selected
    tip.select(2);               // 10
    EXPECT_TRUE(dlg::addValue(TipLists::Tip, tip, u"6", settings).accepted());
    EXPECT_EQ(tip.values(), (std::vector<double>{5, 6, 7.5, 10, 20}));
    // 6 went in before 10, so the selected index moves from 2 to 3 to stay on the same value.
    EXPECT_EQ(tip.selectedIndex(), 3);
    EXPECT_EQ(tip.selectedValue(), 10);

    // Confirming an edit without change is a duplicate.
    EXPECT_EQ(dlg::editValue(TipLists::Tip, tip, 3, u"10", settings).messageId, dlg::kMessageDuplicate);
    // Editing the selected entry moves it, and the selection with it.
    EXPECT_TRUE(dlg::editValue(TipLists::Tip, tip, 3, u"1", settings).accepted());
    EXPECT_EQ(tip.values(), (std::vector<double>{1, 5, 6, 7.5, 20}));
    EXPECT_EQ(tip.selectedIndex(), 0);
    EXPECT_EQ(tip.selectedValue(), 1);

    // The decimal separator of the settings is the one typed.
    settings.decimalSeparator = u',';
    // The group separator changes too, or the comma would stand for both.
    settings.groupSeparator = u'.';
    EXPECT_TRUE(dlg::addValue(TipLists::Tip, tip, u"2,5", settings).accepted());
    EXPECT_TRUE(tip.contains(2.5));
}

TEST_F(TipFixture, DialogDelete)
{
    ChoiceList one{4};
    one.select(0);
    // A list must keep at least one entry, so with one left there is no question to ask, and
    // removeValue() returns -1 and removes nothing.
    const TipListMessage refused = dlg::deleteQuestion(one);
    EXPECT_EQ(refused.messageId, dlg::kMessageListEmpty);
    EXPECT_EQ(refused.kind, MessageKind::Information);
    EXPECT_EQ(dlg::removeValue(one, 0), -1);
    EXPECT_EQ(one.count(), 1);

    ChoiceList three{1, 2, 3};
    three.select(2);
    const TipListMessage ask = dlg::deleteQuestion(three);
    EXPECT_EQ(ask.messageId, dlg::kMessageConfirmDelete);
    EXPECT_EQ(ask.kind, MessageKind::Question);
    EXPECT_EQ(dlg::removeValue(three, 2), 1); // the new last entry
    EXPECT_EQ(three.selectedValue(), 2);
    EXPECT_EQ(dlg::removeValue(three, 0), 0); // the same position
    EXPECT_EQ(three.values(), (std::vector<double>{2}));
}

// These rules look at the text during typing, not at the finished value, so an empty field passes
// although addValue() refuses one for persons. Persons take no separator; tax and tip take the
// given one, once at most and not in front.
TEST(TipDialogEdit, TypingRules)
{
    struct Case {
        TipLists::Kind kind;
        const char16_t* text;
        bool allowed;
    };
    const Case cases[] = {
        {TipLists::Persons, u"12", true},   {TipLists::Persons, u"1.5", false},
        {TipLists::Tax, u"12.5", true},     {TipLists::Tax, u".5", false},
        {TipLists::Tip, u"1.2.3", false},   {TipLists::Tip, u"12345", true},
        {TipLists::Tip, u"123456", false},  {TipLists::Tip, u"1,5", false},
        {TipLists::Tax, u"-1", false},      {TipLists::Tax, u"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dlg::editTextAllowed(c.kind, c.text, u'.'), c.allowed) << res::toUtf8(c.text);
}

} // namespace
} // namespace tb
