#pragma once
// The core's message texts become posted 0x8004 messages to the main window, so
// that the sender finishes its key before the box shows. The heap text travels
// in lParam and the window frees it; texts posted before the window exists wait.
#include <QPointer>
#include <QObject>
#include <string>
#include <utility>
#include <vector>

#include "engine/WarningSink.h"
#include "platform/ProgramMessages.h"

namespace tb {

class WindowWarningSink final : public WarningSink {
public:
    void post(std::u16string_view text, MessageKind kind) override
    {
        if (!receiver_) {
            pending_.emplace_back(std::u16string(text), kind);
            return;
        }
        postProgramMessage(receiver_, WarningTextMessage, std::intptr_t(kind),
                           reinterpret_cast<std::intptr_t>(new std::u16string(text)));
    }

    void setReceiver(QObject* receiver)
    {
        receiver_ = receiver;
        auto waiting = std::move(pending_);
        pending_.clear();
        for (auto& [text, kind] : waiting)
            post(text, kind);
    }

    // The window's side: takes back the text of a 0x8004 message.
    static std::u16string take(std::intptr_t lParam)
    {
        auto* text = reinterpret_cast<std::u16string*>(lParam);
        std::u16string out = text ? std::move(*text) : std::u16string();
        delete text;
        return out;
    }

private:
    QPointer<QObject> receiver_;
    std::vector<std::pair<std::u16string, MessageKind>> pending_;
};

} // namespace tb
