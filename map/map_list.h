// The map list and map selection: reading the map list file, choosing the map that fits the view,
// showing it (load, redraw, replot), the borders and hierarchy display, the stored views, Altmap,
// Overlay, Lock, changing the map list, the view that fits all stations, and the start-up load that
// copies the default map set into a new station directory. The list, the current and alternate
// map, the border switches and the station-display restriction are in AppState, read through the
// functions below.
#pragma once

#include <string>

#include "map/map_file.h"
#include "platform/console.h"


const MapListEntry& mapListEntry(int index);  // 1..mapListCount()
int mapListCount();
int currentMap();    // index of the map in use
int alternateMap();  // the map chosen before currentMap by the last selection
// The name of the map in use, trailing blanks removed.
std::string currentMapName();

// Border display switches; both false at start-up, cleared by the space bar and on leaving the map.
bool bordersShown();
bool hierarchyShown();
// Clears the map drawing switches (borders, hierarchy); called when the operator leaves the map.
void resetMapDrawingSwitches();

// The station-display restriction: 0 none, 'L' only the latest stations, else one symbol code.
// plotStation takes it as its filter code; Altmap and the space bar lift it.
char displayRestriction();
void setDisplayRestriction(char code);

// Reads the file named by app.mapListFileName into the list and presetViews slot 1, then selects
// and shows a map. A missing file keeps the old list ("FILE NOT FOUND") when a map centre exists,
// and otherwise ends the program. Called at start-up and by changeMapList.
void readMapList();
// Start-up step 10: when the station directory holds no map list, copies the default set
// (MAPLIST.VEX and MAPS) into it from the program's data directory and says so on row 25; then
// readMapList. A copy that fails (a full disk) leaves nothing half-copied, says why in plain words
// and ends the program once Enter is pressed.
void loadMapListAtStartUp();
// The directory the default map set is copied from ("" when none is found): the maps of the
// shipped data (shippedDataDirectory).
std::string defaultMapSetDirectory();
// Copies MAPLIST.VEX and the files of MAPS from `sourceDir` into the station directory, never
// replacing a file already there, the map list last.
CopyResult copyDefaultMapSet(const std::string& sourceDir);

// ---- the view commands, one per key ----
void endKey();                     // End: the saved view
void saveViewCommand();            // MAP S: store the view in preset slot 3, 5, 7 or 9
void fitAllStations();             // F9: a view that holds every station
void altMapCommand();              // MAP A: swap to the alternate map
void overlayCommand();             // MAP O: the alternate map drawn over the one on screen
void lockCommand();                // MAP L: lock or unlock the map on screen
void bordersCommand();             // MAP B: borders of the listed maps
void hierarchyCommand();           // MAP H: borders as a hierarchy
void halveBorderRangeKey();        // F3
void doubleBorderRangeKey();       // F4
void clearMapOverlaysKey();        // space: borders, plots and restriction off, fresh map
void redrawKeepingOverlaysKey();   // # and *: fresh map, overlays kept
void changeMapList();              // FILE C: another map list extension
