/*
 * Wraps a message number and two parameters in one custom Qt event, which is either queued for its
 * target or delivered at once.
 */
#include "MyUtils.Messages.h"

#include <QCoreApplication>

TQkPostedMessageEvent::TQkPostedMessageEvent(uint32_t AMsg, intptr_t AWParam, intptr_t ALParam)
    : QEvent(EventType()), Msg(AMsg), WParam(AWParam), LParam(ALParam)
{
}

QEvent::Type TQkPostedMessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostMessage(QObject* ATarget, uint32_t AMsg, intptr_t AWParam, intptr_t ALParam)
{
    if (ATarget)
        QCoreApplication::postEvent(ATarget, new TQkPostedMessageEvent(AMsg, AWParam, ALParam));
}

bool SendMessage(QObject* ATarget, uint32_t AMsg, intptr_t AWParam, intptr_t ALParam)
{
    if (!ATarget)
        return false;
    // sendEvent does not take ownership, so the event can live on the stack; postEvent deletes its
    // event later and needs one from the heap.
    TQkPostedMessageEvent message(AMsg, AWParam, ALParam);
    return QCoreApplication::sendEvent(ATarget, &message);
}
