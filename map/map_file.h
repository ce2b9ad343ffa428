// Map files and the four in-memory map slots: reading a map file (header, vector records, control
// records, label section) into a slot, the replacement rule that frees a slot for a new map, and the
// slot bookkeeping (next slot, slot in use, locked slot, the no-clear flag), all in AppState and
// read through the accessors below; showMap loads, redrawMap draws.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/fixed_text.h"
#include "base/map_records.h"
#include "platform/console.h"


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
