// Station and object figures: drawSymbol draws the figure of one symbol code (column 44 of a
// P-list record) centred on a pixel, including the numbered and lettered figures, the range-scaled
// marks and the area objects. Called by plotStation, the "$" map labels, the display-restriction
// legend and the symbol chart; draws only, keeps no state.
#pragma once

#include <string>

// Draws the figure of `code` at pixel (x, y) in `colour`. For ordinary symbols courseOrY2 is the
// course in degrees (0 north, clockwise; the aircraft turns to it) and speedOrX2 is ignored. For
// the area object "l", (speedOrX2, courseOrY2) is the second corner in pixels and the colour
// carries two digits: the area type (colour modulo 10) and the colour (colour / 10); an area
// without a second corner (both 0) draws nothing. Codes without a figure plot one pixel. Some
// figures use fixed colours (fire, sun, flags, the storm's bolt).
void drawSymbol(char code, float courseOrY2, float speedOrX2, int x, int y, int colour);

// Whether the figure of `code` is drawn by calls at fixed offsets from its place, whatever the
// course, so that drawn elsewhere it is the same drawing moved (while the pen is not turned): all
// but the aircraft (turned to its course), the range-scaled marks and the area objects.
bool figureMovesWithPlace(char code);

// The text that turns the aircraft figure to a course: "TA" and minus the course, or "TA 0" when
// that falls outside -360..0.
std::string rotationText(float course);
