// AppState: the one process-wide record of the station's working data. Every subsystem reads and
// writes its members directly; members are grouped under the folder that owns them, each with its
// unit, default and limit. Defined once in app_state.cpp as `app`.
#pragma once

#include <array>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/fixed_text.h"
#include "base/map_records.h"
#include "base/monitor_line.h"
#include "base/shift_list.h"

// ---- capacities: every list is allocated once and never grows ----
constexpr int kListSlots = 81;           // LATEST, ALL, P-list, raw headers: indexes 0..80
constexpr int kLatestCapacity = 79;      // a full LATEST drops index 1 (78 received stations)
constexpr int kPlistCapacity = 79;       // a full P-list drops index 1 (78 received entries)
constexpr int kAllCapacity = 80;         // a full ALL drops index 1 (79 records)
constexpr int kHeardHours = 26;          // heard-log hour columns 0..25
constexpr int kHeardRows = 80;           // heard-log station rows 0..79
constexpr int kObjectSlots = 80;         // own-object schedule, indexes 0..79
constexpr int kOutgoingSlots = 11;       // outgoing messages 0..10
constexpr int kOutgoingQueued = 9;       // outgoing lines 1..9; a full queue refuses a new line
constexpr int kIncomingSlots = 23;       // incoming messages 0..22
constexpr int kMessageWindowRows = 22;   // incoming + outgoing lines; a full window rejects a message
constexpr int kViewRingSlots = 25;       // raw line ring 0..24 (21 slots used)
constexpr int kBulletinSlots = 25;       // bulletin lines 0..24
constexpr int kBulletinsKept = 23;       // bulletins 1..23, sorted; a full list drops its last entry
constexpr int kMailSlots = 25;           // mail ring 0..24
constexpr int kMailRingUsed = 23;        // mail ring 1..23; a new entry overwrites the oldest
constexpr int kTrackSlots = 200;         // track history / snapshot 0..199; a full history drops index 0
constexpr int kPathSlots = 14;           // digipeater paths 0..13 (1..13 used)
constexpr int kPresetViews = 11;         // preset views 0..10 (1, 3, 5, 7, 9 used)
constexpr int kPrefixCapacity = 450;     // DX prefix table entries; a longer file is read to here
constexpr int kDxMailCapacity = 78;      // DX mail-listing lines 1..78; a full list drops line 1
constexpr int kHeardCopySlots = 16384;   // packets of the last 30 s of two line sources, 4 to a set
// The map's own capacities (slots, records, labels, list entries) are in base/map_records.h.

// The four weather alarm settings in weatherAlarmLimits (one line of the configuration file):
// degrees F at or above which, and below which, a temperature alarms; rain alarm 1 on, 0 off;
// miles per hour at or above which the wind alarms (0 off; 888 also switches the error trap off).
enum WeatherLimit { kHighTempLimit, kLowTempLimit, kRainAlarmOn, kWindAlarmThreshold };
constexpr std::array<float, 4> kDefaultWeatherAlarmLimits{100, 0, 0, 30};
constexpr int kRainSlots = 8;    // rain history: six 10-minute slots, entry 7 the slot last seen
constexpr int kRainHours = 27;   // rain history: hours 0-24, entry 26 the hour last seen
constexpr int kNoRainHistory = 9;  // entry 7 of the slots before the first reading

using Record64 = FixedText<64>;
using Record24 = FixedText<24>;
using Record16 = FixedText<16>;

// The heard log: packets heard per LATEST station (rows 0..79) per hour column (0..25), held at
// 99; row 0 holds the hour of day at which each column began. A station's columns lie together in
// one row, and the rows move as LATEST's records do; read and written through the accessors of
// base/records.h.
struct HeardLog {
  ShiftList<std::array<int16_t, kHeardHours>, kHeardRows> rows;  // [station][hour]
};

// The station key of a LATEST or P-list record, columns 1-10 (call and SSID, space padded), as
// the list look-ups compare it: the key table of those lists holds one per entry.
struct StationKey {
  uint64_t head = 0;  // columns 1-8
  uint16_t tail = 0;  // columns 9-10
  bool operator==(const StationKey&) const = default;

  // A hash bucket of the key (the lists count their keys per bucket).
  static constexpr int kBuckets = 1024;
  constexpr size_t bucket() const {
    return static_cast<size_t>(((head ^ (uint64_t{tail} << 48)) * 0x9e3779b97f4a7c15ull) >> 54);
  }

  // The key of a key text (cut or padded with spaces to 10 columns).
  static StationKey ofText(std::string_view text) {
    if (text.size() >= 10) return ofColumns(text.data());
    char padded[10];
    std::memset(padded, ' ', sizeof padded);
    std::memcpy(padded, text.data(), std::min(text.size(), sizeof padded));
    return ofColumns(padded);
  }
  // The key of a record (its first 10 columns).
  template <int N>
  static StationKey of(const FixedText<N>& record) {
    static_assert(N >= 10, "a keyed record has 10 key columns");
    return ofColumns(record.chars.data());
  }

 private:
  static StationKey ofColumns(const char* columns) {
    StationKey key;
    std::memcpy(&key.head, columns, 8);
    std::memcpy(&key.tail, columns + 8, 2);
    return key;
  }
};

// Centre latitude (north +), centre longitude (west +) in degrees, and range: the statute miles that
// 200 pixels stand for, a power of two from 0.125 to 8192.
struct MapView {
  float latitude = 0;
  float longitude = 0;
  float range = 0;
  bool operator==(const MapView&) const = default;
};

// One entry of the DX prefix table: a prefix and the position of its country (or call area).
struct PrefixEntry {
  std::string prefix;  // up to 3 characters, "#" or "*" + digit for US and Canadian call areas
  int latitude = 0;    // whole degrees, north +; 0 (either coordinate) = no position
  int longitude = 0;   // whole degrees, west +
};

// Where a received line came from: the TNC port (a radio TNC, or the feed in its place), or the
// internet feed beside the radio.
enum class LineSource : char { Radio, Feed };

// A packet heard lately, by a hash of its source call and information field (two line sources).
struct HeardCopy {
  uint64_t key = 0;    // 0 = a free slot
  float time = 0;      // clock s of the last time it was counted
  LineSource source = LineSource::Radio;  // the source that gave it then
};

// Lines of a track history or beacon log waiting for their file. A busy station (an internet
// feed fills ALL in under a second) writes each log at most every few seconds, not at every fill.
struct GatheredLog {
  std::string fileName;            // the file they go to ("LOGS\BL221304.LOG"); empty = none
  std::vector<std::string> lines;  // in the order they were handed over
  float lastWrite = -1e6f;         // clock s of the last write of this log
};

// A mark drawn on screen at a pixel, remembered so that it can be erased again.
struct PixelMark {
  int x = 0, y = 0;
  bool set = false;  // drawn and not erased yet
};

struct AppState {
  // ---- own station (core/, nav/) ----
  std::string programVersion = "6.2a";  // shown in the first beacon text
  std::string myCall = "";              // 9 columns, upper case, space padded; PList entry 0 cols 1-9
  std::string unprotoPath = "RELAY";    // digipeater path after VIA; "NONE" = no path
  bool hfMode = false;                  // HF operation (TNC settings, doubled delays, UTC stamps)
  bool newUser = false;                 // set by the first-run questionnaire

  // ---- ports and attached devices (tnc/) ----
  bool tncPresent = false;           // a TNC is attached; when false nothing is sent or read on it
  std::string portOneDevice = "TNC"; // device on the TNC port; lines dispatched only while "TNC"
  std::string tncPort = "";          // "COM1:", "COM2:", "NONE" (or a device path, tcp:, sim)
  std::string tncBaud = "";          // TNC port speed text
  int tncModemControlAddress = 0;    // 1020 for COM1:, 764 for COM2:, 0 otherwise
  bool tncIsAea = false;             // AEA TNC command set
  bool tncIsKam = false;             // KAM TNC command set
  std::string auxPort = "";          // second serial port or "NONE"
  std::string auxBaud = "";          // second-port speed text
  bool gpsOnAux = false;             // NMEA GPS receiver on the second port
  bool wxOnAux = false;              // weather station on the second port
  float dfOnAux = 0;                 // 0 none, -1 QZ9QZ-design DF unit, 99 Doppler Systems unit
  bool auxReceiver600 = false;       // second-port receiver at 600 baud
  bool spmMode = false;              // single-port mode: NMEA arrives through the TNC port
  bool hspMode = false;              // hardware single port switched by DTR
  bool streetsOutput = false;        // street-map position file output
  bool arnavMode = false;            // ARNAV receiver
  bool dgpsMode = false;             // differential GPS
  bool infoGga = false;              // GGA sentences as info
  bool gpsTimeSync = false;          // set the clock from the next GPS time
  float auxRefreshPeriod = 30;       // s between reads of the second port
  float auxTransmitPeriod = 600;     // s, longest interval of the own GPS/WX/DF position packet
  std::string tncAlias = "";         // shown after "| MYA "; "RELAY" on VHF, "ECHO" on HF
  std::string tncLineBuffer = "";    // bytes read from the TNC not yet returned as a line
  std::string heldTncLines = "";     // monitor lines met in a command exchange, CR-ended, <= 2048 (a feed: 8192)
  bool portNoticeShown = false;      // row 1 shows why a port is down (blanked once it works)
  std::string feedPort = "NONE";     // the internet feed beside the radio: "feed:HOST[:PORT]" or "NONE"
  std::string feedFilter = "";       // the feed's filter; "" = r/LAT/LON/KM around the own position
  std::string feedPasscode = "";     // the feed's passcode: never shown or logged; FEEDPASS.<ext>, owner only
  bool tncReceiveOnly = false;       // the TNC port is a feed without a valid passcode: XMT stays off
  std::string feedLineBuffer = "";   // bytes read from the feed beside the radio not yet returned as a line

  // ---- transmit schedule (xmit/) ----
  float maxBeaconPeriod = 750;  // s; cap of every growing period
  float beaconPeriod = 120;     // s; current beacon-text interval
  float beaconDue = 0;          // clock s; next beacon-text transmission
  float positPeriod = 30;       // s; current own-position interval
  float positDue = 0;           // clock s; next own-position transmission
  float objectsDue = 0;         // clock s; next pass over own objects
  float messagesDue = 0;        // clock s; next pass over pending messages
  int queriesToSend = 2;        // "?VEXA?" queries still to send
  bool transmitEnabled = true;  // forced false while tncPresent is false
  bool amtorMode = false;       // own reports in the AMTOR form
  float lastTransmitTime = 0;   // clock s; set by the transmission announcement
  float lastTransmitStepTime = 0;    // clock s of the last transmit step (notices midnight)
  std::string lastPositionReport;    // the own report text sent last (kept even when not sent)
  std::string pendingBeaconCommand;  // "BT /..." for the next beacon exchange; empty = none
  float ownHeardTime = 0;       // clock s; an own packet last heard digipeated
  bool ownObjectsExist = false; // own objects in the P-list (top status line "O")
  int pendingMessages = 0;      // outgoing messages waiting (top status line "M")

  // ---- messages, bulletins and mail (xmit/) ----
  std::array<std::string, kOutgoingSlots> outMsgs;   // outgoing lines 1..outCount: addressee (9) + ":" + text + "{" + number
  std::array<float, kOutgoingSlots> outNextSend{};   // clock s at which each outgoing line is due
  std::array<float, kOutgoingSlots> outInterval{};   // s; each line's repeat interval (new: 8), capped at maxBeaconPeriod
  int outCount = 0;                                  // outgoing lines in use, at most kOutgoingQueued
  int msgNumber = 0;                                 // number of the last message built: 1..9, then 1 again
  std::array<std::string, kIncomingSlots> inMsgs;    // incoming lines 1..inCount: sender (9) + ":" + text
  std::array<int, kIncomingSlots> dupeCount{};       // duplicates heard of each incoming line
  int inCount = 0;                                   // incoming lines in use, at most 22 - outCount
  std::array<Record80, kBulletinSlots> bulletinList; // bulletins 1..bulletinCount in text order; 24 scratch
  int bulletinCount = 0;                             // bulletins in use, at most kBulletinsKept
  std::array<Record80, kMailSlots> mailRing;         // traffic of other stations and hourly ticks, 1..23
  int mailIndex = 0;                                 // last MAIL entry written; 0 = empty

  // ---- modes and switches (flag line) ----
  bool logEnabled = true;            // loG: track histories and beacon logs written when full
  bool uplinksEnabled = true;        // UP: own objects sent
  bool drEnabled = true;             // DR: dead reckoning
  bool cwIdEnabled = false;          // Morse announcements
  bool cwFreqMode = false;           // FREQ switch of Morse announcements in DX mode
  float cwSpeed = 15;                // Morse words per minute
  bool positionFilter = false;       // chooses between the two position filters
  bool specialMode = false;          // Alt-I switch
  bool gridReportMode = false;       // Alt-G: own position reported as a grid locator
  bool beaconsShown = true;          // beacons (true) or other packets on the lists
  bool modernForms = true;           // today's packet forms decoded and sent (off: the original forms only)
  bool dxClusterMode = false;        // DX cluster mode
  bool fadeEnabled = true;           // fading of stations not heard recently
  bool beepsOff = false;             // all sounds off
  bool screenSaverEnabled = false;   // screen saver after 300 s without a key
  float timeZoneHours = 0;           // local time minus UTC, hours
  bool clockIsUtc = false;           // the PC clock runs on UTC
  float magneticVariation = 0;       // whole degrees, west negative
  float rainGaugeUnits = 0;          // 100, 10 or 0
  float dxSpotFilter = 0;            // 1 HF, 2 VHF, 0 all
  std::array<float, 4> weatherAlarmLimits = kDefaultWeatherAlarmLimits;  // indexed by WeatherLimit

  // ---- direction finding and range circles (df/) ----
  float beamHeadingTime = 0;  // clock s of the last temporary operator bearing; 0 = none (cancelled after 3 h)
  int fadePass = 0;           // 0-25: pass letter of the next fade point ("A" + fadePass)
  int fadePointNumber = 0;    // 0-9: point digit of the next fade point
  int phgPlotMode = 0;        // range circles: 0 off, 1 PHG, 2 DFS pass, 3 after the DFS pass
  char dfPlotMode = 0;        // PLOTS item whose DFS plot each redraw draws: 'D', 'O', 'H', 'N'; 0 none

  // ---- DX cluster (dx/) ----
  std::array<PrefixEntry, kPrefixCapacity> prefixTable{};  // "dxcalls.dat" in ascending prefix order
  int prefixCount = 0;               // prefixTable entries in use
  bool prefixTableLoaded = false;    // the table was read (or found missing) once this run
  int dxMailCount = 0;               // DX mode: mail-listing lines in rawHeaders 1..dxMailCount
  int dxMailPageStart = 0;           // first index shown on the DX mail screen ("DXmsgs")
  bool dxMailUnsorted = false;       // a listing line came since the last sort
  std::string pendingUserCall = "xxxx";  // call of the last cluster "User" line; "xxxx" = none

  // ---- map view and display (map/, core/) ----
  MapView mapView{0, 0, 8192};               // the view on screen
  MapView savedView{0, 0, 8192};             // the End key returns to it
  float cursorLat = 0, cursorLon = 0;        // map cursor, degrees
  std::string displayAdapter = "EGA";        // "EGA" or "CGA"
  bool twoColour = false;                    // the 640 x 200 two-colour fallback
  float screenCentreY = 175;                 // pixel row of the map centre; 100 on CGA
  float verticalScale = 1;                   // 0.571429 on CGA
  std::string currentScreen = "OTHR";        // name of the screen on display
  std::string mapListFileName = "MAPLIST.VEX";  // map list file
  bool mapPositionUnknown = false;           // map centre read as 0, 0
  float borderRange = 256;                   // map border threshold (F3 halves, F4 doubles)
  float pixelsPerDegreeY = 1;                // recomputed at every redraw
  std::array<MapView, kPresetViews> presetViews{};  // slots 1, 3, 5, 7, 9; latitude 0 = empty
  bool mapLocked = false;                    // MAP Lock
  bool autoTracking = false;                 // a station is auto-tracked (top status line)

  // ---- map list, map slots and drawing (map/) ----
  std::array<MapListEntry, kMapListLimit + 1> mapList{};  // entries 1..mapListCount
  int mapListCount = 0;                      // entries read from the map list file
  int currentMap = 1;                        // map list index of the map in use
  int alternateMap = 1;                      // the map chosen before currentMap by the last selection
  bool bordersShown = false;                 // MAP B: frames and names of the listed maps
  bool hierarchyShown = false;               // MAP H: borders as a hierarchy
  char displayRestriction = 0;               // 0 none, 'L' latest stations only, else one symbol code
  std::array<MapSlot, kMapSlotCount> mapSlots{};  // maps held in memory; a free slot has a blank name
  int nextMapSlot = 0;                       // the slot the next loaded map replaces
  int slotInUse = 0;                         // the slot the last redraw drew
  int lockedSlot = -1;                       // the slot every redraw uses while locked; -1 none
  bool noClearOnce = false;                  // the next redraw does not clear the screen (Overlay)
  bool mapEverLoaded = false;                // a map file has been opened at least once
  MapFeatures mapFeatures;                   // the FEATURES switches
  bool plotsHideVectors = false;             // a PLOTS drawing is on: redraws draw no map vectors
  float mapCosLat = 1;                       // cos of the map centre latitude (set by selectMap)
  float mapPixelsPerDegree = 1;              // 10000 / range (set at every redraw)
  float mapXFactor = 1.3714286f;             // 1.3714286 x mapCosLat: horizontal pixel factor
  PenState pen;                              // the drawing-string pen
  CourseLine replayLine;                     // the course line the track replay drew last
  std::string replayFilter;                  // replay: the callsign typed, upper case; "" = all records
  float replayDelay = 0.4f;                  // replay: s between shown records (Slow 0.4, Fast 0.1)
  bool replayPaused = false;                 // replay: P holds the last record on screen
  std::array<CapChartRecord, kCapChartCount> capCharts;  // CAP grid charts (CAPGRID.dat); loaded while entry 0 begins "ALB"

  // ---- cursor, hooked station and help window (map/) ----
  PixelMark cursorPixel;                     // where the cursor circle was last drawn
  PixelMark highlightPixel;                  // where the last station highlight circle was drawn
  std::string cursorText = "0000.00N/00000.00W";  // cursor position text (unknown position)
  int stepIndex = 0;                         // P-list index of the + and - keys
  int helpWindowTop = 0;                     // first key-window line shown; 0 = window closed

  // ---- screen geometry, pixel rows computed from the text row height at start-up (core/) ----
  int rowHeight = 14;  // pixels per text row: 14, or 8 on CGA

  // ---- main loop timers (core/); clockSeconds values ----
  float housekeepingTime = 0;    // start of the last housekeeping pass
  float gpsPendingTime = 0;      // a GPS fix read through the TNC port set aside; 0 = none
  float auxPollTime = 0;         // last poll of the GPS source
  float dtrDropTime = 0;         // HSP switch dropped DTR
  float auxReadTime = 0;         // last read of a weather station or DF unit
  float lastLineTime = 0;        // last line read from the TNC
  float netconTime = 0;          // last NETCON transmission
  float pendingTncLineTime = 0;  // start of the 30 s wait of pendingTncLine
  float channelLoadTime = 0;     // last channel-load measurement
  float fadeTime = 0;            // fading switched off
  int linesReceived = 0;         // TNC lines since the last channel-load measurement
  int netconMode = 0;            // 0 off, else the index where the next NETCON search starts
  float netconPeriod = 0;        // s, NETCON cycle period
  bool alarmPending = false;     // proximity alarm sounding
  bool alarmShown = false;       // alarm station brought on screen
  int alarmIndex = -1;           // P-list index of the alarm station; -1 none
  int hfFactor = 1;              // 2 with hfMode, else 1
  std::string pendingTncLine;    // a line to send 30 s later; empty = none
  bool cursorReadoutPending = false;  // the cursor read-out waits for a refresh
  bool helpScrolling = false;    // a help page is being scrolled
  bool newBulletin = false;      // a new bulletin is flagged
  float bulletinAlertTime = 0;   // clock s of the last new-bulletin alert
  bool screenSaved = false;      // the screen saver text is up
  bool messageScreenShown = false;  // the message screen is up (cleared by other screens)

  // ---- time stamps (nav/) ----
  std::string stampDigits = "000000";     // DDHHMM of the last rebuild
  std::string receiveStamp = "000000 ";   // stampDigits + space: columns 11-17 of records
  std::string ownTimeStamp = "@000000/";  // "@" + stampDigits + "/" or "z"

  // ---- GPS and navigation receivers (nav/) ----
  std::string nmeaSourceKey;      // 10-char key of the station of the last NMEA sentence
  std::string altitudeText;       // "/" + altitude + " Altitude" of the last GGA that had one
  Record80 pendingFix;            // the fix set aside until a VTG completes it
  int pendingIndex = -1;          // P-list index of the set-aside fix; -1 none
  bool fixComplete = false;       // the own receiver's burst got a complete fix (RMC, or + VTG)
  bool sentenceSeen = false;      // the own receiver's burst got a GGA, GLL or RMC
  std::string ownReading;         // own record with a new weather or DF reading; empty = none

  // ---- weather (wx/) ----
  std::array<int, kRainSlots> rainSlots{0, 0, 0, 0, 0, 0, 0, kNoRainHistory};  // tenths of an inch
                                  // at the end of each 10-minute slot 0-5; [7] the slot last seen
  std::array<int, kRainHours> rainHours{};  // tenths at the end of each hour; [26] the hour last seen
  std::string lastWxReport;       // WeatherText of the previous own weather-station reading
  int wxStationShown = -1;        // P-list index of the weather station on the top line; -1 none

  // ---- station lists (packets/) ----
  ShiftList<Record120, kListSlots, StationKey> latestList;  // LATEST; entry 0 = own beacon record
  int latestCount = 0;                              // entries in use 1..latestCount
  ShiftList<Record120, kListSlots> allList;         // ALL, in order of receipt
  int allCount = 0;                                 // entries in use 1..allCount
  ShiftList<Record80, kListSlots, StationKey> plist;  // P-list; entry 0 = own position record
  int plistCount = 0;                               // entries in use 1..plistCount
  ShiftList<Record80, kListSlots> rawHeaders;       // header of each LATEST station (DX mode: the DX mail list)
  HeardLog heardLog;                                // packets per station per hour, held at 99
  int heardHour = 0;                                // current heard-log hour column
  ShiftList<float, kListSlots> specialMark;         // per P-list entry: special display mark
  ShiftList<float, kObjectSlots> nextSendTime;      // own objects: clock s of the next send
  ShiftList<float, kObjectSlots> sendInterval;      // own objects: current period, s (new: 8)
  ShiftList<Record80, kTrackSlots> trackHistory;    // moved P-list records
  int trackCount = 0;                               // track-history records in use
  std::array<Record80, kViewRingSlots> viewRing;    // the last received TNC lines
  int trackedIndex = -1;                            // P-list index followed by the map; -1 none
  int hookedIndex = -1;                             // P-list index hooked with the cursor; -1 none
  int latestIndex = -1;                             // LATEST index of the last look-up; -1 none
  int plistIndex = -1;                              // P-list index of the last look-up; -1 none
  Record120 lastLoggedAll;                          // ALL record second to last at the last beacon log
  bool allLogDue = false;                           // unlogged ALL records are about to be dropped
  std::string pendingPosit;                         // P-list record candidate of the current packet
  float positionMoved = 0;                          // result of the last movement test (2 = moved)

  // ---- monitor-line dispatcher (packets/) ----
  MonitorLine monitorLine;         // the current line, read by the handlers it is routed to
  ShortText<8> lineTag{"Hrd:"};    // tag of the current line ("Pos:", "BCN:", ...), shown on row 25
  int viewRingIndex = 0;           // VIEW ring slot of the next line (0..20, wraps: the oldest)
  std::string pendingLine;         // a second packet split off by the ARNAV reader
  bool duplicatePacket = false;    // the packet's text equals the end of its station's LATEST text
  std::string rowPreview;          // the line waiting to be shown on row 25 (DTR on)
  std::string row25Text;           // row 25 as the dispatcher last left it
  LineSource lineSource = LineSource::Radio;  // where the current line came from
  bool lineHeardBefore = false;    // the other source gave the same packet within 30 s: not counted again
  std::array<char, kViewRingSlots> viewRingSource{};  // per VIEW ring slot: 'R' radio, 'F' feed, lower case a copy
  std::vector<HeardCopy> heardCopies = std::vector<HeardCopy>(kHeardCopySlots);  // allocated once

  // ---- list screens (packets/) ----
  int latestPageStart = 0;         // first index shown on LATEST, heard-log, digipeater screens
  int plistPageStart = 0;          // first P-list index shown on POSITIONS
  int allPageStart = 0;            // first ALL index shown on the ALL screen
  int pageEnd = 0;                 // last list index shown on the current page
  bool fullLines = false;          // LATEST prints whole 120-column records (the ">" key)
  float markerX = 131, markerY = 62;  // list marker point, pixels (the heading line)
  PixelMark markerPixel;           // where the list marker circle was last drawn

  // ---- backups and logs (files/) ----
  std::string currentBackupName;  // last loaded backup named FREQ... or HF...; the next save's default
  bool logForced = false;         // the next track-history or beacon-log write happens with the log off
  GatheredLog trackLogWaiting;    // track-history lines handed over within 10 s of its last write
  GatheredLog beaconLogWaiting;   // beacon-log lines handed over within 10 s of its last write

  // ---- digipeater paths (xmit/) ----
  std::array<Record64, kPathSlots> pathTable;  // stored UNPROTO paths, 1..13 used

  // ---- run-time bookkeeping (core/) ----
  std::string configFileName = "\\CFIG62.VEX";  // "\CFIG62." + extension
  std::string currentFileName = "";             // file being opened; "COMM" after start-up
  int lastErrorCode = 0;                        // cleared at the top of every main-loop pass
  int errorCount = 0;                           // trapped errors since start-up
  bool errorTrapEnabled = true;                 // off after the 888 wind-alarm entry
  bool terminalActive = false;                  // the TNC terminal is running
  std::string lastKey = "";                     // last key read, upper case
  float lastKeyTime = 0;                        // clock s of the last key (or of start-up)
  std::string lastInput;                        // last text typed in the prompt box
  std::string heldNotice;                       // row-25 notice shown again after the key's command
};

extern AppState app;

// Gives `app` its start-up values again (used at start-up and by tests).
void resetAppState();
