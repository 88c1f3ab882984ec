#pragma once
// The program's version, as --version and the About box show it; the build
// passes the project's version, so it is written in one place only.
#ifndef TB_VERSION
#error "TB_VERSION comes from the build"
#endif
namespace tb {
inline constexpr char kVersionText[] = TB_VERSION;
}
