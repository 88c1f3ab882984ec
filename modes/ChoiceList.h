#pragma once
// An editable list of values to choose from (the tip calculator's persons, tax
// and tip lists), kept in ascending order, with one selected entry.
#include "engine/ByteStream.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class ChoiceList {
public:
    static constexpr std::uint8_t kRecordTag = 0xFC;
    static constexpr int kCapacityStep = 10;
    // The record stores the count in one byte.
    static constexpr int kMaxCount = 255;

    ChoiceList() = default;
    ChoiceList(std::initializer_list<double> values);

    int count() const { return static_cast<int>(values_.size()); }
    int capacity() const { return capacity_; }
    bool empty() const { return values_.empty(); }
    bool full() const { return count() >= kMaxCount; }
    double value(int index) const { return values_.at(static_cast<std::size_t>(index)); }
    const std::vector<double>& values() const { return values_; }
    // -1 while the list is empty.
    int selectedIndex() const { return selectedIndex_; }
    double selectedValue() const { return selectedValue_; }

    // Appends v (the caller sorts afterwards). False when the list is full.
    bool add(double v);
    // Only for an existing index; replacing the selected entry changes the
    // selected value too.
    void replace(int index, double v);
    bool contains(double v) const;
    // The entry at index goes; the selection stays on the value it had, or,
    // when that was the removed one, moves to the entry now at its position
    // (the last one at the end).
    void remove(int index);
    // Ascending. The selection follows its value.
    void sort();
    // Nothing for an index outside the list.
    void select(int index);
    void clear();

    // "%.2f" without trailing zeros and without a trailing point; the point is
    // always '.', whatever the decimal separator.
    std::u16string text(int index) const;
    static std::u16string valueText(double v);
    // Index of the entry shown with this text, -1 when none is.
    int indexOfText(std::u16string_view text) const;

    void saveState(ByteWriter& out) const;
    // Reads a record when the tag is 0xFC and the record is complete; otherwise
    // the list is unchanged and the position stays. The stored selection is
    // clamped into the list.
    bool loadState(ByteReader& in);

private:
    std::vector<double> values_;
    int capacity_ = kCapacityStep;
    int selectedIndex_ = -1;
    double selectedValue_ = 0;
};

} // namespace tb
