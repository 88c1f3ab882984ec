/*
 * Checks a list of numeric choices in which one entry is selected. The tests edit the list through
 * add, replace, remove and sort and then look at the values and the selection together, since an
 * edit may move the selected value to another index. The later tests write the list as a binary
 * record and read it into a second list, including damaged records, which must leave both the list
 * and the reader as they were.
 */
#include "modes/ChoiceList.h"

#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace tb {
namespace {

TEST(ChoiceList, TextDropsTrailingZerosAndPoint)
{
    // The text is rounded to two decimals before zeros and point are cut: 8.504 becomes 8.50 and
    // then 8.5, while 99.999 becomes 100.00 and then 100. The zeros of 100 itself must survive.
    const std::pair<double, const char16_t*> cases[] = {
        {3, u"3"},       {12.25, u"12.25"}, {12.5, u"12.5"}, {100, u"100"},
        {7.5, u"7.5"},   {0, u"0"},         {8.504, u"8.5"}, {99.999, u"100"},
        {10.05, u"10.05"}, {0.001, u"0"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(ChoiceList::valueText(v), text) << v;
    ChoiceList l{20, 10};
    EXPECT_EQ(l.text(1), u"10");
    // An index past the end gives an empty text.
    EXPECT_EQ(l.text(5), u"");
}

TEST(ChoiceList, SortIsAscendingAndTheSelectionFollowsItsValue)
{
    ChoiceList l{8.5, 7, 5};
    l.select(0); // 8.5
    l.sort();
    EXPECT_EQ(l.values(), (std::vector<double>{5, 7, 8.5}));
    EXPECT_EQ(l.selectedIndex(), 2);
    EXPECT_EQ(l.selectedValue(), 8.5);

    // Replacing does not sort. The list is now 5, 7, 6 and after the next replacement 9, 7, 6, so
    // the selection stays at index 2 until sort() moves it to 0.
    l.replace(2, 6);
    EXPECT_EQ(l.selectedValue(), 6);
    l.replace(0, 9); // not the selected one
    EXPECT_EQ(l.selectedValue(), 6);
    l.replace(3, 1); // no such entry
    l.sort();
    EXPECT_EQ(l.values(), (std::vector<double>{6, 7, 9}));
    EXPECT_EQ(l.selectedIndex(), 0);
}

TEST(ChoiceList, RemoveKeepsTheSelectionMeaningful)
{
    ChoiceList l{1, 2, 3, 4};
    l.select(2); // 3
    l.remove(0);
    EXPECT_EQ(l.selectedIndex(), 1);
    EXPECT_EQ(l.selectedValue(), 3);
    l.remove(1); // the selected one: the next value takes its place
    EXPECT_EQ(l.selectedIndex(), 1);
    EXPECT_EQ(l.selectedValue(), 4);
    l.remove(1); // the last: the selection moves to the new last entry
    EXPECT_EQ(l.selectedIndex(), 0);
    EXPECT_EQ(l.selectedValue(), 2);
    // An index outside the list is ignored, so the last value is still there.
    l.remove(5);
    EXPECT_EQ(l.count(), 1);
    l.remove(0);
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(l.selectedIndex(), -1);
}

TEST(ChoiceList, GrowsByTenAndStopsAtTheRecordLimit)
{
    ChoiceList l;
    EXPECT_EQ(l.capacity(), 10);
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(l.add(i));
    EXPECT_EQ(l.capacity(), 20);
    // The added value equals its index, which is why selecting index 254 below must give the value
    // 254.
    while (!l.full())
        ASSERT_TRUE(l.add(l.count()));
    EXPECT_EQ(l.count(), ChoiceList::kMaxCount);
    EXPECT_FALSE(l.add(1000));
    EXPECT_EQ(l.count(), 255);

    // The largest list survives its one-byte count.
    l.select(254);
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    l.saveState(out);
    ChoiceList back;
    ByteReader in(bytes);
    ASSERT_TRUE(back.loadState(in));
    EXPECT_EQ(back.values(), l.values());
    EXPECT_EQ(back.selectedValue(), 254);
}

TEST(ChoiceList, RecordRoundTripPastTenValues)
{
    ChoiceList l;
    for (double v : {15.0, 3.0, 1.0, 12.0, 4.0, 2.0, 7.0, 9.0, 11.0, 5.0, 13.0, 6.0})
        l.add(v);
    l.sort();
    l.select(3);
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    l.saveState(out);
    // One tag byte, one count byte, twelve doubles of 8 bytes and one selection byte make 99
    // bytes.
    ASSERT_EQ(bytes.size(), 3u + 12 * 8);
    EXPECT_EQ(bytes[0], 0xFC);
    EXPECT_EQ(bytes[1], 12);
    EXPECT_EQ(bytes.back(), 3);

    ChoiceList back;
    ByteReader in(bytes);
    ASSERT_TRUE(back.loadState(in));
    EXPECT_EQ(in.position(), bytes.size());
    EXPECT_EQ(back.values(), l.values());
    // The capacity is not in the record; it follows from the count, as twelve values need a second
    // block of ten.
    EXPECT_EQ(back.capacity(), 20);
    EXPECT_EQ(back.selectedIndex(), 3);
    EXPECT_EQ(back.selectedValue(), l.selectedValue());
}

TEST(ChoiceList, LoadSortsClampsAndRefusesDamage)
{
    // Unsorted values with a selection beyond the list.
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    out.u8(0xFC);
    out.u8(2);
    out.f64(9);
    out.f64(3);
    out.u8(40);
    ChoiceList l;
    ByteReader in(bytes);
    ASSERT_TRUE(l.loadState(in));
    EXPECT_EQ(l.values(), (std::vector<double>{3, 9}));
    // The stored selection of 40 is limited to the last index, 1, which after sorting holds the 9.
    EXPECT_EQ(l.selectedIndex(), 1);
    EXPECT_EQ(l.selectedValue(), 9);

    // Cut short or foreign: nothing changes, nothing is consumed.
    for (std::size_t cut : {1u, 2u, 10u, 18u}) {
        // The whole record has 19 bytes. The cuts end after the tag, after the count, after the
        // first value and just before the selection byte.
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + cut);
        ByteReader r(part);
        EXPECT_FALSE(l.loadState(r)) << cut;
        EXPECT_EQ(r.position(), 0u);
    }
    // Complete in length for one value, 3 + 8 bytes, so only the tag can be the reason for
    // refusing it.
    const std::vector<std::uint8_t> foreign = {0xFD, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ByteReader r(foreign);
    EXPECT_FALSE(l.loadState(r));
    EXPECT_EQ(l.values(), (std::vector<double>{3, 9}));
}

} // namespace
} // namespace tb
