// Plotting one P-list entry on the map: its colour (type, age, WIDE, weather alarm, own objects),
// dead reckoning of moving stations, the area-object corners, the figure (none in the DFS pass),
// the course line, the callsign label, and a DF station's bearing line and the range circle
// (map/df_plots.h). showMap, the station hooks, the track replay and the objects code call it. The
// last replayed course line is app.replayLine.
#pragma once

#include <string>

#include "base/fixed_text.h"

// What plotStation reads from a record besides its position.
struct CourseSpeed {
  float course = 0;
  float speed = 0;      // plus 1000 when column 48 is "1"
  int commentColumn = 45;
};
// Course and speed of a record: columns 45-47 and 49-51 when column 48 is "/", "@" or "1" (a
// field of "%" reads 0), comment from column 53; otherwise 0 and 0 with the comment at column 45
// (53 for a DF station "\" or a power-height-gain code in columns 45-51).
CourseSpeed readCourseSpeed(const Record80& record);

// The colour a record is drawn in (the colour rules in order, later ones winning): 12, type
// "@"/"!"/"z" 15, "*" 13, "[" or "/" 7, "_" 6; variant 1 in DX mode 12, variant 2 (the old
// position) 1; weather symbol 9; "WIDE" in columns 45-48 or 53-56 10; the weather alarm test;
// received more than 2 hours ago while fading is on 8; own object "+" 14; replay 11.
int stationColour(const Record80& record, bool replay, int variant);

// Plots one entry (see the header comment): nothing for a 0, 0 position or when the display
// restriction `filterCode` (0 none, 'L' latest only, else one symbol) keeps it off; `marked`
// always shows it. `replay` erases the previous replayed course line first. colourIndex is for
// the power-height-gain and DF drawings. variant: 0 normal, 1 new position, 2 old position.
void plotStation(const Record80& record, bool replay, bool marked, char filterCode, int colourIndex,
                 int variant);

// The callsign beside a symbol at (x, y): columns 1-9 of `record` three columns right of it,
// cut at the right edge; skipped near the edges, for the range symbols at small ranges, for the
// blank symbol, and for old reports while the J key's restriction runs. `age` is in hours.
void drawCallLabel(int x, int y, char symbol, float age, bool marked, const Record80& record);

// ---- the position store's two map calls (the map is on screen) ----

// Before P-list entry `index` is replaced: its old record redrawn as a blue mark (variant 2).
void plotOldPosition(int index, const Record80& oldRecord);
// After entry `index` changed: the entry plotted (variant 1) and, when it is the tracked station,
// the map re-centred on it (autoTrack, then selectMap when the view changed).
void plotPositionChange(int index);
