/*
 * Keeps doubles with one selection, held both as an index and as a value so that it can survive
 * reordering. Adding and replacing don't sort, so the caller must call sort() afterwards, which
 * then finds the selection again by its value. The list can also be written to and read from a
 * byte record.
 */
#include "modes/ChoiceList.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace tb {

ChoiceList::ChoiceList(std::initializer_list<double> values)
{
    for (double v : values)
        add(v);
}

bool ChoiceList::add(double v)
{
    if (full())
        return false;
    // capacity_ is a counter of its own, not the vector's: the eleventh value raises it from 10 to
    // 20.
    if (count() == capacity_)
        capacity_ += kCapacityStep;
    values_.push_back(v);
    return true;
}

void ChoiceList::replace(int index, double v)
{
    if (index < 0 || index >= count())
        return;
    values_[static_cast<std::size_t>(index)] = v;
    if (index == selectedIndex_)
        selectedValue_ = v;
}

bool ChoiceList::contains(double v) const
{
    return std::find(values_.begin(), values_.end(), v) != values_.end();
}

void ChoiceList::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    values_.erase(values_.begin() + index);
    if (values_.empty()) {
        selectedIndex_ = -1;
        return;
    }
    // With {5, 10, 15, 20} and 15 selected at 2, removing row 0 moves the index to 1; removing row
    // 2 selects 20, now at 2.
    if (index < selectedIndex_)
        --selectedIndex_;
    else if (index == selectedIndex_)
        select(std::min(selectedIndex_, count() - 1));
}

void ChoiceList::sort()
{
    // Bubble sort: neighbours are exchanged only when the first is greater, so
    // equal values keep their order.
    for (std::size_t i = values_.size(); i > 1; --i)
        for (std::size_t j = 0; j + 1 < i; ++j)
            if (values_[j] > values_[j + 1])
                std::swap(values_[j], values_[j + 1]);
    if (selectedIndex_ < 0)
        return;
    // The positions moved; the chosen value is what the user picked.
    const auto it = std::find(values_.begin(), values_.end(), selectedValue_);
    // Among equal values the first is taken. A NaN equals nothing, so it falls to the clamped
    // index.
    if (it != values_.end())
        selectedIndex_ = static_cast<int>(it - values_.begin());
    else
        select(std::min(selectedIndex_, count() - 1));
}

void ChoiceList::select(int index)
{
    if (index < 0 || index >= count())
        return;
    selectedIndex_ = index;
    selectedValue_ = values_[static_cast<std::size_t>(index)];
}

void ChoiceList::clear()
{
    values_.clear();
    capacity_ = kCapacityStep;
    selectedIndex_ = -1;
    selectedValue_ = 0;
}

std::u16string ChoiceList::text(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return valueText(values_[static_cast<std::size_t>(index)]);
}

std::u16string ChoiceList::valueText(double v)
{
    // std::to_chars with a precision gives the digits of printf("%.2f").
    char buffer[400];
    // The buffer holds any finite double in fixed form: at most 309 digits, a sign, the point and
    // two decimals.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
    std::string t(buffer, r.ec == std::errc() ? r.ptr : buffer);
    if (t.find('.') != std::string::npos) {
        // 12.50 becomes 12.5 and 5.00 becomes 5, while for 100.00 the stripping stops at the point
        // and leaves 100.
        while (!t.empty() && t.back() == '0')
            t.pop_back();
        if (!t.empty() && t.back() == '.')
            t.pop_back();
    }
    return std::u16string(t.begin(), t.end());
}

int ChoiceList::indexOfText(std::u16string_view text) const
{
    for (int i = 0; i < count(); ++i)
        if (this->text(i) == text)
            return i;
    return -1;
}

void ChoiceList::saveState(ByteWriter& out) const
{
    out.u8(kRecordTag);
    out.u8(static_cast<std::uint8_t>(count()));
    for (double v : values_)
        out.f64(v);
    out.u8(static_cast<std::uint8_t>(selectedIndex_ < 0 ? 0 : selectedIndex_));
}

bool ChoiceList::loadState(ByteReader& in)
{
    std::uint8_t tag = 0;
    if (!in.peek(tag) || tag != kRecordTag || in.remaining() < 2)
        return false;
    const std::size_t start = in.position();
    std::uint8_t n = 0;
    in.u8(tag);
    in.u8(n);
    // Still to come are eight bytes for each value and one for the selection: 25 for three values.
    // A short record puts back the tag and count already read.
    if (in.remaining() < 8u * n + 1) {
        in.setPosition(start);
        return false;
    }
    values_.assign(n, 0.0);
    for (double& v : values_)
        in.f64(v);
    std::uint8_t selected = 0;
    in.u8(selected);
    // Goes to the next step above the count: 23 values give 30, and 20 give 30 too.
    if (count() > capacity_)
        capacity_ = (count() / kCapacityStep) * kCapacityStep + kCapacityStep;
    // Cleared so that sort() doesn't look for the old selection; the stored index counts in the
    // sorted list. For an empty list select() gets -1 and does nothing.
    selectedIndex_ = -1;
    sort();
    select(std::min<int>(selected, count() - 1));
    return true;
}

} // namespace tb
