// Object and message passes that do nothing yet.
#include "xmit/messages.h"
#include "xmit/objects.h"

void transmitObjectNow(int) {}
void transmitObject(int, char) {}
void sendPendingMessages() {}
void rebaseMessageTimes() {}
void delayMessagesAfterQuery(float) {}
