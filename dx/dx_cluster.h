// The DX cluster mode: the spots, announcements and propagation reports of a DX cluster go into
// the ALL list and the spotted stations onto the map, the cluster's mail listing into the DX mail
// list (the raw-header table, app.rawHeaders 1..dxMailCount), its talk into the MAIL ring and its
// users' locations onto the map. Called by the monitor-line dispatcher (the handlers), the
// housekeeping pass (dxIdleStep), the key handler (Alt-F) and the CONTROLS menu (the mode).
#pragma once

#include <string_view>

#include "base/monitor_line.h"

// What the DX cluster hands up: cluster talk for the MAIL ring, as a message field whose ":"
// stands at character 10, with the sender's key and the addressee. Set by the wiring at start-up;
// an empty slot drops the talk.
struct DxHooks {
  void (*logTalk)(std::string_view field, std::string_view senderKey, std::string_view addressee) = nullptr;
};
DxHooks& dxHooks();

// Switches app.dxClusterMode; a change empties the raw-header table, which holds the DX mail list
// in DX mode and the stations' headers otherwise.
void setDxClusterMode(bool on);

// ---- DX-cluster lines routed here by the dispatcher ----

constexpr int kSpotKind = 0, kAnnouncementKind = 1;
// A "DX de " spot (kSpotKind) or a "To All", "To LOC", "WX de ", "WWV de" line (kAnnouncementKind):
// the packet's destination joins LATEST as a cluster user; a line not yet in ALL is shown (on the
// ALL screen at its row, elsewhere on row 23 in a red frame), appended to ALL and, for a spot, its
// DX station stored in the P-list at the grid square of its comment or the position of its
// prefix (symbol "c", "i" for IOTA) and announced in Morse (with cwIdEnabled; its frequency with
// cwFreqMode). A spot outside the band filter (app.dxSpotFilter) is only appended. Returns true
// when the line was new (the caller redraws the ALL screen).
bool handleSpot(MonitorLine& m, int kind);
// Whether a spot line's frequency passes app.dxSpotFilter: 0 all, 1 HF (below 30 MHz), 2 VHF
// (above 26 MHz); the MHz are columns 17-19 of the line.
bool passesBandFilter(std::string_view line);

// A cluster mail-listing line (its "-" at headerLength + 37, spaces at + 23 and + 24): the 80
// characters after the header join the DX mail list unless they are in it already (a full list
// drops its first line). Only in DX mode. Returns whether the line was a listing line; any other
// line (a spot whose call ends in "Z" there, a beacon) goes on through the dispatcher.
bool handleMailListing(std::string_view line, int headerLength);
// The DX mail list 1..dxMailCount in descending text order (newest message numbers first).
void sortDxMail();
// The idle step after 6 s without a TNC line: the mail list sorted when a listing line came since
// the last sort. Returns true when it sorted (the caller redraws the DX mail screen).
bool dxIdleStep();

// Cluster talk "CALL de SENDER: text" into the MAIL ring (through dxHooks), bells removed.
void handleTalk(MonitorLine& m);
// Mode 0, a "User  " line: the call at information position 16 waits for its location. Mode 1, a
// "Locati" line "DD MM N DDD MM W" from position 16: the waiting call is stored in the P-list at
// that position (symbol "?", "From Cluster Database").
void handleUserLine(MonitorLine& m, int mode);

// Alt-F: "Select DX-spot filter for HF freqs, VHF freqs, or ALL freqs": H, V, anything else all.
void chooseDxSpotFilter();
