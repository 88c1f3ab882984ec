/*
 * Holds the menu names, shown flags and menu order of the modes, and saves the flags and order as
 * one tagged block. The order is kept a permutation on every path that changes it, because its
 * values serve as mode indices. Names come from the string resources and are not part of the saved
 * block.
 */
#include "app/core/ModeList.h"

#include "resources/Resources.h"

namespace tb {

namespace {
constexpr int kNameIds[ModeList::kModeCount] = {40086, 40087, 40153, 40088, 40089, 40090, 40091};
constexpr std::size_t kNameCapacity = 41;

// With as many entries as modes, values in range and without repeats must cover every mode. The
// range test has to come first, since m then indexes seen.
bool isPermutation(const std::array<std::int32_t, ModeList::kModeCount>& order)
{
    std::array<bool, ModeList::kModeCount> seen{};
    for (std::int32_t m : order) {
        if (m < 0 || m >= ModeList::kModeCount || seen[m])
            return false;
        seen[m] = true;
    }
    return true;
}
} // namespace

ModeList::ModeList()
{
    reloadNames();
    setDefaults();
}

void ModeList::reloadNames()
{
    for (int m = 0; m < kModeCount; ++m)
        names_[m] = res::bufferText(kNameIds[m], kNameCapacity);
}

void ModeList::setDefaults()
{
    for (int m = 0; m < kModeCount; ++m) {
        shown_[m] = true;
        order_[m] = m;
    }
}

bool ModeList::setOrder(const std::array<std::int32_t, kModeCount>& order)
{
    if (!isPermutation(order))
        return false;
    order_ = order;
    return true;
}

bool ModeList::anyShown() const
{
    for (bool s : shown_)
        if (s)
            return true;
    return false;
}

void ModeList::saveState(ByteWriter& w) const
{
    w.u8(kTag);
    for (bool s : shown_)
        w.u8(s ? 1 : 0);
    for (std::int32_t m : order_)
        w.i32(m);
}

void ModeList::loadState(ByteReader& r)
{
    // Defaults go in first, so each early return below leaves a complete, valid state.
    setDefaults();
    std::uint8_t tag;
    if (!r.peek(tag) || tag != kTag)
        return;
    // Reading goes through a copy, so a truncated block leaves the caller's position at the tag.
    ByteReader b = r;
    std::uint8_t skip;
    b.u8(skip);
    std::array<bool, kModeCount> shown{};
    std::array<std::int32_t, kModeCount> order{};
    for (int m = 0; m < kModeCount; ++m) {
        std::uint8_t s;
        if (!b.u8(s))
            return;
        shown[m] = s != 0;
    }
    for (int m = 0; m < kModeCount; ++m)
        if (!b.i32(order[m]))
            return;
    // An order that is not a permutation would index past the modes: keep the
    // default order but the flags that were read.
    shown_ = shown;
    if (isPermutation(order))
        order_ = order;
    // The position moves past the block even when its order was rejected, so that whatever follows
    // is read from the right place.
    r.setPosition(b.position());
}

} // namespace tb
