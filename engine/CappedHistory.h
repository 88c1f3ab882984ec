#pragma once
// The newest Capacity entries of a history; recording past the capacity drops
// the oldest. Slots are reused, so recording does not allocate once the
// entries' own storage has grown.
#include <array>
#include <cstddef>

namespace tb {

template <class T, std::size_t Capacity> class CappedHistory {
    static_assert(Capacity > 0);

public:
    static constexpr std::size_t kCapacity = Capacity;

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    void clear() { count_ = 0; }
    // The newest entry (callers check empty() first).
    T& newest() { return slots_[(head_ + count_ - 1) % Capacity]; }
    const T& newest() const { return slots_[(head_ + count_ - 1) % Capacity]; }
    // A slot for a new newest entry, dropping the oldest when full. It still
    // holds an old entry for the caller to overwrite.
    T& pushSlot()
    {
        if (count_ == Capacity) {
            head_ = (head_ + 1) % Capacity;
            --count_;
        }
        ++count_;
        return newest();
    }
    void push(const T& entry) { pushSlot() = entry; }
    // Removes the newest; callers copy it out first.
    void popNewest()
    {
        if (count_ > 0)
            --count_;
    }
    // Removes and returns the newest (callers check empty() first).
    T takeNewest()
    {
        T entry = newest();
        popNewest();
        return entry;
    }
    // Oldest first.
    template <class F> void forEach(F&& f)
    {
        for (std::size_t i = 0; i < count_; ++i)
            f(slots_[(head_ + i) % Capacity]);
    }

private:
    std::array<T, Capacity> slots_{};
    std::size_t head_ = 0; // oldest
    std::size_t count_ = 0;
};

} // namespace tb
