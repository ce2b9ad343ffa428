// GPS and navigation receiver input: the set-aside fix, second-port reads, the street-map file and
// applying a new reading to the own station. Called by the main loop.
#pragma once

#include <string>
#include <string_view>

#include "base/monitor_line.h"

void processPendingGpsFix();  // a fix read through the TNC port and set aside
void readGpsAux();            // one GPS read on the second port
void writeStreetsFile();      // the position file for the street-map program
void applyOwnReading();       // a new second-port reading moves the own station

// ---- NMEA and ARNAV data in received packets (the dispatcher's raw-line and routing stages) ----
// One NMEA sentence: the line, the position before its "$" (colonPos), the station it belongs to
// and its source mark ("/VEXA" own, "/raw*" from a station's tracker).
void handleNmeaSentence(std::string_view line, int colonPos, std::string_view sourceKey,
                        std::string_view sourceMark);
// A $GPVTG line of the own GPS read through the TNC port, fields from fieldCursor on.
void handleVtg(std::string_view line, int fieldCursor);
// May rewrite an information field of a headerless GGA body into "$GPGGA," + field; true if so.
bool repairGgaPacket(MonitorLine& m);
// An ARNAV packet (information character 1 is STX); may leave a second packet in pendingLine.
void parseArnav(MonitorLine& m, std::string& pendingLine);
