#pragma once
// Window messages between the program's windows, as the key tables and tool
// windows number them: a posted event of one custom type carrying the
// message number and its two parameters, delivered to its target after the
// event being handled now, on the GUI thread.

#include <QEvent>

#include <cstdint>

class QObject;

// The first message number of the program's own messages.
constexpr uint32_t WM_USER = 0x0400;

class TQkPostedMessageEvent : public QEvent {
public:
    TQkPostedMessageEvent(uint32_t AMsg, intptr_t AWParam, intptr_t ALParam);
    // The event type of every posted message (registered once).
    static QEvent::Type EventType();

    uint32_t Msg;
    intptr_t WParam;
    intptr_t LParam;
};

// Queues the message for ATarget; it arrives once the event loop runs again,
// or never when ATarget is gone by then. Nothing for a null target.
void PostMessage(QObject* ATarget, uint32_t AMsg, intptr_t AWParam, intptr_t ALParam);
// Delivers the message to ATarget at once and returns after its handler has
// run, so a record the parameters point to stays valid throughout; false
// for a null target.
bool SendMessage(QObject* ATarget, uint32_t AMsg, intptr_t AWParam, intptr_t ALParam);
