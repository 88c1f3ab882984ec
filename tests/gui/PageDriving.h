#pragma once
// Driving modal windows in the gui tests: `whenModal<T>(fn)` runs fn on the next
// modal window of type T (a file dialog, a question box) once it is up, in
// place of a user.
#include <functional>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "gui/pages/Page.h"

namespace tb::test {

// Looks for the window every 10 ms for up to a minute (a first dialog on a busy
// machine may take seconds to come up). It acts only from inside the window's
// own event loop: a dialog that is shown but whose loop has not started yet
// would hide on `done` and then wait for ever.
template <class T> void whenModal(std::function<void(T&)> act, int triesLeft = 6000, int outerLevel = -1)
{
    if (outerLevel < 0)
        outerLevel = QThread::currentThread()->loopLevel();
    QTimer::singleShot(triesLeft == 6000 ? 0 : 10, [act = std::move(act), triesLeft, outerLevel]() mutable {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (w && w->isVisible() && QThread::currentThread()->loopLevel() > outerLevel) {
            act(*w);
            return;
        }
        if (triesLeft > 0)
            whenModal<T>(std::move(act), triesLeft - 1, outerLevel);
    });
}

// Chooses `path` in the next file dialog; with `confirm` the dialog's own
// overwrite question that follows is answered Yes (and counted).
inline void chooseFile(const QString& path, int* overwriteQuestions = nullptr)
{
    whenModal<QFileDialog>([path, overwriteQuestions](QFileDialog& d) {
        if (overwriteQuestions)
            whenModal<QMessageBox>([overwriteQuestions](QMessageBox& box) {
                ++*overwriteQuestions;
                box.button(QMessageBox::Yes)->click();
            });
        d.selectFile(path);
        static_cast<QDialog&>(d).accept(); // the dialog's own checks run
        // A dialog that refused the file would wait for ever: it ends, and the test sees nothing chosen.
        QPointer<QFileDialog> still(&d);
        QTimer::singleShot(2000, [still] {
            if (still && still->isVisible())
                still->reject();
        });
    });
}

// The page whose window runs modally, as the type asked for; null when none.
template <class P> P* runningPage()
{
    auto* window = qobject_cast<PageWindow*>(QApplication::activeModalWidget());
    return window ? dynamic_cast<P*>(&window->page()) : nullptr;
}

// Runs `inside` on the page of type P once a run of it is up (it ends the run,
// or the run is ended after it as Done would).
template <class P> void whenPageRuns(std::function<void(P&)> inside, bool* ran = nullptr)
{
    whenModal<PageWindow>([inside = std::move(inside), ran](PageWindow& w) {
        P* page = dynamic_cast<P*>(&w.page());
        if (!page)
            return;
        if (ran)
            *ran = true;
        inside(*page);
        if (page->window() && page->window()->isVisible()) // a failed expectation left it open
            page->command(Page::kDone);
    });
}

// Chooses `path` in the next file dialog and then takes its folder away, as a
// removed disk would: the file cannot be written.
inline void chooseFileThenLoseItsFolder(const QString& path)
{
    whenModal<QFileDialog>([path](QFileDialog& d) {
        d.selectFile(path);
        static_cast<QDialog&>(d).accept();
        QFileInfo(path).dir().removeRecursively();
    });
}

inline void cancelFileDialog()
{
    whenModal<QFileDialog>([](QFileDialog& d) { d.reject(); });
}

} // namespace tb::test
