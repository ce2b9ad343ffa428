// The station lists: LATEST, ALL, the P-list, raw headers, the heard log and the track history,
// all fixed-capacity tables in AppState whose full lists drop index 1. The dispatcher, the report
// decoders, the list screens, the cursor commands and the FILE menu call these operations; the
// record columns are in base/records.h.
#pragma once

#include <string>
#include <string_view>

#include "base/app_state.h"
#include "base/records.h"

// The look-ups set app.latestIndex and app.plistIndex (the current station of a packet); the
// beacon-log bookkeeping of ALL is app.lastLoggedAll and app.allLogDue.

// ---- LATEST ----

// Index 0..latestCount whose columns 1-10 equal the key (padded to 10), first match; -1 if none.
// Sets app.latestIndex.
int findLatest(std::string_view key);
// Appends a station (a full list drops index 1, with its raw header and heard-log row); the record
// is key + receive stamp + "NEW" ("DXcluster user" when tag is "DX"; otherwise the line tag becomes
// "Add:"). Its heard-log row starts empty. Sets and returns app.latestIndex.
int addLatest(std::string_view key, std::string_view tag = "");
// Removes station `index` (1..latestCount); later records, raw headers and heard-log rows move
// down; the list screen's last shown index stays within the list.
void deleteLatest(int index);

// ---- P-list ----

// As findLatest, over the P-list; sets app.plistIndex.
int findPosit(std::string_view key);
// Appends a new entry (key + receive stamp + the new-entry template; nextSendTime 0, sendInterval
// 8, specialMark 0). A full list drops entry 1 through deletePosit. The line tag becomes "Add:".
// Sets and returns app.plistIndex.
int addPosit(std::string_view key);
// Removes entry `index`: later entries move down with their numbers; trackedIndex, alarmIndex,
// hookedIndex and wxStationShown above `index` decrease by 1.
void deletePosit(int index);

// ---- ALL ----

// Appends a record (cut or padded to 120) to ALL; a full list drops record 1 and may set
// app.allLogDue. Callers run announceNewBeacon after it.
void appendAll(std::string_view record);
// With cwIdEnabled, shows the newest ALL record on row 25 and sends its call and text in Morse.
void announceNewBeacon();

// ---- track history ----

// Adds a copy of a P-list record to the track history (the history is written out first when 198
// records are held; a full history drops its oldest record, index 1).
void addTrackRecord(const Record80& record);

// ---- whole-list commands ----

// LATEST sorted on columns 11-16, latest last (index 0 stays); raw headers and heard-log rows
// follow their records. The FILE menu's OrderLsts (orderLists) runs it and orderPlist.
void orderLatestList();
// The P-list sorted the same way; per-entry numbers and the tracked/alarm/hooked/weather markers
// follow.
void orderPlist();
// FILE menu ZeroMem: LATEST, P-list, MAIL and ALL emptied, markers cleared, heardHour 0.
void zeroLists();
// The hourly tick of the heard log (from the housekeeping pass): next hour column, labelled with
// the hour of day; past 23 the columns shift left and the log keeps the last 23 hour slots.
void advanceHeardHour();
