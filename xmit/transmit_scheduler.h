// The transmit scheduler: beacon text, own position, objects and messages on growing periods; the
// announcement before every transmission; the beacon text's entry and display; Ping; the delayed
// answer to queries. Called by the housekeeping pass, the X key, Alt-B and the dispatcher.
#pragma once

// One pass: midnight rebase, then (with transmission on, or lastKey "X") beacon, position,
// objects, messages; clears lastKey.
void transmitStep();
// Sends the beacon text through the TNC's command mode (or in the AMTOR form) when beaconDue has
// passed or lastKey is "X", announced first; grows the period unless "X". True when it sent.
bool sendBeaconText();
// Alt-B: a new beacon text, sent on the next housekeeping pass.
void enterBeaconText();
// The beacon text on rows 24 and 25.
void showBeaconText();
// OPERATIONS P: a test packet.
void sendPing();
// A query was heard: beacon, position, objects and messages answer after 5 s (x hfFactor) plus a
// random part of up to 60 s (x hfFactor) times the multiplier (1 general, 0 directed).
void scheduleQueryResponse(float multiplier);
// The X key: everything at once, schedules untouched.
void transmitNow();
