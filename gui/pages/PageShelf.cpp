/*
 * Maps command numbers to pages built by stored factories: run() goes through page(), which makes
 * a missing page, while made() only looks.
 */
#include "gui/pages/PageShelf.h"

#include "gui/pages/Page.h"

namespace tb {

PageShelf::PageShelf() = default;
// Defined here because destroying the entries needs the complete Page type.
PageShelf::~PageShelf() = default;

// Adding a command again replaces its entry and destroys a page already made for it.
void PageShelf::add(int command, Factory make) { entries_[command] = Entry{std::move(make), nullptr}; }

Page* PageShelf::page(int command)
{
    const auto it = entries_.find(command);
    if (it == entries_.end())
        return nullptr;
    if (!it->second.page)
        it->second.page = it->second.make();
    return it->second.page.get();
}

Page* PageShelf::made(int command) const
{
    const auto it = entries_.find(command);
    return it == entries_.end() ? nullptr : it->second.page.get();
}

int PageShelf::run(int command, QWidget* owner)
{
    Page* p = page(command);
    if (!p)
        return -1;
    if (!viewOnly_)
        return p->runModal(owner);
    if (!p->openRun(owner))
        return -1;
    shown_ = p;
    return 0;
}

} // namespace tb
