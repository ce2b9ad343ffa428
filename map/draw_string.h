// The drawing-string pen: a small vector language (U D L R E F G H M B N C TA, blanks and letter
// case ignored) in which the glyphs and several symbol figures are written. The pen's position,
// colour and rotation are app.pen; drawSymbol and the glyphs use them.
#pragma once

#include <string_view>

#include "base/map_records.h"

// Plots one point and puts the pen there in that colour (a drawing string then starts from it).
void penPlot(int x, int y, int colour);
// Puts the pen at a point in a colour without drawing anything.
void penMoveTo(int x, int y, int colour);

// Runs a drawing string from the pen's current point, colour and rotation:
//   U n, D n, L n, R n   line n pixels up, down, left, right (n defaults to 1)
//   E n, F n, G n, H n   diagonal up-right, down-right, down-left, up-left
//   M x,y                line to a point, relative when x carries a sign ("+" or "-")
//   B, N (prefixes)      the next movement only moves the pen / draws and returns
//   C n                  pen colour n
//   TA n                 following movements turned n degrees counter-clockwise (-360..360)
// Rotation keeps shapes round on the screen's tall pixels. Unknown characters are skipped.
void drawString(std::string_view commands);

// The pen, for tests and callers that continue from where a string ended.
PenState penState();

// Turned moves leave the pen between pixels, and each line is drawn between its ends rounded to
// the nearest pixel. The same moves made from another whole-pixel start round the same, moved,
// unless an end lies within a rounding error of halfway between two pixels. penRoundingMargin is
// the least distance from halfway of the ends of the lines drawn since watchPenRounding (0.5
// when every end was a whole pixel).
void watchPenRounding();
double penRoundingMargin();
