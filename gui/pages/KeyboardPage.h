#pragma once
// "键盘快捷键" (main menu): the desktop keyboard map in a read-only box, one
// line per key and what it gives, under a heading for where the keys apply.
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include "gui/pages/Page.h"

namespace tb {

class AppState;

class KeyboardPage : public Page {
public:
    enum : int { MapText = 24241 };

    KeyboardPage(AppState& state, const DisplayScale& scale);

    QPlainTextEdit* textBox() const { return text_; }
    // The page's text: the headings and the key lines, a tab between key and action.
    static QString mapText();

protected:
    void onInitPage() override;
    void onEndRun() override { text_ = nullptr; }

private:
    QPointer<QPlainTextEdit> text_;
};

} // namespace tb
