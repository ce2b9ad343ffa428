// The records of the map subsystem that live in AppState: map files held in the four map slots,
// the map list entries, the FEATURES switches, the drawing-string pen, the replayed course line
// and the CAP grid chart table. The map code in map/ reads and writes them; nothing else does.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/fixed_text.h"

constexpr int kMapSlotCount = 4;      // maps held in memory, slots 0..3
constexpr int kMapRecordLimit = 3000; // vector records per map, 1..3000; more are not kept
constexpr int kMapLabelLimit = 99;    // labels per map, 1..99; more are not kept

using MapName = FixedText<12>;  // a map list name, 12 columns, space padded

// One vector record. A point has x != 0 (map units east of the origin) and y (units south, already
// multiplied by verticalScale); a control record has x == 0 and the line colour code in y.
struct MapRecord {
  int16_t x = 0;
  int16_t y = 0;
};
inline bool isControlRecord(const MapRecord& r) { return r.x == 0; }

struct MapLabel {
  FixedText<12> name;    // label text; "$" + symbol code + colour character + text draws a symbol
  float latitude = 0;    // degrees, north positive
  float longitude = 0;   // degrees, west positive
  float maxRange = 0;    // shown while the range is at most this
};

struct MapSlot {
  MapName name;             // map list name of the map held; all blanks = free
  float originLat = 0;      // file line 1
  float originLon = 0;      // file line 2
  float unitsPerDegree = 0; // file line 3
  int useCount = 0;         // redraws since the last replacement pass
  std::array<MapRecord, kMapRecordLimit + 1> records{};  // 1..count used
  int count = 0;
  std::array<MapLabel, kMapLabelLimit + 1> labels{};     // 1..labelCount used
  int labelCount = 0;
};

constexpr int kMapListLimit = 170;  // map list entries 1..170; reading stops at 170 accepted entries

struct MapListEntry {
  MapName name;     // map file name in MAPS, 12 columns
  float lat = 0;    // centre of the covered area, degrees north
  float lon = 0;    // degrees, west positive
  float range = 0;  // half the covered height in minutes of latitude; the map's natural range
};

// The FEATURES switches; all on at start-up except dim and tint.
struct MapFeatures {
  bool all = true;       // A: false draws no map vectors
  bool borders = true;   // B: false hides line code 6
  bool calls = true;     // C: callsigns beside station symbols
  bool dim = false;      // D: line codes above 8 drawn 8 lower
  bool headings = true;  // H: course lines of moving stations
  bool labels = true;    // L: false hides map labels
  bool roads = true;     // R: false hides line codes 4, 7 and 12
  bool water = true;     // W: false hides line code 3
  bool tint = false;     // T: text colour 8 on a light background (not on CGA)
};

// The pen of the drawing-string language.
struct PenState {
  double x = 0;
  double y = 0;
  int colour = 15;
  double angle = 0;  // degrees, counter-clockwise
};

// The CAP grid chart table: one sectional chart a record, each a line of CAPGRID.dat. The south
// edge is north - rows / 4, the east edge west - columns / 4.
constexpr int kCapChartCount = 37;  // charts 0..36; lines past the 37th are not read
using CapChartRecord = FixedText<24>;
inline std::string_view capChartName(const CapChartRecord& r) { return col(r, 1, 6); }
inline std::string_view capChartNorthText(const CapChartRecord& r) { return col(r, 8, 12); }    // degrees N
inline std::string_view capChartWestText(const CapChartRecord& r) { return col(r, 14, 18); }    // degrees W (+)
inline std::string_view capChartColumnsText(const CapChartRecord& r) { return col(r, 20, 21); } // west to east
inline std::string_view capChartRowsText(const CapChartRecord& r) { return col(r, 23, 24); }    // north to south

// The course line last drawn by the track replay (erased before the next one).
struct CourseLine {
  bool drawn = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
