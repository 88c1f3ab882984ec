#pragma once
// The table by which commands and window keys reach pages and dialogs, so that the
// main window needs no line of its own for a page.
//
// Adding a page:
//   1. write the page in gui/pages/ (one file pair): a Page (gui/pages/Page.h), or
//      a dialog with an entry that takes a PageContext& (`static void run(PageContext&)`);
//   2. add one line to kPages in PageTable.cpp: its command id (gui/pages/Commands.h),
//      the keypad key that opens it too (0: none), and the entry; for a Page,
//      `shelved(command, make, after)` makes it on first use and keeps it;
//   3. nothing else: the window asks the table for every command and key it does
//      not handle itself.
#include <functional>
#include <memory>
#include <span>

namespace tb {

class Page;
class PageContext;

using PageRun = std::function<void(PageContext&)>;

struct PageEntry {
    int command = 0; // 0: reached by its key only
    int key = 0;     // a keypad key code that opens the page too; 0: none
    PageRun run;
};

// The entry of a Page: `make` builds it on its first run and the window's shelf keeps
// it; each run is modal over the window, and `after` gets its result.
using PageFactory = std::function<std::unique_ptr<Page>(PageContext&)>;
using AfterPage = std::function<void(PageContext&, int result)>;
PageRun shelved(int command, PageFactory make, AfterPage after = {});

std::span<const PageEntry> pageTable();

// Runs the page of a command or a keypad key; false when the table has none.
bool runPageCommand(PageContext& context, int command);
bool runPageKey(PageContext& context, int keyCode);

} // namespace tb
