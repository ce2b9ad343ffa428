// Grid squares over the map: the Maidenhead grid lines of the view and the locator of the map
// cursor, shown at row 4. Called by the PLOTS menu (GridSq) and the Alt-G grid report; draws on
// whatever screen is up and writes nothing in AppState.
#pragma once

#include <string>

// The grid lines across the whole screen, solid in colour 1: below a range of 600 miles on the
// meridians of every 2 degrees and on every whole degree of latitude (the squares), else every 20
// and 10 degrees (the fields). Placed outward from the map centre until they lie past pixel 9999.
void drawLocatorGrid();

// Draws the grid lines, shows " Grid-SQ " + the 6-character locator of the cursor (field and square
// in capitals, subsquare in small letters) at row 4 in a colour-10 box, and returns the locator.
std::string cursorLocator();
