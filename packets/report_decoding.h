// Position and status report decoding: the plain, time-stamped, object and grid-square forms turned
// into P-list records, the store path with its movement filter, the track history and list-line
// update after a change, the SSID symbols and the age of a report. Called by the dispatcher; the
// GPS, ARNAV and DX readers use the store path and positionChanged.
#pragma once

#include <string>
#include <string_view>

#include "core/app_state.h"
#include "packets/monitor_dispatcher.h"

// The P-list record candidate of the current packet; empty before each accepted packet. Still
// holding a record after the position decoders ran means a position was stored.
std::string& pendingPosit();

// Each checks its form on the current line, builds pendingPosit and stores it (storePosit). The
// grid decoder empties pendingPosit afterwards, so the packet goes on to the beacon step.
void decodeGridReport(MonitorLine& m);
void decodeTimedReport(MonitorLine& m);
void decodePlainReport(MonitorLine& m);

// Stores pendingPosit under m.sourceKey: finds or adds the P-list entry (a killed object that is
// not listed gives "Kll:" and nothing), marks alarms and SP packets, saves a record free of "%"
// and "&" through the movement filter and positionChanged, and keeps the sender's LATEST text and
// time current. The comment is commentPrefix + the line from column commentStart on.
void storePosit(MonitorLine& m, char reportType, int commentStart, std::string_view commentPrefix,
                int weatherCode);

// The movement filter: 2 when the latitude (columns 26-32) or longitude (35-42) of `fresh` differs
// from `stored` by more than 0.005 minutes (positionFilter on; weather "_" and DF "\" symbols then
// always count as moved) or 0.04 minutes (off); otherwise the threshold itself.
float movementTest(const Record80& stored, const Record80& fresh);
// The result of the last movement test (read by positionChanged).
float& positionMoved();

// After P-list entry `index` changed: a moved record goes into the track history; the entry's
// line is redrawn on the list screens; the street-map file is written when that output is on.
void positionChanged(int index);

// The symbol of a callsign's SSID: -4 "b", -5 "Y", -6 "X", -7 "'", -8 "s", -9 ">", -10 "S",
// -11 "O", anything else "/".
char symbolFromSsid(std::string_view call);
// The symbol for a station without a symbol field: the own symbol for the own key, a "{c}" LATEST
// text's c, else the SSID symbol.
char stationSymbol(std::string_view key);

// Age in hours (0..48) of an 8-character stamp (type character, DDHHMM, zone mark) against
// stampDigits, with the time-zone correction between local and zulu stamps; a month wrap adds 744.
float reportAgeHours(std::string_view stamp);
