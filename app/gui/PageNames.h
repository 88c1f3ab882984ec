#pragma once
// Pages by name, for `tallybrook --screenshot FILE --page NAME`: each name is the
// command that opens the page, so a picture takes the road of the menu. A name
// may ask for the mode the page is run in (when --mode does not say), and for a
// view of the opened page: one of its tabs, or a page it opens in turn.
#include <optional>
#include <string_view>

#include "engine/Mode.h"
#include "gui/pages/Commands.h"
#include "gui/pages/CurrencyEditPage.h"
#include "gui/pages/SettingsPage.h"
#include "gui/pages/TipListsPage.h"

namespace tb {

class Page;

struct PageName {
    std::string_view name;
    int command;
    std::optional<Mode> mode = std::nullopt;
    // The page to picture, from the page the command opened; null: that page.
    Page* (*view)(Page& opened) = nullptr;
};

inline constexpr PageName kPageNames[] = {
    {"data", command::DataPage, Mode::Statistics},
    {"summary", command::Summary, Mode::Statistics},
    {"plot", command::Plot, Mode::Statistics},
    {"units-edit", command::AddRemoveUnits, Mode::Units},
    {"currency-values", command::Currencies, Mode::Currency},
    {"currency-edit", command::Currencies, Mode::Currency, &CurrencyEditPage::currencyTabView},
    {"currency-entry", command::Currencies, Mode::Currency, &CurrencyEditPage::entryView},
    {"tip-lists", command::EditTipLists, Mode::Tip},
    {"tip-value", command::EditTipLists, Mode::Tip, &TipListsPage::valueView},
    {"settings", command::SettingsDialog},
    {"settings:0", command::SettingsDialog, std::nullopt, &SettingsPage::tabView<SettingsPage::GeneralTab>},
    {"settings:1", command::SettingsDialog, std::nullopt, &SettingsPage::tabView<SettingsPage::DisplayTab>},
    {"settings:2", command::SettingsDialog, std::nullopt, &SettingsPage::tabView<SettingsPage::ModeListTab>},
    {"settings:3", command::SettingsDialog, std::nullopt, &SettingsPage::tabView<SettingsPage::SkinTab>},
    {"skin-preview", command::SettingsDialog, std::nullopt, &SettingsPage::previewView},
    {"skin-info", command::SettingsDialog, std::nullopt, &SettingsPage::infoView},
    {"keyboard", command::KeyboardShortcuts},
};

// The entry of a page name; null for none.
constexpr const PageName* findPageName(std::string_view name)
{
    for (const PageName& p : kPageNames)
        if (p.name == name)
            return &p;
    return nullptr;
}

// The command of a page name; 0 for none.
constexpr int pageCommand(std::string_view name)
{
    const PageName* p = findPageName(name);
    return p ? p->command : 0;
}

} // namespace tb
