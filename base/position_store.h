// The position store: every decoded report of a station (received packets, raw NMEA of other
// stations, DX spots, the own GPS) goes into the P-list through storePosit or storeRecord, with
// the movement filter, the track history and the display of the change handed up through the
// station hooks; and the symbol of a report that carries none. Writes the P-list, the alarm
// markers, app.positionMoved and the sender's LATEST time.
#pragma once

#include <string_view>

#include "base/app_state.h"
#include "base/monitor_line.h"

// Stores pendingPosit under m.sourceKey: finds or adds the P-list entry (a killed object that is
// not listed gives "Kll:" and nothing), marks alarms and SP packets, saves a record free of "%"
// and "&" through the movement filter and positionChanged, and keeps the sender's LATEST text and
// time current. The comment is commentPrefix + the line from column commentStart on.
void storePosit(MonitorLine& m, char reportType, int commentStart, std::string_view commentPrefix,
                int weatherCode);

// Validates and saves a record built for P-list entry `index`: nothing is saved when a "%" or "&"
// stands in columns 18-43 (a garbled line); otherwise the movement filter (app.positionMoved; a
// moving alarm station sets app.alarmPending), the old symbol in blue, the new record and
// positionChanged. True when the record was saved.
bool storeRecord(int index, const Record80& record);

// The movement filter: 2 when the latitude (columns 26-32) or longitude (35-42) of `fresh` differs
// from `stored` by more than 0.005 minutes (positionFilter on; weather "_" and DF "\" symbols then
// always count as moved) or 0.04 minutes (off); otherwise the threshold itself.
float movementTest(const Record80& stored, const Record80& fresh);

// After P-list entry `index` changed: a moved record goes into the track history; the entry's
// line is redrawn on the list screens; the street-map file is written when that output is on.
void positionChanged(int index);

// The symbol of a callsign's SSID: -4 "b", -5 "Y", -6 "X", -7 "'", -8 "s", -9 ">", -10 "S",
// -11 "O", anything else "/".
char symbolFromSsid(std::string_view call);
// The symbol for a station whose report has no symbol field (NMEA, ARNAV): the own symbol for the
// own key, a "{c}" LATEST text's c, else the SSID symbol.
char stationSymbol(std::string_view key);
