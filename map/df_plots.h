// The DF and range-circle drawings on the map: a DF station's bearing line and the range circle of
// the plot mode (the last step of plotStation), the DFS plot by signal strength that each redraw
// draws while a DF plot is on, the fade-point geometry, and the PLOTS items that switch them on.
// The plot modes are app.phgPlotMode and app.dfPlotMode; the space bar turns them off.
#pragma once

#include "base/fixed_text.h"

// plotStation's last step for a plotted record at lat, lon drawn in `colour`: the bearing line of
// a DF station ("\") while Headings is on, and the range circle while a plot mode is on.
void plotDfDrawings(const Record80& record, float lat, float lon, int colour);

// The bearing line: colour 14 from the station 4 x the range (at most 512 miles) along its
// bearing (columns 53-55), solid for range-and-quality 8 and up, else dotted 4^RQ - 1 (nothing
// for 0); only for a bearing above 0 and hits/range/quality digits of at least 1.
void drawBearingLine(const Record80& record, float lat, float lon);
// The range circle of the station's code (its own or a default): centred range / 3 toward its
// best direction; in the DFS pass filled in the colour of its signal strength, otherwise an
// outline in `colour`; none after the DFS pass for a station with a DFS code.
void drawRangeCircle(const Record80& record, float lat, float lon, int colour);

// The DFS plot of a PLOTS item (D and O: strengths 1 to 9, then 0; H: 1 to 9; N: 0): every entry
// with a DFS code of that strength plotted in the DFS pass, the strongest over the weaker and
// the not-heard last; the plot mode is after-DFS afterwards. showMap calls it after the redraw.
void plotDfsStations(char item);
// PLOTS D, O, H, N: the map redrawn without its vectors (O over the map on screen) with the DFS
// plot of that item, on every redraw until the space bar.
void dfsPlotCommand(char item);
// PLOTS PwrHtGn: every station's range circle, the map redrawn without its vectors.
void phgPlotCommand();
// PLOTS FadeDF: a white circle on every fade point, and for every two points of the same call and
// pass the line between them, a green circle at its middle and its dashed perpendicular bisector.
void plotFadePoints();
