#pragma once
// Pages by name, for `tallybrook --screenshot FILE --page NAME`: each name is the
// command that opens the page, so a picture takes the road of the menu.
#include <string_view>

#include "app/gui/MainMenus.h"

namespace tb {

struct PageName {
    std::string_view name;
    int command;
};

inline constexpr PageName kPageNames[] = {
    {"data", command::DataPage},
    {"summary", command::Summary},
};

// The command of a page name; 0 for none.
constexpr int pageCommand(std::string_view name)
{
    for (const PageName& p : kPageNames)
        if (p.name == name)
            return p.command;
    return 0;
}

} // namespace tb
