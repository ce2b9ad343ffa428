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

// Whether the figure of `code` is drawn by calls at fixed offsets from its place for one turn
// (figureTurn), so that drawn elsewhere at that turn it is the same drawing moved (while the pen
// starts unturned): all but the range-scaled marks and the area objects. The turned aircraft
// moves its pen between pixels, which rounds the same at every place only where no point it
// draws lies halfway between two (penRoundingMargin tells).
bool figureMovesWithPlace(char code);

// The degrees the figure of `code` is turned by for a course: minus the course cut to whole
// degrees for the aircraft (0 when that falls outside -360..0), 0 for every other figure. A
// figure depends on its course only through it.
int figureTurn(char code, float course);

// The text that turns the aircraft figure to a course: "TA" and its figureTurn.
std::string rotationText(float course);
