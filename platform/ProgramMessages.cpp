#include "platform/ProgramMessages.h"

#include <QCoreApplication>

namespace tb {

QEvent::Type ProgramMessageEvent::eventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

ProgramMessageEvent::ProgramMessageEvent(int message, std::intptr_t wParam, std::intptr_t lParam)
    : QEvent(eventType()), message_(message), wParam_(wParam), lParam_(lParam)
{
}

void postProgramMessage(QObject* receiver, int message, std::intptr_t wParam, std::intptr_t lParam)
{
    if (receiver)
        QCoreApplication::postEvent(receiver, new ProgramMessageEvent(message, wParam, lParam));
}

void EventMessagePoster::post(int message, std::intptr_t wParam, std::intptr_t lParam)
{
    postProgramMessage(receiver_, message, wParam, lParam);
}

} // namespace tb
