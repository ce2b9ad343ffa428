// The map cursor and its read-out, the hooked station and its panel, stepping and going to
// stations, re-positioning, the list marker of the list screens and the commands Enter opens
// there, Find, the tracked station and the alarm display. Called by the key dispatcher, the menus,
// the main loop, showMap and the station hooks. Its state is in AppState: the cursor and
// highlight pixels, the cursor position text, the step index, the help window line, and the
// indexes shared with other code (hookedIndex, trackedIndex, alarmIndex, plistIndex, latestIndex).
#pragma once

#include <string>
#include <vector>

// ---- calls of the main loop and the key handler ----

// The cursor read-out once 0.1 s passed without a key (main loop): drawCursor on the map screen.
void refreshCursorReadout();
// Leaving the map screen: no station hooked, the map drawing switches (borders) reset.
void clearSelectedStation();
// The alarm station shown once (housekeeping pass): gotoStation(index) for a valid index.
void bringStationOnScreen(int index);

// ---- cursor ----

// Erases the old cursor circle, draws the new one (radius 4, colour 14) at the cursor position,
// refreshes the cursor position text and, when more than 0.1 s passed since the last key, the
// read-out at rows 1-3 ("Rng", "Lat", "Lon"); otherwise sets app.cursorReadoutPending.
void drawCursor();
// The cursor as latitude text + "/" + longitude text, as of the last drawCursor.
const std::string& cursorPositionText();

// ---- hooked station and panel ----

// Enter on the map: hooks the last P-list entry within range x 0.0008 degrees of the cursor
// (both axes, strict), unhooks it when it is the hooked one, or says "Nothing found...".
void hookAtCursor();
// Puts the cursor on entry i (on the map centre for a 0, 0 position) and shows its panel on
// rows 22-25: "Cursr@ "/"Hooked ", the call or raw header, "Pos:", "Bcn:", the heard counts.
void showStationPanel(int i);
// + and -: the next or previous entry (wrapping), its panel, and a warning when it is off screen.
void stepStation(int d);
// The cursor to entry i, the map re-centred on it unless the last key was "G", then its panel.
void gotoStation(int i);
// Ins while hooked: entry plistIndex with the cursor position goes through the record editor;
// confirmed, it is stored (column 18 "+" for entries above 0: an own object), goes through
// positionChanged and is sent at once; then unhooked and shown. Not confirmed, nothing changes.
void repositionHooked();

// ---- tracking ----

// Re-centres the view on a moving station when forced or when it is the tracked one
// (trackedIndex == plistIndex) and it left the window (range / (75 cosLat) degrees across, 0.7 x
// range / 75 up and down): the centre jumps to 0.8 of the limit on the side it came from. Returns
// whether the view changed; the caller then runs selectMap.
bool autoTrack(bool force, float lat, float lon);

// ---- Enter on the list screens (the entry under the list marker, packets/list_marker.h) ----

// Enter on "POSITS": the CMDS menu for the entry under the marker.
void positionsCommands();
// Enter on the LATEST, heard-log and digipeater screens: the HOOKED COMMANDS menu.
void listCommands();
// OPERATIONS Find: a callsign (its first letters, any case) shown on the map, LATEST or positions;
// an answer of "[" and a grid locator centres the map on that square (range 64 to 512 miles).
void findStation();

// INPUTS My-pos: the operator edits the cursor position text, and the own station takes it
// through the record editor.
void enterMyPosition();

// ---- on-screen help window (rows 1-3), scrolled with Up and Down ----

// The HELP menu's On-screen item: sets app.helpScrolling and shows entries 1-3 of the help
// window texts (helpWindowLines). The key handler's next key other than Up, Down and F1 clears
// app.helpScrolling, and the next cursor drawing covers the window with the read-out.
void openHelpWindow();
// The first help line shown; 0 while the window is closed (app.helpScrolling off).
int helpTop();

// ---- the texts of the key window on the map ----

// The 40 texts of the small key window at the top left of the map (index 0..39), each at most 16
// characters. The window itself (rows 1-3, openHelpWindow, helpTop, Up and Down three lines at a
// time, cycling through entries 1-33) belongs to the cursor code (below). Index 0 is a
// heading that never scrolls into view; 34-39 are blank for the same reason.
constexpr int kHelpWindowLines = 40;  // key window texts 0..39
const std::vector<std::string>& helpWindowLines();

// ---- keys, one function per action ----

void enterKey();            // Enter
void insertKey();           // Ins: re-position the hooked station
void deleteKey();           // D: delete the hooked station, or the digipeater list
void goToTrackedKey();      // G
void nextStationKey();      // +
void previousStationKey();  // -
void escapeKey();           // Esc: cursor to the map centre
void cursorLeftKey();       // Left (5 map pixels)
void cursorRightKey();      // Right
void upKey();               // Up: help window, list marker or cursor
void downKey();             // Down
void farLeftKey();          // 4 (20 map pixels)
void farRightKey();         // 6
void farUpKey();            // 8
void farDownKey();          // 2
