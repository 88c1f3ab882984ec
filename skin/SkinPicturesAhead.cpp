#include "skin/SkinPicturesAhead.h"

#include <mutex>

#include "skin/SkinFile.h"
#include "skin/format/SkinReader.h"

namespace tb {

namespace {

std::mutex heldMutex;
SkinPicturesAhead* held = nullptr; // guarded by heldMutex

} // namespace

SkinPicturesAhead::SkinPicturesAhead(std::span<const std::uint8_t> skinBytes, Mode mode, int colourScheme,
                                     int scaleShift)
    : bytes_(skinBytes), scaleShift_(scaleShift > 0 ? 1 : 0)
{
    SkinHeader header;
    if (!SkinHeader::parse(bytes_, header))
        return;
    for (std::uint32_t offset : SkinFile::firstPictureOffsets(header, mode, colourScheme)) {
        Entry& e = entries_.emplace_back(Entry{offset, false, QImage()});
        if (const std::optional<DibImage> dib = SkinReader::decodePngImage(bytes_, offset))
            e.image = SkinFile::toImage(scaleShift_ ? dib->doubled() : *dib);
    }
    const std::lock_guard lock(heldMutex);
    held = this;
}

SkinPicturesAhead::~SkinPicturesAhead()
{
    const std::lock_guard lock(heldMutex);
    if (held == this)
        held = nullptr;
}

SkinPicturesAhead::Entry* SkinPicturesAhead::find(std::span<const std::uint8_t> skinBytes, std::uint32_t offset,
                                                   int scaleShift)
{
    if (skinBytes.data() != bytes_.data() || skinBytes.size() != bytes_.size() || scaleShift != scaleShift_)
        return nullptr;
    for (Entry& e : entries_)
        if (e.offset == offset && !e.taken)
            return &e;
    return nullptr;
}

bool SkinPicturesAhead::holds(std::span<const std::uint8_t> skinBytes, std::uint32_t offset, int scaleShift)
{
    const std::lock_guard lock(heldMutex);
    return held && held->find(skinBytes, offset, scaleShift);
}

std::optional<QImage> SkinPicturesAhead::take(std::span<const std::uint8_t> skinBytes, std::uint32_t offset,
                                              int scaleShift)
{
    const std::lock_guard lock(heldMutex);
    Entry* e = held ? held->find(skinBytes, offset, scaleShift) : nullptr;
    if (!e)
        return std::nullopt;
    e->taken = true;
    return std::move(e->image);
}

} // namespace tb
