#pragma once
// The shortest decimal text that reads back to the same double, always with
// "." and never grouped: for files and listings that other programs read.
#include <charconv>
#include <string>

namespace tb {

inline std::string shortestText(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace tb
