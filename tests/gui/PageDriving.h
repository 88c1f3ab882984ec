#pragma once
// Driving modal windows in the gui tests: `whenModal<T>(fn)` runs fn on the next
// modal window of type T (a file dialog, a question box) once it is up, in
// place of a user.
#include <functional>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace tb::test {

// Looks for the window every 10 ms for up to a minute (a first dialog on a busy
// machine may take seconds to come up).
template <class T> void whenModal(std::function<void(T&)> act, int triesLeft = 6000)
{
    QTimer::singleShot(triesLeft == 6000 ? 0 : 10, [act = std::move(act), triesLeft]() mutable {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            act(*w);
            return;
        }
        if (triesLeft > 0)
            whenModal<T>(std::move(act), triesLeft - 1);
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

inline void cancelFileDialog()
{
    whenModal<QFileDialog>([](QFileDialog& d) { d.reject(); });
}

} // namespace tb::test
