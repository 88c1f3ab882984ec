#pragma once
// "set.dat": a scrambled image of the settings header followed by the state
// blocks of their owners (memories, mode records, tip lists, constants,
// statistics data, mode list), each beginning with its tag.
#include "app/core/Settings.h"
#include "engine/ByteStream.h"
#include "engine/FileIo.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tb {

// One owner's block: save appends it; load reads it when its tag stands at the
// position, and otherwise takes its defaults and leaves the position alone.
struct StateBlock {
    std::function<void(ByteWriter&)> save;
    std::function<void(ByteReader&)> load;
};

class SettingsFile {
public:
    static constexpr std::uint8_t kMagic = 0xAF;
    static constexpr std::size_t kHeaderSize = 58;
    // The image grows with the constants library and the data set; the reader
    // takes the whole file up to this bound.
    static constexpr std::size_t kMaxImageSize = 256u << 20;

    // XORs the bytes with the program's keystream; the same call unscrambles.
    static void scramble(std::span<std::uint8_t> bytes);

    // The unscrambled image: the header, then every block in order.
    static std::vector<std::uint8_t> buildImage(const Settings& s, const std::vector<StateBlock>& blocks);

    // Reads an unscrambled image. False (nothing changed) when it is not a
    // settings image; otherwise the header is taken (out-of-range values keep
    // their defaults), the start-up choices applied, and every block read.
    static bool readImage(std::span<const std::uint8_t> image, Settings& s, const std::vector<StateBlock>& blocks);

    // Every owner's defaults: the settings and each block read from nothing.
    static void setDefaults(Settings& s, const std::vector<StateBlock>& blocks);

    // Start-up: reads `path`; a missing or foreign file gives the defaults and
    // is written at once (a foreign one kept first as "set.dat.damaged"); one
    // that exists but cannot be read gives the defaults and is left alone.
    // Nothing is written when `mayWrite` is false.
    static StateFileLoad load(const std::string& path, Settings& s, const std::vector<StateBlock>& blocks,
                              bool mayWrite = true);
    // Writes `path` whole, replacing the old file; false when that failed.
    static bool save(const std::string& path, const Settings& s, const std::vector<StateBlock>& blocks);
};

} // namespace tb
