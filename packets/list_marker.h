// The list marker of the LATEST, heard-log, digipeater and positions screens. The list screens
// place it; the Up and Down keys move it; the list commands of the cursor code read the entry
// under it.
#pragma once

constexpr int kMarkerLatestX = 131;  // LATEST and positions screens
constexpr int kMarkerHeardX = 76;    // heard log and digipeater list
// Each time one of those screens is shown: the marker on the heading line at column pixel x.
void placeListMarker(int x);
// Moves the marker d lines (-1, 0 or 1) and draws it (circle radius 4, colour 14).
void moveListMarker(int d);
struct MarkerEntry {
  int index;  // list index under the marker, -2 when none
  int row;    // text row under the marker
};
MarkerEntry entryAtMarker(int pageStart);
