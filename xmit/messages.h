// Messages: the outgoing queue with its acknowledgement and retry, the incoming lines, and the
// message window at the bottom of the screen that shows both. Lines are kept in the older layout
// (ADDRESSEE:text{N, ":" in column 10) whatever form they travel in; with app.modernForms the
// station's own messages and acknowledgements go out in today's form (a ":" in front). Called by
// the key handler (S, T, E, K), the transmit scheduler, the housekeeping pass and the dispatcher.
#pragma once

#include <string_view>

#include "base/monitor_line.h"

// ---- outgoing ----

// The S command: asks for the addressee (default: the hooked station, else the previous line's,
// a bulletin's number advanced) and the text, and queues the line due at once. The addressee
// LOG puts the text into the ALL list instead. A full queue shows the buffer-full notice.
void enterMessage();
// The transmit pass: the first unacknowledged line of each addressee goes out when it is due (or
// at once for lastKey "X", and "T" while the window is shown); a scheduled send grows the line's
// interval x 1.5 + 2 up to maxBeaconPeriod. Sets messagesDue and pendingMessages. Runs only with
// transmission on or lastKey "X" or "T".
void sendMessages();
// The T command: every first unacknowledged line at once, then the window.
void transmitMessagesNow();
// An acknowledgement ("ACK") or rejection ("REJ") from `sender` for message `number`: the first
// unmarked line to that station with that number is marked "*ACK* " or "*REJ* " in columns 10-15,
// and the next line to the same station goes out at once with interval 8.
void matchAck(std::string_view sender, std::string_view number, std::string_view word);
// Removes a marked line; the erase form (the E command, makeSpace false) otherwise removes the
// first message that is not a bulletin, or bulletin 1. Returns whether a line went.
bool eraseOutgoing(bool makeSpace);
// Removes outgoing line `index`; the lines after it move down with their times.
void deleteOutgoing(int index);
// Midnight: each line's next-send time becomes its interval.
void rebaseMessageTimes();
// A query was heard: unacknowledged line i due later than `notBefore` goes out at notBefore + 2 x i
// x hfFactor.
void delayMessagesAfterQuery(float notBefore);

// ---- incoming ----

// A message routed here by the dispatcher (information character 10 ":", or today's form): to
// another station it is a bulletin or MAIL traffic; to the own station an acknowledgement, a
// rejection or a message, which is shown, answered at once with "ack" (or "rej" when the window is
// full) and kept free of duplicates (a duplicate is answered again at once and 30 s later).
void receiveMessage(MonitorLine& m);
// The K command: the oldest incoming line goes.
void killIncoming();

// ---- the window ----

// Outgoing lines ("To ") over incoming ones ("Fm "), without their numbers, from row
// 24 - inCount - outCount down to row 23, framed in colour 13; marks the window as shown.
void drawMessageWindow();
// The first row of the window.
int messageWindowTop();
