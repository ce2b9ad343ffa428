// The map view: choosing and showing the map for app.mapView (select, then find or load, redraw
// and plot), the preset views, the zoom keys and the FEATURES menu. Every view change ends in
// selectMap. Called by the key dispatcher, the menus, the cursor code and the view commands of
// the map list; the list reading is in map/map_list.h, the drawing in map/map_draw.h.
#pragma once

// Picks currentMap and alternateMap for app.mapView (the last fitting entry in list order wins),
// sets app.currentScreen to "MAP" and the projection's cosLat, then showMap. Every view change
// ends here.
void selectMap();
// Finds or loads the current map, clamps the range to 0.125..8192, redraws, puts the cursor on the
// centre, draws the DF plot while one is on, replots every P-list entry and re-hooks a hooked
// station.
void showMap();
// The map screen drawn again at the view it has, as a view change shows it (map, cursor and
// read-out, every station): app.currentScreen becomes "MAP", then showMap. Leaving the help pages
// and the CONTROLS items that redraw the map end here.
void showMapScreen();
// Plots every P-list entry from 0 (the own station) to the last, with the display restriction.
void plotAllStations();

// Recalls preset view `slot` (1, 3, 5, 7, 9) when its latitude is not 0, and selects and shows the
// map for it; an empty slot does nothing.
void recallPresetView(int slot);

// The zoom keys: range x factor, map centre to the cursor, selectMap. PgUp 2, PgDn 0.5,
// Ctrl-PgUp 8, Ctrl-PgDn 0.125, Home 1. The caller keeps them for screens that do not page a list.
void zoom(float factor);
void zoomOutKey();     // PgUp
void zoomInKey();      // PgDn
void zoomOutFarKey();  // Ctrl-PgUp
void zoomInFarKey();   // Ctrl-PgDn
void recentreKey();    // Home

// The FEATURES item of the MAP menu: one key toggles a switch, then the map is redrawn, the
// stations replotted, or the labels printed again, as the switch needs.
void featuresMenu();
