#pragma once
// Whole-file reads and writes for the state files. A write goes to a temporary
// file in the same folder and is renamed over the old one, so a failed or
// interrupted write leaves the previous file as it was.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tb {

// Replaces `path` with `bytes`; false when the file could not be written (the
// old file, if any, is left intact). Callers of the state files ignore the result.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The bytes of `path`, at most `maxBytes` of them; nothing when the file cannot be opened.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path,
                                                  std::size_t maxBytes = SIZE_MAX);

} // namespace tb
