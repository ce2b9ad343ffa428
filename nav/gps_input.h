// GPS and navigation receiver input: the NMEA sentences of the own receiver (on the second port,
// or on the TNC port in single-port and shared-port modes) and of other stations' trackers, the
// fix set aside until a VTG completes it, headerless GGA bodies, ARNAV packets, the street-map
// position file and a new second-port reading applied to the own station. Called by the main loop
// and the dispatcher; its state is in AppState under nav/.
#pragma once

#include <string>
#include <string_view>

#include "base/fixed_text.h"
#include "base/monitor_line.h"

constexpr std::string_view kOwnReceiverMark = "/VEXA";  // source mark of the own receiver
constexpr std::string_view kTrackerMark = "/raw*";      // source mark of another station's NMEA

// ---- the main loop ----

// Stores the fix set aside (by a GGA or GLL waiting for its VTG); called once it is 2 s old and
// before the next GGA or GLL.
void storePendingFix();
// One burst of sentences from the second port: stops at the first complete fix, after 3 s or when
// fewer than 40 bytes wait. Lines that hold no sentence are read and dropped.
void readGps();
// Writes temp.pos with every P-list position (entries 0-49) and copies it to STREETS.GPS.
void writeStreetsFile();
// Stores app.ownReading (the own record with a weather or DF reading) as the own entry.
void applyOwnReading();

// ---- sentences ----

// One NMEA sentence: the line, the position before its "$" (colonPos), the station it belongs to
// and its source mark (kOwnReceiverMark, kTrackerMark). GGA and GLL fixes are set aside for a
// VTG, RMC fixes stored at once; other types, and sentences whose checksum is wrong, are ignored.
void handleNmeaSentence(std::string_view line, int colonPos, std::string_view sourceKey,
                        std::string_view sourceMark);
// An own sentence on the TNC port (single-port and shared-port modes): a sentence of its own.
void handleSharedPortSentence(std::string_view line);
// Whether a line is a VTG sentence of any talker ("$GPVTG", "$GNVTG", ...).
bool isVtgLine(std::string_view line);
// A VTG line read through the TNC port, fields from fieldCursor on: completes the set-aside fix
// when it belongs to the station of the last sentence and comes within 3 s.
void handleVtg(std::string_view line, int fieldCursor);
// Whether a sentence (from its "$") carries no checksum or the right one.
bool nmeaChecksumOk(std::string_view sentence);

// Stores a fix into P-list entry `index` through the position store; the set-aside time ends.
void storeFix(int index, const Record80& record);

// ---- NMEA and ARNAV data in received packets ----

// May rewrite the information field of a headerless GGA body into "$GPGGA," + field; true if so.
bool repairGgaPacket(MonitorLine& m);
// An ARNAV packet (information character 1 is STX) while arnavMode is on: its records (the first
// in the packet, the others on the lines that follow) become a time-stamped position report in
// the packet's information field; a waypoint record leaves its own packet in pendingLine.
void parseArnav(MonitorLine& m, std::string& pendingLine);
