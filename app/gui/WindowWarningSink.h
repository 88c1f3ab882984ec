#pragma once
// The core's message texts become posted 0x8004 messages to the main window, so
// that the sender finishes its key before the box shows. The text travels inside
// the event (freed with it, shown or dropped); texts posted before the window
// exists wait.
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
        postProgramMessage(receiver_, WarningTextMessage, std::intptr_t(kind), 0, std::u16string(text));
    }

    void setReceiver(QObject* receiver)
    {
        receiver_ = receiver;
        auto waiting = std::move(pending_);
        pending_.clear();
        for (auto& [text, kind] : waiting)
            post(text, kind);
    }

private:
    QPointer<QObject> receiver_;
    std::vector<std::pair<std::u16string, MessageKind>> pending_;
};

} // namespace tb
