// Handlers that the dispatcher and the report decoders call but that belong to subsystems not
// built yet (GPS input, weather, messages, DX cluster, connected mode, CW, track files). Each does nothing yet; its owner replaces the no-op in packets/pending_handlers_stubs.cpp.
#pragma once

#include <string>
#include <string_view>

#include "packets/monitor_dispatcher.h"

// ---- GPS and navigation receivers ----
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

// ---- weather ----
// A 15-character weather-station string (position 1 is the character before the data) with the
// rain-gauge setting (99 = none); gives the WeatherText (starting with the symbol "_").
std::string decodeWxStationLine(std::string_view line, float rainGauge);
// The alarm test of a record with a WeatherText at column 44: the colour, or 12 on an alarm.
int checkWeatherAlarm(std::string_view record, int colour);
// P-list index of the weather station on the top line (-1 none), and its refresh.
int wxStationShown();
void showWeather(int index);

// ---- messages ----
void receiveMessage(MonitorLine& m);

// ---- DX cluster ----
constexpr int kSpotKind = 0, kAnnouncementKind = 1;
void handleSpot(MonitorLine& m, int kind);
void handleMailListing(std::string_view line, int headerLength);
void handleTalk(MonitorLine& m);
void handleUserLine(MonitorLine& m, int mode);

// ---- connected mode: the TNC terminal opened by the connect notice ----
void tncTerminal(std::string_view kind, std::string_view banner);

// ---- CW announcements ----
void sendMorse(std::string_view text);

// ---- track-history file: written when 198 records are held; restarts the history ----
void writeTrackHistory();
