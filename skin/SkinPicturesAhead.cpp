/*
 * Decodes a skin's first-screen pictures and hands each one out once. The constructor fills the
 * entries and then publishes the object through a mutex-guarded pointer, which the static calls
 * search; the destructor withdraws it.
 */
#include "skin/SkinPicturesAhead.h"

#include <mutex>
#include <utility>

#include "skin/SkinFile.h"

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
    for (std::uint32_t offset : SkinFile::firstPictureOffsets(header, mode, colourScheme))
        entries_.push_back(Entry{offset, SkinFile::decodePngImage(bytes_, offset, scaleShift_)});
    // The lock is taken only after decoding, so holds() and take() do not wait for it. A later set
    // replaces the earlier one.
    const std::lock_guard lock(heldMutex);
    held = this;
}

SkinPicturesAhead::~SkinPicturesAhead()
{
    const std::lock_guard lock(heldMutex);
    // A newer set may have taken the place already and must stay published.
    if (held == this)
        held = nullptr;
}

SkinPicturesAhead::Entry* SkinPicturesAhead::find(std::span<const std::uint8_t> skinBytes, std::uint32_t offset,
                                                   int scaleShift)
{
    // The bytes are compared by address and size, not content, so a copy of the same skin does not
    // match.
    if (skinBytes.data() != bytes_.data() || skinBytes.size() != bytes_.size() || scaleShift != scaleShift_)
        return nullptr;
    for (Entry& e : entries_)
        if (e.offset == offset && !e.image.isNull())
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
    // Leaves a null image behind, which find() skips, so a second take gets nothing.
    return std::exchange(e->image, QImage());
}

} // namespace tb
