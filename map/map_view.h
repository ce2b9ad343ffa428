// The map view: recalling a preset view and redrawing the map on screen. The key dispatcher calls
// recallPresetView for the digits 1, 3, 5, 7, 9; showMap calls redrawMap. The rest of the map
// list and drawing commands are in map/map_list.h and map/map_draw.h.
#pragma once

// Recalls preset view `slot` (1, 3, 5, 7, 9) when its latitude is not 0, and selects and shows the
// map for it; an empty slot does nothing.
void recallPresetView(int slot);
// Redraws the slot in use for app.mapView: clears the screen (unless the overlay asked not to),
// vectors through the line-code filter, labels, scale bar, features legend, map borders, the
// track-memory note and the lock frame. Counts one use of the slot.
void redrawMap();
