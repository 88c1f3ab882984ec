/*
 * Wraps a message, its two numbers and a text in a Qt event and queues it, so posting returns
 * before the receiver acts.
 */
#include "platform/ProgramMessages.h"

#include <QCoreApplication>

namespace tb {

QEvent::Type ProgramMessageEvent::eventType()
{
    // Registered once and kept: a fresh number for each event would leave receivers no type to
    // compare with.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

ProgramMessageEvent::ProgramMessageEvent(ProgramMessage message, std::intptr_t wParam, std::intptr_t lParam,
                                         std::u16string text)
    : QEvent(eventType()), message_(message), wParam_(wParam), lParam_(lParam), text_(std::move(text))
{
}

void postProgramMessage(QObject* receiver, ProgramMessage message, std::intptr_t wParam, std::intptr_t lParam,
                        std::u16string text)
{
    // The event queue takes ownership and deletes the event, hence the heap allocation.
    if (receiver)
        QCoreApplication::postEvent(receiver, new ProgramMessageEvent(message, wParam, lParam, std::move(text)));
}

void EventMessagePoster::post(ProgramMessage message, std::intptr_t wParam, std::intptr_t lParam)
{
    postProgramMessage(receiver_, message, wParam, lParam);
}

} // namespace tb
