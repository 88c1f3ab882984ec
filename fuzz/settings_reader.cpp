// "set.dat" on arbitrary bytes, through every block reader of the program
// state: once as an unscrambled image and once as the file's raw bytes.
// Nothing may read past the bytes, and what was read must save to an image
// that reads back to itself.
#include "app/core/AppState.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

struct FixedRandom final : tb::RandomSource {
    std::uint32_t next32() override { return 0; }
};

void readAndCheck(std::span<const std::uint8_t> image)
{
    tb::NullWarningSink sink;
    FixedRandom random;
    tb::AppState state(std::string(), sink, random);
    if (!tb::SettingsFile::readImage(image, state.settings(), state.blocks()))
        return;
    const auto saved = tb::SettingsFile::buildImage(state.settings(), state.blocks());

    tb::AppState again(std::string(), sink, random);
    if (!tb::SettingsFile::readImage(saved, again.settings(), again.blocks()))
        std::abort();
    if (tb::SettingsFile::buildImage(again.settings(), again.blocks()) != saved)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    readAndCheck({data, size});

    // The bytes as they stand in the file: unscrambled before reading.
    std::vector<std::uint8_t> file(data, data + size);
    tb::SettingsFile::scramble(file);
    readAndCheck(file);
    return 0;
}
