#pragma once
// The ten memory registers shared by every engine and mode.
#include <array>
#include <cstdint>
#include <string>

#include "engine/ByteStream.h"

namespace tb {

class DisplayNumber;
struct NumberSettings;

class MemoryBank {
public:
    static constexpr int kRegisterCount = 10;
    static constexpr std::size_t kRegisterTextCapacity = 40;
    static constexpr std::uint8_t kRecordMarker = 0xFF;

    explicit MemoryBank(const NumberSettings& settings) : settings_(settings) {}

    void store(const DisplayNumber& x);   // MS
    void addTo(const DisplayNumber& x);   // M+
    void clearCurrent();                  // MC
    double recall() const;                // MR: the value in the current base
    void clearAll();
    // Integer values from the decimal ones, when in use and in an integer base.
    void rebuildIntegers();

    void setCurrent(int index);           // ignored outside 0..9
    int current() const { return current_; }
    bool isInUse() const { return inUse_; }
    double decimalValue(int index) const;
    std::int64_t integerValue(int index) const;

    // The register as the memory window shows it (formatResult).
    void formatRegister(int index, std::u16string& text) const;

    // The record of the settings file: FF, in-use byte, then the ten doubles
    // only when in use.
    void saveState(ByteWriter& out) const;
    // Reads the record at the position; false (nothing read, registers kept)
    // when the marker is not there or the record is cut short.
    bool loadState(ByteReader& in);

private:
    void updateInUse();

    const NumberSettings& settings_;
    std::array<double, kRegisterCount> decimal_{};
    std::array<std::int64_t, kRegisterCount> integer_{};
    std::int32_t current_ = 0;
    bool inUse_ = false;
};

} // namespace tb
