// What the station lists and the position store hand up to the layers above them: drawing a
// changed station on the map or its line on a list screen, the weather line, writing out the
// track history and the beacon log. The wiring fills the table once at start-up (installStationHooks in app/); an
// empty slot does nothing, so the lists work on their own in tests of the lower layers.
#pragma once

#include "base/fixed_text.h"

struct StationHooks {
  // Before P-list entry `index` is replaced by a new report: the old symbol drawn in blue.
  void (*oldPositionReplaced)(int index, const Record80& oldRecord) = nullptr;
  // After entry `index` changed: the map, the positions screen or row 24 shows it; the street-map
  // file follows the own station.
  void (*positionShown)(int index) = nullptr;
  // A report of entry `index` was stored: the weather line follows the station it shows.
  void (*reportStored)(int index) = nullptr;
  // One entry plotted on the map as it stands (an own object about to be sent).
  void (*plotEntry)(int index) = nullptr;
  // The track memory holds 198 records: written out to a history file before it drops any.
  void (*trackMemoryFull)() = nullptr;
  // ALL is about to drop records the beacon log does not hold yet (allLogDue was just set): written
  // out before the oldest goes. Without it the housekeeping pass writes the log later.
  void (*allListFull)() = nullptr;
};

// The one table; set by the wiring, read by the lists, the position store and the transmitters.
StationHooks& stationHooks();
