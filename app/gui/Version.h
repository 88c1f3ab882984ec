#pragma once
// The program's version, as --version and the About box show it.
namespace tb {
inline constexpr char kVersionText[] = "0.1.0";
}
