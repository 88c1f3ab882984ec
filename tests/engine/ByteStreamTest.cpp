#include "engine/ByteStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A reader placed past its bytes (a damaged offset) stands at the end: nothing
// is left and every read fails, instead of reading what follows in memory.
TEST(ByteReaderTest, APositionPastTheEndStandsAtTheEnd)
{
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4};
    for (std::size_t at : {std::size_t(4), std::size_t(5), std::size_t(60000), SIZE_MAX}) {
        SCOPED_TRACE(at);
        tb::ByteReader r(bytes, at);
        EXPECT_EQ(r.position(), 4u);
        EXPECT_EQ(r.remaining(), 0u);
        EXPECT_TRUE(r.atEnd());
        std::uint8_t b = 0;
        std::uint16_t w = 0;
        std::span<const std::uint8_t> some;
        std::u16string text;
        EXPECT_FALSE(r.u8(b));
        EXPECT_FALSE(r.peek(b));
        EXPECT_FALSE(r.u16(w));
        EXPECT_FALSE(r.bytes(1, some));
        EXPECT_FALSE(r.utf16(1, text));
        EXPECT_TRUE(r.utf16(0, text));
    }
    tb::ByteReader r(bytes, 3);
    std::uint16_t w = 0;
    EXPECT_FALSE(r.u16(w)); // one byte left: a two-byte read fails and the position stays
    EXPECT_EQ(r.position(), 3u);
    r.setPosition(99);
    EXPECT_EQ(r.position(), 4u);
}

} // namespace
