#pragma once
// Built-in resources, looked up by their resource ids.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "resources/Utf8.h"

namespace tb::res {

// A text of the string table in the language of the run (see Language.h); empty when
// the id is unknown.
std::u16string_view text(int id);

// A text of the string table cut to fit a buffer of `capacity` characters with
// its terminator, as the program's fixed text buffers hold it.
std::u16string bufferText(int id, std::size_t capacity);

// A raw table (units 165, currencies 230, constants 231); empty when unknown.
std::span<const std::uint8_t> raw(int id);

// A gui asset (skin 257, bitmaps, sounds); defined by tb_assets only.
std::span<const std::uint8_t> asset(int id);

} // namespace tb::res
