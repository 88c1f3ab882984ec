/*
 * Drives the ten memory registers through a fixture whose settings the bank shares, so a change of
 * base or word size shows in the next read. A register can be read as a decimal or as an integer
 * value, and the tests check that the two agree after storing, after rebuildIntegers and after
 * loading. The rest covers the saved record: a marker byte, an in-use flag and, if the flag is
 * set, ten doubles.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/DisplayNumber.h"
#include "engine/MemoryBank.h"
#include "engine/NumberSettings.h"
#include "resources/Resources.h"

using namespace tb;

namespace {

class MemoryBankTest : public ::testing::Test {
protected:
    // Grouping is off so that the expected register texts need no separators. As in setBase,
    // recompute follows the change of a setting.
    MemoryBankTest() { settings.grouping = false; settings.recompute(); }

    DisplayNumber number(double v)
    {
        DisplayNumber n(settings);
        n.setDouble(v);
        return n;
    }
    void setBase(int base)
    {
        settings.base = base;
        settings.recompute();
    }
    std::string formatted(int index)
    {
        std::u16string t;
        bank.formatRegister(index, t);
        return res::toUtf8(t);
    }

    // Must be declared before bank: members are built in this order, and bank is constructed from
    // settings.
    NumberSettings settings;
    MemoryBank bank{settings};
};

TEST_F(MemoryBankTest, KeysActOnTheCurrentRegisterOnly)
{
    bank.store(number(5));
    EXPECT_TRUE(bank.isInUse());
    bank.setCurrent(2);
    bank.addTo(number(1.5));
    bank.addTo(number(1.5));
    EXPECT_DOUBLE_EQ(bank.recall(), 3);
    bank.setCurrent(0);
    EXPECT_DOUBLE_EQ(bank.recall(), 5);
    bank.clearCurrent();
    EXPECT_TRUE(bank.isInUse()); // register 3 still holds a value
    bank.setCurrent(2);
    bank.clearCurrent();
    EXPECT_FALSE(bank.isInUse());

    // The registers run from 0 to 9. Selecting 10 or -1 changes nothing, so 2 stays current, and
    // reading past the end gives 0 or an empty text.
    bank.setCurrent(10);
    bank.setCurrent(-1);
    EXPECT_EQ(bank.current(), 2);
    EXPECT_EQ(bank.decimalValue(10), 0);
    EXPECT_EQ(formatted(11), "");

    bank.store(number(7));
    bank.clearAll();
    // clearAll also moves the selection, which was on 2, back to register 0.
    EXPECT_EQ(bank.current(), 0);
    EXPECT_FALSE(bank.isInUse());
    EXPECT_DOUBLE_EQ(bank.decimalValue(2), 0);
}

TEST_F(MemoryBankTest, IntegerBasesUseTheIntegerValues)
{
    setBase(NumberSettings::Hexadecimal);
    DisplayNumber ff(settings);
    ff.setInteger(0xFF);
    bank.store(ff);
    EXPECT_EQ(formatted(0), "FF");
    setBase(NumberSettings::Decimal);
    // Storing in an integer base sets the decimal value too, so 0xFF still reads 255 after the
    // switch to decimal.
    EXPECT_DOUBLE_EQ(bank.recall(), 255);
    EXPECT_EQ(formatted(0), "255");

    bank.store(number(-1));
    setBase(NumberSettings::Hexadecimal);
    // The integer values follow the word size in force when they are rebuilt: -1 becomes FFFFFFFF
    // here and FF once the word is a byte. In this base recall reads the integer without a sign,
    // hence 4294967295.
    bank.rebuildIntegers();
    EXPECT_EQ(formatted(0), "FFFFFFFF");
    EXPECT_DOUBLE_EQ(bank.recall(), 4294967295.0);
    settings.wordSize = NumberSettings::Byte;
    settings.recompute();
    bank.rebuildIntegers();
    EXPECT_EQ(formatted(0), "FF");
}

TEST_F(MemoryBankTest, RebuildingFromOutOfRangeValuesIsDefined)
{
    // The marker and the in-use flag; the ten doubles appended below complete the record.
    std::vector<std::uint8_t> bytes{0xFF, 1};
    ByteWriter w(bytes);
    const double odd[] = {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(), -2.5, 0, 0, 0, 0, 0};
    for (double v : odd)
        w.f64(v);
    setBase(NumberSettings::Hexadecimal);
    ByteReader r(bytes);
    ASSERT_TRUE(bank.loadState(r));
    // 1e300 saturates to a magnitude whose low 32 bits are all ones, and negating that leaves 1 in
    // 32 bits. NaN gives 0, and -2.5 is cut toward zero.
    EXPECT_EQ(bank.integerValue(0), 0xFFFFFFFF);
    EXPECT_EQ(bank.integerValue(1), 1);           // two's complement of the saturated magnitude
    EXPECT_EQ(bank.integerValue(2), 0);
    EXPECT_EQ(bank.integerValue(4), 0xFFFFFFFE);  // -2
}

TEST_F(MemoryBankTest, EmptyBankSavesTwoBytes)
{
    std::vector<std::uint8_t> bytes;
    ByteWriter w(bytes);
    bank.saveState(w);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xFF, 0x00}));
}

TEST_F(MemoryBankTest, RecordRoundTrips)
{
    bank.setCurrent(3);
    bank.store(number(-1.25));
    bank.setCurrent(9);
    bank.store(number(1e10));
    std::vector<std::uint8_t> bytes{0x42};
    ByteWriter w(bytes);
    bank.saveState(w);
    // One byte was already there; the record adds marker, flag and ten doubles of 8 bytes, which
    // makes 82.
    ASSERT_EQ(bytes.size(), 1u + 82u);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2], 1);
    // -1.25 little-endian in the fourth slot
    EXPECT_EQ(bytes[3 + 3 * 8 + 7], 0xBF);
    EXPECT_EQ(bytes[3 + 3 * 8 + 6], 0xF4);

    MemoryBank other(settings);
    ByteReader r(bytes, 1);
    ASSERT_TRUE(other.loadState(r));
    EXPECT_EQ(r.position(), bytes.size());
    EXPECT_TRUE(other.isInUse());
    EXPECT_DOUBLE_EQ(other.decimalValue(3), -1.25);
    EXPECT_DOUBLE_EQ(other.decimalValue(9), 1e10);
    // The selected register is not part of the record: the bank was saved with 9 selected, yet the
    // loaded one starts at 0.
    EXPECT_EQ(other.current(), 0);
}

TEST_F(MemoryBankTest, MissingOrCutRecordLeavesBankAndPosition)
{
    bank.store(number(4));
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {0x7F, 0x01},              // another block's tag
        {0xFF},                    // cut after the marker
        {0xFF, 0x01, 0, 0, 0, 0},  // cut inside the values
    };
    for (const auto& in : inputs) {
        ByteReader r(in);
        EXPECT_FALSE(bank.loadState(r));
        EXPECT_EQ(r.position(), 0u);
        // The same bank goes through all four inputs, so a load that changed it before failing
        // would show here.
        EXPECT_DOUBLE_EQ(bank.decimalValue(0), 4);
    }
    // A record that says "not in use" holds no values.
    const std::vector<std::uint8_t> unused{0xFF, 0x00, 0xAA};
    ByteReader r(unused);
    EXPECT_TRUE(bank.loadState(r));
    // Reading stops after the flag, so 0xAA is left for whoever reads next. The load succeeds and
    // empties the bank, which still held 4.
    EXPECT_EQ(r.position(), 2u);
    EXPECT_FALSE(bank.isInUse());
    EXPECT_DOUBLE_EQ(bank.decimalValue(0), 0);
}

} // namespace
