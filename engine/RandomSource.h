#pragma once
// Where the random key gets its numbers; tests substitute a fixed sequence.
#include <cstdint>
#include <random>

namespace tb {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::uint32_t next32() = 0;
};

// A 32-bit generator seeded once from the system's entropy source.
class DefaultRandomSource final : public RandomSource {
public:
    DefaultRandomSource();
    explicit DefaultRandomSource(std::uint32_t seed) : gen_(seed) {}
    std::uint32_t next32() override { return static_cast<std::uint32_t>(gen_()); }

private:
    std::mt19937 gen_;
};

} // namespace tb
