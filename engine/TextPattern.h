#pragma once
// A text of the string table with its "%1", "%2", ... filled in, for the
// messages the core composes.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "resources/Resources.h"

namespace tb {

inline std::u16string filledIn(std::u16string_view pattern, std::initializer_list<std::u16string> args)
{
    std::u16string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t n = i + 1 < pattern.size() ? static_cast<std::size_t>(pattern[i + 1] - u'1') : args.size();
        if (pattern[i] == u'%' && n < args.size()) {
            out += args.begin()[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

inline std::u16string filledIn(int id, std::initializer_list<std::u16string> args)
{
    return filledIn(res::text(id), args);
}

// A count as text.
inline std::u16string countText(std::size_t n) { return res::fromUtf8(std::to_string(n)); }

} // namespace tb
