/*
 * Keeps each memory register twice, as a double and as a 64-bit integer, so that recall and
 * display can use the form that suits the current number base. Storing, adding and clearing update
 * both arrays at the current index and then refresh the in-use flag. Just the doubles are saved;
 * after a load the integers are derived from them again.
 */
#include "engine/MemoryBank.h"

#include <cmath>
#include <limits>

#include "engine/DisplayNumber.h"
#include "engine/NumberSettings.h"
#include "engine/SharedTexts.h"

namespace tb {

namespace {

// Truncation toward zero that saturates instead of overflowing (a loaded file
// may hold any double).
std::uint64_t truncatedMagnitude(double v)
{
    const double a = std::fabs(v);
    if (!(a < 18446744073709551616.0)) // also NaN
        return std::isnan(a) ? 0 : std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(a);
}

std::int64_t wrappingAdd(std::int64_t a, std::int64_t b)
{
    // Signed overflow is undefined in C++, so the sum is made in unsigned arithmetic: the largest
    // value plus 1 becomes the smallest.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

bool validIndex(int index) { return index >= 0 && index < MemoryBank::kRegisterCount; }

} // namespace

void MemoryBank::store(const DisplayNumber& x)
{
    decimal_[current_] = x.toDouble();
    integer_[current_] = x.toInteger();
    updateInUse();
}

void MemoryBank::addTo(const DisplayNumber& x)
{
    decimal_[current_] += x.toDouble();
    integer_[current_] = wrappingAdd(integer_[current_], x.toInteger());
    updateInUse();
}

void MemoryBank::clearCurrent()
{
    decimal_[current_] = 0;
    integer_[current_] = 0;
    updateInUse();
}

double MemoryBank::recall() const
{
    if (settings_.isIntegerBase())
        return static_cast<double>(integer_[current_]);
    return decimal_[current_];
}

void MemoryBank::clearAll()
{
    decimal_.fill(0);
    integer_.fill(0);
    current_ = 0;
    inUse_ = false;
}

void MemoryBank::rebuildIntegers()
{
    // Depends on an up-to-date inUse_, so loadState calls updateInUse first.
    if (!inUse_ || !settings_.isIntegerBase())
        return;
    for (int i = 0; i < kRegisterCount; ++i) {
        std::uint64_t v = truncatedMagnitude(decimal_[i]);
        // Negating in unsigned arithmetic gives two's complement, which the mask cuts to the word:
        // -1.5 truncates to 1, and with a mask of 0xFF becomes 255.
        if (decimal_[i] < 0)
            v = 0 - v;
        integer_[i] = static_cast<std::int64_t>(v & settings_.wordMask);
    }
}

void MemoryBank::setCurrent(int index)
{
    // Keeps current_ a valid index, which store, addTo and recall use unchecked.
    if (validIndex(index))
        current_ = index;
}

double MemoryBank::decimalValue(int index) const { return validIndex(index) ? decimal_[index] : 0; }

std::int64_t MemoryBank::integerValue(int index) const
{
    return validIndex(index) ? integer_[index] : 0;
}

void MemoryBank::formatRegister(int index, std::u16string& text) const
{
    if (!validIndex(index)) {
        text.clear();
        return;
    }
    DisplayNumber n(settings_);
    if (settings_.isIntegerBase())
        n.setInteger(integer_[index]);
    else
        n.setDouble(decimal_[index]);
    std::u16string formatted;
    n.formatResult(formatted);
    setBufferText(text, formatted, kRegisterTextCapacity);
}

void MemoryBank::saveState(ByteWriter& out) const
{
    out.u8(kRecordMarker);
    out.u8(inUse_ ? 1 : 0);
    if (inUse_)
        for (double v : decimal_)
            out.f64(v);
}

bool MemoryBank::loadState(ByteReader& in)
{
    const std::size_t start = in.position();
    std::uint8_t marker = 0, used = 0;
    if (!in.peek(marker) || marker != kRecordMarker)
        return false;
    // peek left the marker unread, so it is consumed only once it has matched.
    in.u8(marker);
    if (!in.u8(used)) {
        in.setPosition(start);
        return false;
    }
    std::array<double, kRegisterCount> values{};
    // With any other byte no doubles are read and the registers become zero.
    if (used == 1) {
        for (double& v : values) {
            if (!in.f64(v)) {
                // A cut record changes nothing.
                in.setPosition(start);
                return false;
            }
        }
    }
    decimal_ = values;
    integer_.fill(0);
    // The flag comes from the values themselves, not from the byte read.
    updateInUse();
    rebuildIntegers();
    return true;
}

void MemoryBank::updateInUse()
{
    inUse_ = false;
    for (double v : decimal_)
        if (v != 0)
            inUse_ = true;
}

} // namespace tb
