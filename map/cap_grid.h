// The CAP grid overlay of air search teams: quarter-degree lines around the map centre, the boxes
// of the sectional charts of the chart table (CAPGRID.dat) and the numbers of the cells of the
// chart under the cursor, drawn over whatever the screen shows until the next redraw. Called by
// the PLOTS menu (CAP). Writes app.capCharts (the table, read on first use).
#pragma once

#include <string>

// One chart of the table, with its edges worked out; valid is false for an empty entry.
struct CapChart {
  std::string name;   // the label, trailing blanks removed
  float north = 0, south = 0;  // degrees, north positive
  float west = 0, east = 0;    // degrees, west positive
  int columns = 0, rows = 0;   // quarter-degree cells, west to east and north to south
  bool valid = false;
};
CapChart capChart(int index);

// Reads the chart table from CAPGRID.dat of the station directory (copied there from the shipped
// data when the station has none) into app.capCharts; a missing file leaves the table empty and a
// missing or short one is reported on row 25. Returns the number of charts read.
int loadCapCharts();

// The last chart of the table that holds the point strictly inside its edges; -1 when none.
int capChartAt(float lat, float lon);

// The number of the cell in row r (1 = north), column c (1 = west) of a chart: row by row.
int capCellNumber(const CapChart& chart, int r, int c);

// The overlay for app.mapView and the cursor. Lines only at a range of 64 miles or less: whole and
// quarter degrees solid, eighths dotted at 16 miles or less (not drawn above). On the map screen
// also the chart boxes in colour 14, named above 64 miles, and at 64 or less the cell numbers of
// the chart under the cursor, each at the lower right of its cell.
void drawCapGrid();
