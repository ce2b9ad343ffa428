// Drawing the map screen: the full redraw (vectors through the line-code filter, labels, scale bar,
// features legend, borders, track-memory note, lock frame), map labels and "$" symbol labels, the
// and the map borders. showMap (map/map_view.h) calls redrawMap.
#pragma once

#include <string_view>

// The colour map text is printed in: 15, or 8 while Tint is on (symbol marks test it).
int mapTextColour();

// The FEATURES switches are app.mapFeatures. The PLOTS menu sets app.plotsHideVectors while a DF,
// overlay, heard, not-heard or power-height-gain plot is on: the redraw then draws no map vectors;
// the space bar clears it.

// The line code filter met at a control record: whether lines of `code` are drawn, and the code
// lowered by 8 above 8 while Dim is on or the map borders are shown. `bordersShown` comes from
// the map list.
struct LineStyle {
  bool visible;
  int colour;
  bool dashed;  // the filtered code is 8
};
LineStyle filterLineCode(int code, bool bordersShown);

// Prints the labels of the slot in use whose maximum range is at least the range (unless Labels
// is off). Called by redrawMap and the FEATURES menu.
void drawMapLabels();
// Places one label with its text ending just left of (x, y), rowShift text rows higher; a text
// "$" + code + colour + rest first draws that symbol at (x, y) and then prints the rest. Also used
// for the map names on borders.
void drawMapLabel(float x, float y, std::string_view text, int rowShift);

// The lock frame from (1, 1) to (639, 336 x verticalScale); colour 0 erases it.
void drawLockFrame(int colour);

// The centre crosses of the maps near the range and, while the borders are shown, their frames and
// names; called at the end of every redraw and by the B, H and F3 commands.
void drawMapBorders();
// Redraws the slot in use for app.mapView: clears the screen (unless the overlay asked not to),
// vectors through the line-code filter, labels, scale bar, features legend, map borders, the
// track-memory note and the lock frame. Counts one use of the slot.
void redrawMap();
