// The message pass, which does nothing yet.
#include "xmit/messages.h"

void sendPendingMessages() {}
void rebaseMessageTimes() {}
void delayMessagesAfterQuery(float) {}
void receiveMessage(MonitorLine&) {}
