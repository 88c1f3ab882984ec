/*
 * Turns the settings into a byte image and back, and carries that image to and from the disk in
 * scrambled form. Saving runs buildImage, scramble and the write; loading unscrambles a copy and
 * hands it to readImage, or falls back to setDefaults. The header's fields sit at fixed offsets,
 * which buildImage produces by the order of its writes and readImage names by number, so the two
 * must change together. The owners' blocks follow, written and read in the order of one list.
 */
#include "app/core/SettingsFile.h"

#include "engine/FileIo.h"

#include <array>

namespace tb {

namespace {

// Keystream: a lagged additive generator over a 23-byte state seeded by a
// linear congruential recurrence from one byte.
constexpr std::uint8_t kSeed = 0x6B;
constexpr std::size_t kStateSize = 23;
constexpr std::size_t kDistance = 9;
constexpr unsigned kMultiplier = 181; // ≡ 1 (mod 4): full period mod 256
constexpr unsigned kIncrement = 113;

std::uint8_t headerByte(std::span<const std::uint8_t> b, std::size_t at) { return b[at]; }

std::int32_t headerInt(std::span<const std::uint8_t> b, std::size_t at)
{
    ByteReader r(b, at);
    std::int32_t v = 0;
    r.i32(v);
    return v;
}

// Takes v when it lies in lo..hi; otherwise the setting keeps its default.
template <class T> void takeIfIn(T& field, long long v, long long lo, long long hi)
{
    // For a bool the range is 0 to 1, so a stored 2 keeps the default; grouping and keyClick skip
    // this test and take any nonzero byte as true.
    if (v >= lo && v <= hi)
        field = static_cast<T>(v);
}

} // namespace

void SettingsFile::scramble(std::span<std::uint8_t> bytes)
{
    std::array<std::uint8_t, kStateSize> state{};
    unsigned x = kSeed;
    for (auto& s : state) {
        x = (x * kMultiplier + kIncrement) & 0xFF;
        s = static_cast<std::uint8_t>(x);
    }
    std::size_t head = 0; // ring buffer: state[head] is the oldest byte
    for (auto& b : bytes) {
        // The second index wraps round the ring: with head at 20 it is (20 + 9) % 23 = 6.
        std::uint8_t k = static_cast<std::uint8_t>(state[head] + state[(head + kDistance) % kStateSize]);
        b ^= k;
        // k goes back into the state, not the data byte, so the keystream depends on position
        // alone and a second pass cancels the first.
        state[head] = k; // the oldest byte leaves, the new one enters at the end
        head = (head + 1) % kStateSize;
    }
}

std::vector<std::uint8_t> SettingsFile::buildImage(const Settings& s, const std::vector<StateBlock>& blocks)
{
    std::vector<std::uint8_t> buf;
    buf.reserve(4096);
    ByteWriter w(buf);
    w.u8(kMagic);
    w.u8(static_cast<std::uint8_t>(toInt(s.currentMode)));
    // Fills offset 2, which readImage skips; the runs of zeros below fill 6 to 13 and 18 to 25,
    // which puts logic at 14 and angleUnit at 26.
    w.u8(0);
    w.u8(static_cast<std::uint8_t>(s.startupMode));
    w.u8(static_cast<std::uint8_t>(s.displayMode));
    w.u8(static_cast<std::uint8_t>(s.startupDisplayMode));
    for (int i = 0; i < 8; ++i)
        w.u8(0);
    w.u8(static_cast<std::uint8_t>(toInt(s.logic)));
    w.u8(s.showStack ? 1 : 0);
    w.u8(s.grouping ? 1 : 0);
    w.u8(static_cast<std::uint8_t>(s.engineeringRadix));
    for (int i = 0; i < 8; ++i)
        w.u8(0);
    w.u8(static_cast<std::uint8_t>(s.angleUnit));
    w.u8(static_cast<std::uint8_t>(s.wordSize));
    w.u8(static_cast<std::uint8_t>(s.precision));
    w.u8(static_cast<std::uint8_t>(s.selectedModel));
    w.u8(s.keyClick ? 1 : 0);
    w.u8(s.regional ? 1 : 0);
    w.i32(s.decimalSeparator);
    w.i32(s.groupSeparator);
    w.i32(s.colourScheme);
    w.u8(s.functionPage ? 1 : 0);
    w.u8(s.statisticsPage ? 1 : 0);
    w.f64(s.taxRate);
    w.i32(s.skinId);
    for (const auto& b : blocks)
        if (b.save)
            b.save(w);
    return buf;
}

bool SettingsFile::readImage(std::span<const std::uint8_t> img, Settings& s, const std::vector<StateBlock>& blocks)
{
    if (img.empty() || img[0] != kMagic)
        return false;
    Settings d; // defaults for whatever the image lacks or holds out of range
    if (img.size() >= kHeaderSize) {
        takeIfIn(d.currentMode, headerByte(img, 1), 0, kModeCount - 1);
        takeIfIn(d.startupMode, headerByte(img, 3), 0, Settings::kLastUsedMode);
        takeIfIn(d.displayMode, headerByte(img, 4), 0, 3);
        takeIfIn(d.startupDisplayMode, headerByte(img, 5), 0, 4);
        takeIfIn(d.logic, headerByte(img, 14), 0, kLogicCount - 1);
        takeIfIn(d.showStack, headerByte(img, 15), 0, 1);
        d.grouping = headerByte(img, 16) != 0;
        takeIfIn(d.engineeringRadix, headerByte(img, 17), 0, 3);
        takeIfIn(d.angleUnit, headerByte(img, 26), 0, 2);
        takeIfIn(d.wordSize, headerByte(img, 27), 0, 2);
        takeIfIn(d.precision, headerByte(img, 28), 0, 12);
        takeIfIn(d.selectedModel, headerByte(img, 29), 0, 3);
        d.keyClick = headerByte(img, 30) != 0;
        takeIfIn(d.regional, headerByte(img, 31), 0, 1);
        takeIfIn(d.decimalSeparator, headerInt(img, 32), 0, 3);
        takeIfIn(d.groupSeparator, headerInt(img, 36), 0, 3);
        // The same character for both would make every number unreadable.
        if (d.decimalSeparator == d.groupSeparator) {
            // Both go back together, to 0 and 1. A stored decimal of 7 is refused and stays 0, so
            // a stored group of 0 also ends here.
            d.decimalSeparator = Settings{}.decimalSeparator;
            d.groupSeparator = Settings{}.groupSeparator;
        }
        takeIfIn(d.colourScheme, headerInt(img, 40), 0, 3);
        takeIfIn(d.functionPage, headerByte(img, 44), 0, 1);
        takeIfIn(d.statisticsPage, headerByte(img, 45), 0, 1);
        ByteReader tax(img, 46);
        double t = 0;
        tax.f64(t);
        // A NaN fails both comparisons, so the default rate of 0 stays.
        if (t >= 0 && t <= 100)
            d.taxRate = t;
        d.skinId = headerInt(img, 54);
    }
    // Must follow the header fields, since it overwrites two of them: a stored startupMode of 2
    // replaces a stored current mode of 5.
    d.applyStartupChoices();
    s = d;
    // A short file gives every block its defaults: each reader finds no tag.
    ByteReader r(img, img.size() >= kHeaderSize ? kHeaderSize : img.size());
    // One reader passes through all blocks, so each load starts where the one before it stopped
    // and the list must have the order used for saving.
    for (const auto& b : blocks)
        if (b.load)
            b.load(r);
    s.statisticsBinCount = 10;
    return true;
}

void SettingsFile::setDefaults(Settings& s, const std::vector<StateBlock>& blocks)
{
    // No start-up choices to apply here: both default to the last-used value, which
    // applyStartupChoices leaves alone.
    s = Settings{};
    ByteReader none(std::span<const std::uint8_t>{});
    for (const auto& b : blocks)
        if (b.load)
            b.load(none);
}

StateFileLoad SettingsFile::load(const std::string& path, Settings& s, const std::vector<StateBlock>& blocks,
                                 bool mayWrite)
{
    const StateFileLoad outcome = loadStateFile(path, kMaxImageSize, [&](std::span<const std::uint8_t> bytes) {
        // scramble works in place and the bytes are read-only, hence the copy. A false result
        // means they are no settings image, and s is then untouched.
        std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
        scramble(image);
        return readImage(image, s, blocks);
    });
    if (outcome == StateFileLoad::Read)
        return outcome;
    setDefaults(s, blocks);
    // A file that is there but cannot be read stays as it is, for the user to mend.
    if (mayWrite && outcome != StateFileLoad::LeftAlone)
        save(path, s, blocks);
    return outcome;
}

bool SettingsFile::save(const std::string& path, const Settings& s, const std::vector<StateBlock>& blocks)
{
    std::vector<std::uint8_t> img = buildImage(s, blocks);
    scramble(img);
    return writeFileAtomically(path, img);
}

} // namespace tb
