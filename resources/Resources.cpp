/*
 * Cuts a looked-up text to fit a fixed buffer.
 */
#include "resources/Resources.h"

namespace tb::res {

std::u16string bufferText(int id, std::size_t capacity)
{
    std::u16string_view t = text(id);
    // Otherwise capacity - 1 would wrap around and cut nothing.
    if (capacity == 0)
        return {};
    return std::u16string(t.substr(0, capacity - 1));
}

} // namespace tb::res
