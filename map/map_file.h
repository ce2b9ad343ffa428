// Map files and the four in-memory map slots: reading a map file (header, vector records, control
// records, label section) into a slot, the replacement rule that frees a slot for a new map, and the
// slot bookkeeping (next slot, slot in use, locked slot, the no-clear flag). The slots are private
// state of map_file.cpp, read through the accessors below; showMap loads, redrawMap draws.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/fixed_text.h"
#include "platform/console.h"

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

// Slot bookkeeping.
const MapSlot& mapSlot(int slot);
MapSlot& mutableMapSlot(int slot);  // redrawMap counts its use; tests build slots directly
int slotInUse();                    // the slot the last redraw drew (chosen by showMap)
void setSlotInUse(int slot);
int lockedSlot();                   // -1, or the slot every redraw uses while the map is locked
void setLockedSlot(int slot);       // also keeps app.mapLocked in step
bool noClearOnce();                 // the next redraw does not clear the screen
void setNoClearOnce(bool on);
bool everLoaded();                  // a map file has been opened at least once
int nextMapSlot();
// Empties all slots and resets the bookkeeping to its start-up state (start-up and tests).
void resetMapSlots();

// The highest slot holding the map of this name (all 12 columns compared), or -1.
int findMapSlot(const MapName& name);

// Loads the map list entry `name` into a slot (replacing the least used one once all four are
// taken): shows the loading banner on row 25, reads "MAPS\" + name (names starting "\" or "." or
// with a drive letter are used as they are) and sets slotInUse to that slot. A missing file leaves
// slotInUse 0 after a pause of 1 s, with lastErrorCode cleared. Writes the slot and bookkeeping.
void loadMap(const MapName& name);

// Reads up to n numbers from the current line of a file only (missing ones read as 0) and moves to
// the next line, so a short or long line never shifts the lines after it. The map list reader
// shares it.
void readNumbersOfLine(InputFile& file, float* out, int n);

// Reads an opened map file into a slot: origin, units per degree, the records (y scaled by
// app.verticalScale) and the label section. Used by loadMap; tests hand it lines directly.
void parseMapFile(InputFile& file, MapSlot& slot);
