// The CAP grid overlay: the chart table, the grid lines, the chart boxes and the cell numbers.
#include "map/cap_grid.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "map/map_draw.h"
#include "map/projection.h"
#include "platform/console.h"

namespace {

// Lays a grid of quarter-degree cells over the map, with the boxes of the charts that a text table
// lists. drawCapGrid is the way in: it fills app.capCharts from the file when needed, and the
// other functions read the charts from there. capChart parses a record afresh at each call, so no
// parsed copy has to be kept in step with the table. Longitudes count positive to the west, so a
// chart's west edge is the larger number.
constexpr std::string_view kChartFile = "CAPGRID.dat";
constexpr float kFarPixel = 9999;      // lines are placed until they lie this far out
constexpr float kLineStep = 0.125f;    // degrees between the lines around the centre
constexpr float kCellDegrees = 0.25f;  // a cell is a quarter degree each way
constexpr int kLineColour = 13;
constexpr int kChartColour = 14;
// One bit in four is set, so a line in this style shows one pixel in four.
constexpr uint16_t kDotted = 0x1111;

// The first record doubles as the loaded mark. A table that starts with another chart would be
// read again at each drawCapGrid.
bool tableLoaded() { return startsWith(app.capCharts[0].view(), "ALB"); }

// The lines every eighth of a degree out from the whole degrees next to the centre, a pair at a
// time (one on each side) until both lie past pixel 9999.
void drawGridLines() {
  const float range = app.mapView.range;
  const float baseLon = std::floor(app.mapView.longitude);
  const float baseLat = std::floor(app.mapView.latitude);
  const int bottom = mapPixel(350 * app.verticalScale);
  // Counting whole steps gives k without a running sum and bounds the loop at 360 / 0.125 = 2880
  // even if the break is not reached. Even steps are quarters: step 2 is 0.25 degrees and solid,
  // step 3 is 0.375 and dotted.
  for (int step = 0; step <= static_cast<int>(360 / kLineStep); ++step) {
    const float k = static_cast<float>(step) * kLineStep;
    const float xEast = lonToX(baseLon - k), xWest = lonToX(baseLon + k);
    if (xEast > kFarPixel && xWest < -kFarPixel) break;
    const bool quarter = step % 2 == 0;
    if (!quarter && range > 16) continue;  // eighths are not visible above 16 miles
    const uint16_t style = quarter ? 0xFFFF : kDotted;
    drawLine(mapPixel(xEast), 0, mapPixel(xEast), bottom, kLineColour, LineShape::Line, style);
    // At step 0 both sides are the same line, so it is drawn once.
    if (step > 0) drawLine(mapPixel(xWest), 0, mapPixel(xWest), bottom, kLineColour, LineShape::Line, style);
  }
  for (int step = 0; step <= static_cast<int>(180 / kLineStep); ++step) {
    const float k = static_cast<float>(step) * kLineStep;
    const float ySouth = latToY(baseLat - k), yNorth = latToY(baseLat + k);
    if (ySouth > kFarPixel * app.verticalScale && yNorth < -kFarPixel * app.verticalScale) break;
    const bool quarter = step % 2 == 0;
    if (!quarter && range > 16) continue;
    const uint16_t style = quarter ? 0xFFFF : kDotted;
    drawLine(0, mapPixel(ySouth), 640, mapPixel(ySouth), kLineColour, LineShape::Line, style);
    if (step > 0) drawLine(0, mapPixel(yNorth), 640, mapPixel(yNorth), kLineColour, LineShape::Line, style);
  }
}

// Row 1 is the northernmost and column 1 the westernmost. With north 40 and west 77, cell (1, 1)
// is labelled from its corner at 39.75, 76.75.
void numberCells(const CapChart& chart) {
  for (int r = 1; r <= chart.rows; ++r) {
    for (int c = 1; c <= chart.columns; ++c) {
      char number[16];
      std::snprintf(number, sizeof number, "%3d", capCellNumber(chart, r, c));
      // The label ends left of the cell's south-east corner, one row up: inside its lower right.
      drawMapLabel(lonToX(chart.west - static_cast<float>(c) * kCellDegrees),
                   latToY(chart.north - static_cast<float>(r) * kCellDegrees), number, 1);
    }
  }
}

}  // namespace

// The far edges follow from the cell counts: north 40 with 16 rows gives south 36, west 77 with 28
// columns gives east 70. A record with a blank name or no cells is not valid, and callers must
// test that before using the edges.
CapChart capChart(int index) {
  CapChart chart;
  if (index < 0 || index >= kCapChartCount) return chart;
  const CapChartRecord& r = app.capCharts[static_cast<size_t>(index)];
  chart.name = trimRight(capChartName(r));
  chart.north = static_cast<float>(leadingNumber(capChartNorthText(r)));
  chart.west = static_cast<float>(leadingNumber(capChartWestText(r)));
  chart.columns = static_cast<int>(leadingNumber(capChartColumnsText(r)));
  chart.rows = static_cast<int>(leadingNumber(capChartRowsText(r)));
  chart.south = chart.north - static_cast<float>(chart.rows) * kCellDegrees;
  chart.east = chart.west - static_cast<float>(chart.columns) * kCellDegrees;
  chart.valid = !chart.name.empty() && chart.columns > 0 && chart.rows > 0;
  return chart;
}

int loadCapCharts() {
  // Cleared first, so a shorter file leaves no charts of an earlier load in the last slots.
  for (auto& record : app.capCharts) record = CapChartRecord();
  if (copyShippedFile(shippedDataDirectory("maps", kChartFile), kChartFile) < 0) {
    showRow25(" No CAPGRID.dat here and none copied: the CAP grid is drawn without its charts ", 12);
    return 0;
  }
  std::vector<std::string> lines;
  if (readTextFile(kChartFile, lines) != 0) return 0;
  int count = 0;
  for (const std::string& line : lines) {
    if (count == kCapChartCount) break;
    // Blank lines use up no slot, so the charts stay packed from index 0.
    if (trimRight(line).empty()) continue;
    app.capCharts[static_cast<size_t>(count++)].assign(line);
  }
  if (count < kCapChartCount)
    showRow25(" CAPGRID.dat holds " + std::to_string(count) + " of " + std::to_string(kCapChartCount) +
                  " charts ",
              12);
  return count;
}

// The comparisons are strict, so a point exactly on an edge is in no chart. Where charts overlap,
// the last one in the table wins; -1 means none.
int capChartAt(float lat, float lon) {
  int found = -1;
  for (int i = 0; i < kCapChartCount; ++i) {
    const CapChart chart = capChart(i);
    if (chart.valid && chart.west > lon && lon > chart.east && chart.north > lat && lat > chart.south)
      found = i;
  }
  return found;
}

// Counts from 1 along each row: with 28 columns, row 2 column 3 is 28 + 3 = 31.
int capCellNumber(const CapChart& chart, int r, int c) { return (r - 1) * chart.columns + c; }

void drawCapGrid() {
  if (!tableLoaded()) loadCapCharts();
  const float range = app.mapView.range;
  if (range <= 64) drawGridLines();
  if (app.currentScreen != "MAP") return;

  for (int i = 0; i < kCapChartCount; ++i) {
    const CapChart chart = capChart(i);
    if (!chart.valid) continue;
    drawLine(mapPixel(lonToX(chart.west)), mapPixel(latToY(chart.north)), mapPixel(lonToX(chart.east)),
             mapPixel(latToY(chart.south)), kChartColour, LineShape::Box);
    if (range > 64) drawMapLabel(lonToX(chart.east), latToY(chart.south), chart.name, 1);
  }
  const int under = capChartAt(app.cursorLat, app.cursorLon);
  if (range <= 64 && under >= 0) numberCells(capChart(under));
}
