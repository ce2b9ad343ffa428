// Outgoing messages: the table of pending messages, sending and retrying them.
#pragma once

#include "base/monitor_line.h"

// The message pass of the scheduler: sends the messages that are due.
void sendPendingMessages();
// Midnight: each message's next-send time becomes its retry period.
void rebaseMessageTimes();
// A query was heard: messages due later than `notBefore` go out from then on, 2 s x hfFactor apart.
void delayMessagesAfterQuery(float notBefore);

// Incoming: a message, acknowledgement or bulletin routed here by the dispatcher.
void receiveMessage(MonitorLine& m);
