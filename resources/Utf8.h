#pragma once
// The one conversion between UTF-8 and UTF-16 (texts are UTF-16 in the core, UTF-8
// in files, arguments and output). No dependencies, so the generators use it too.
#include <string>
#include <string_view>

namespace tb::res {

// A lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

// A malformed or cut sequence becomes U+FFFD, one per byte, and decoding goes on.
std::u16string fromUtf8(std::string_view text);

// For sources that must be well formed: false at the first malformed or cut
// sequence (`out` then holds what came before it).
bool fromUtf8Strict(std::string_view text, std::u16string& out);

} // namespace tb::res
