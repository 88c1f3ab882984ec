#pragma once
// The program's own window messages (WM_APP + 1 ... 8), delivered as posted Qt events
// so that the receiver handles them after the sender has finished. An event owns
// what it carries: a text travels inside the event, so a dropped event (its
// receiver gone, the program closing) frees it with the event.
#include <cstdint>
#include <string>

#include <QEvent>

class QObject;

namespace tb {

enum ProgramMessage : int {
    MemoryRegisterChosenMessage = 0x8001,
    MemoriesChangedMessage = 0x8002,
    MemoryPanelClosedMessage = 0x8003,
    WarningTextMessage = 0x8004, // wParam a MessageKind, the text in the event
    ClearTapesMessage = 0x8005,
    KeypadKeyMessage = 0x8006,
    GridSelectionMessage = 0x8007,
    SkinRemovalMessage = 0x8008,
};

class ProgramMessageEvent : public QEvent {
public:
    ProgramMessageEvent(ProgramMessage message, std::intptr_t wParam, std::intptr_t lParam, std::u16string text = {});
    static QEvent::Type eventType();

    ProgramMessage message() const { return message_; }
    std::intptr_t wParam() const { return wParam_; }
    std::intptr_t lParam() const { return lParam_; }
    const std::u16string& text() const { return text_; }

private:
    ProgramMessage message_;
    std::intptr_t wParam_, lParam_;
    std::u16string text_;
};

// Where program messages go; the keypad and the panels post through this.
class MessagePoster {
public:
    virtual ~MessagePoster() = default;
    virtual void post(ProgramMessage message, std::intptr_t wParam, std::intptr_t lParam) = 0;
};

// Posts a ProgramMessageEvent to a receiver object (the main window).
class EventMessagePoster final : public MessagePoster {
public:
    explicit EventMessagePoster(QObject* receiver) : receiver_(receiver) {}
    void post(ProgramMessage message, std::intptr_t wParam, std::intptr_t lParam) override;

private:
    QObject* receiver_;
};

void postProgramMessage(QObject* receiver, ProgramMessage message, std::intptr_t wParam, std::intptr_t lParam,
                        std::u16string text = {});

} // namespace tb
