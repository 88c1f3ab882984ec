#pragma once
// The window's pages by the command that opens them: each page is made on its
// first use (start-up makes none) and kept until the shelf goes with the window.
#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace tb {

class Page;

class PageShelf {
public:
    using Factory = std::function<std::unique_ptr<Page>()>;

    PageShelf();
    ~PageShelf();

    // `make` builds the page the first time `command` is run.
    void add(int command, Factory make);
    bool has(int command) const { return entries_.count(command) != 0; }
    // The page of `command`, made now if need be; null for a command without a page.
    Page* page(int command);
    // Null while the page has not been made.
    Page* made(int command) const;

    // Runs the page modally over `owner` and answers its result (-1: no page, or
    // it is running). In view-only mode (headless pictures) the page is opened
    // without a modal loop and left open; shown() is then that page.
    int run(int command, QWidget* owner);

    // Another object the window's commands keep between runs (file dialogs and
    // their last paths), made on first use under `key`.
    template <class T, class Make> T& kept(int key, Make make)
    {
        auto& slot = kept_[key];
        if (!slot)
            slot = std::shared_ptr<void>(make());
        return *static_cast<T*>(slot.get());
    }
    void setViewOnly(bool on) { viewOnly_ = on; }
    Page* shown() const { return shown_; }

private:
    struct Entry {
        Factory make;
        std::unique_ptr<Page> page;
    };
    std::map<int, Entry> entries_;
    std::map<int, std::shared_ptr<void>> kept_;
    bool viewOnly_ = false;
    Page* shown_ = nullptr;
};

} // namespace tb
