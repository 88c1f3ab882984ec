#pragma once
// The seven modes with their shown flags and their order in the Mode menu.
#include "engine/ByteStream.h"
#include "engine/Mode.h"

#include <array>
#include <cstdint>
#include <string>

namespace tb {

class ModeList {
public:
    static constexpr int kModeCount = tb::kModeCount;
    static constexpr std::uint8_t kTag = 0x63;

    ModeList();

    void setDefaults();
    // The menu names again from the string table (after a change of language).
    void reloadNames();
    // The menu name of a mode (up to 40 characters).
    const std::u16string& name(int mode) const { return names_[mode]; }
    bool shown(int mode) const { return shown_[mode]; }
    void setShown(int mode, bool on) { shown_[mode] = on; }
    // Mode at menu position `position`.
    int modeAt(int position) const { return order_[position]; }
    const std::array<std::int32_t, kModeCount>& order() const { return order_; }
    // Takes a new order; refused (false) unless it is a permutation of 0..6.
    bool setOrder(const std::array<std::int32_t, kModeCount>& order);
    bool anyShown() const;

    void saveState(ByteWriter& w) const;
    // Takes the block only when its tag stands at the position and the block
    // is whole and valid; otherwise the defaults stand and the position stays.
    void loadState(ByteReader& r);

private:
    std::array<std::u16string, kModeCount> names_;
    std::array<bool, kModeCount> shown_{};
    std::array<std::int32_t, kModeCount> order_{};
};

} // namespace tb
