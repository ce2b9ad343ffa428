// The drawings over the map: grid squares and the cursor's locator, the operator's locator entry
// in Find, range rings with the bearing and distance to the cursor, and the CAP grid (lines by
// range, chart boxes and names, the numbered cells of the chart under the cursor, the chart table).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "map/cap_grid.h"
#include "map/locator_grid.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "map/projection.h"
#include "map/range_rings.h"
#include "map/tracking.h"
#include "nav/locator.h"
#include "nav/position_text.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

class GridOverlaysTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    writeEmptyWorldMap(dir);
    readMapList();
    show(35.5f, 106, 64);
  }
  // The map at a view, the cursor on its centre.
  void show(float lat, float lon, float range) {
    app.mapView = MapView{lat, lon, range};
    selectMap();
  }
  static int pixel(float x, float y) { return getPoint(mapPixel(x), mapPixel(y)); }
  // Pixels of a colour down the screen column x (rows 0..349) or along the row y.
  static int inColumn(float x, int colour) {
    int n = 0;
    for (int y = 0; y < 350; ++y) n += getPoint(mapPixel(x), y) == colour;
    return n;
  }
  static int inRow(float y, int colour) {
    int n = 0;
    for (int x = 0; x < 640; ++x) n += getPoint(x, mapPixel(y)) == colour;
    return n;
  }
  void writeCharts(const std::vector<std::string>& lines) { writeFileLines(dir + "/CAPGRID.dat", lines); }
};

// ---- grid squares ----

TEST_F(GridOverlaysTest, CursorLocatorShowsTheSquareOfTheCursor) {
  show(39, 76.5f, 64);
  app.cursorLat = 38.98517f;
  app.cursorLon = 76.49083f;
  EXPECT_EQ(cursorLocator(), "FM18sx");
  EXPECT_EQ(screenRow(4).substr(0, 15), " Grid-SQ FM18sx");
  EXPECT_EQ(getPoint(126, 40), 10);  // the read-out box down to row 56
  EXPECT_EQ(getPoint(126, 56), 10);
}

TEST_F(GridOverlaysTest, GridLinesOnSquaresBelow600MilesAndOnFieldsAbove) {
  const struct {
    float range;
    float lon;  // a meridian, west positive
    bool line;
  } meridians[] = {
      {64, 106, true}, {64, 105, false}, {256, 108, true}, {256, 104, true}, {256, 107, false},
      {512, 100, true}, {512, 114, true}, {512, 109, false},
      {1024, 100, true}, {1024, 120, true}, {1024, 106, false}, {1024, 110, false},
  };
  for (const auto& c : meridians) {
    SCOPED_TRACE(testing::Message() << c.range << " " << c.lon);
    show(35.5f, 106, c.range);
    drawLocatorGrid();
    // Solid from the top row to the bottom one; a blue line crosses a blank map.
    EXPECT_EQ(inColumn(lonToX(c.lon), 1) >= 300, c.line);
  }
  const struct {
    float range;
    float lat;
    bool line;
  } parallels[] = {{64, 35, true}, {64, 36, true}, {64, 35.5f, false},
                   {1024, 30, true}, {1024, 40, true}, {1024, 35, false}};
  for (const auto& c : parallels) {
    SCOPED_TRACE(testing::Message() << c.range << " " << c.lat);
    show(35.5f, 106, c.range);
    drawLocatorGrid();
    EXPECT_EQ(inRow(latToY(c.lat), 1) >= 600, c.line);
  }
}

TEST_F(GridOverlaysTest, GridLinesStopAtTheEdgesOfTheGlobe) {
  show(0, 0, 8192);
  drawLocatorGrid();  // returns: the loops are bounded by the globe
  EXPECT_GE(inColumn(lonToX(180), 1), 300);
  EXPECT_EQ(inColumn(lonToX(200), 1), 0);
}

// ---- the operator's locator entry ----

TEST_F(GridOverlaysTest, FindWithALocatorCentresTheMapOnItsSquare) {
  const struct {
    const char* answer;
    float rangeBefore, rangeAfter;
  } cases[] = {{"[FM19", 16, 64}, {"[fm19", 256, 256}, {"[FM19la", 128, 128}, {"[FM19", 4096, 512}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    show(35.5f, 106, c.rangeBefore);
    typeLine(c.answer);
    findStation();
    // The square spread by the seed ABCD, as its position text reads back.
    Record80 record;
    setCol(record, 25, decodeLocator(std::string(c.answer) + "]", 0, "ABCD").position);
    char type, symbol;
    float lat = 0, lon = 0;
    parsePosition(record, type, lat, lon, symbol);
    EXPECT_FLOAT_EQ(app.mapView.latitude, lat);
    EXPECT_FLOAT_EQ(app.mapView.longitude, lon);
    EXPECT_NEAR(lat, 39.5, 0.5);
    EXPECT_NEAR(lon, 77, 1);
    EXPECT_EQ(app.mapView.range, c.rangeAfter);
    EXPECT_EQ(app.currentScreen, "MAP");
  }
}

TEST_F(GridOverlaysTest, FindRefusesABadLocatorAndSearchesShortAnswers) {
  typeLine("[ZZ99");
  findStation();
  EXPECT_EQ(app.mapView, (MapView{35.5f, 106, 64}));
  EXPECT_NE(screenRow(23).find("BAD GRID SQUARE [ZZ99]"), std::string::npos);
  typeLine("[FM");  // three characters: a station search
  findStation();
  EXPECT_NE(screenRow(23).find("STATION [FM NOT FOUND!"), std::string::npos);
  EXPECT_EQ(app.mapView, (MapView{35.5f, 106, 64}));
}

// ---- range rings ----

TEST_F(GridOverlaysTest, BearingAndDistanceFromTheCentreToTheCursor) {
  const float cosLat = mapCosLat();
  const struct {
    float dLat, dLon;  // cursor offset from the centre, degrees (longitude west positive)
    int bearing, miles;
  } cases[] = {
      {0, 0, 0, 0},
      {1, 0, 0, 73},
      {-1, 0, 180, 73},
      {0, 1 / cosLat, 270, 73},   // due west
      {0, -1 / cosLat, 90, 73},   // due east
      {0, 0.5f, 270, static_cast<int>(73 * 0.5f * cosLat)},
      {-0.5f, 0.5f / cosLat, 224, 51},  // south-west: 73 x 0.707; 57.3 a radian puts 45 at 45.002
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dLat << " " << c.dLon);
    app.cursorLat = app.mapView.latitude + c.dLat;
    app.cursorLon = app.mapView.longitude + c.dLon;
    const BearingDistance to = cursorBearing();
    EXPECT_EQ(to.bearing, c.bearing);
    EXPECT_EQ(to.miles, c.miles);
  }
}

TEST_F(GridOverlaysTest, RangeRingsWithTheReadoutBelow512Miles) {
  for (const float range : {64.0f, 256.0f, 512.0f, 2048.0f}) {
    SCOPED_TRACE(range);
    show(35.5f, 106, range);
    app.cursorLat = 36.5f;  // one degree north
    app.cursorLon = 106;
    rangeRings();
    // Rings of 196 and 98 pixels around the screen centre, whatever the range.
    EXPECT_EQ(getPoint(320 + 196, 175), 7);
    EXPECT_EQ(getPoint(320 - 98, 175), 7);
    const bool readout = range < 512;
    EXPECT_EQ(screenRow(4).substr(0, 14), readout ? " B/R 000 73 mi" : "");
    EXPECT_EQ(getPoint(126, 50) == 9, readout);
    // The dashed line runs north to the cursor: some pixels of it, not all.
    const int dashes = [&] {
      int n = 0;
      for (int y = mapPixel(latToY(36.5f)) + 1; y < 175; ++y) n += getPoint(320, y) == 7;
      return n;
    }();
    if (readout) {
      EXPECT_GT(dashes, 0);
      EXPECT_LT(dashes, 175 - mapPixel(latToY(36.5f)) - 1);
    }
  }
}

// ---- CAP grid ----

TEST_F(GridOverlaysTest, CapLinesByRange) {
  writeCharts({"ALBTST 10.00 010.0 04 04"});  // far away: no boxes on screen
  const struct {
    float range;
    bool quarters;  // whole and quarter degrees, solid
    int eighths;    // 0 none, 1 dotted
  } cases[] = {{64, true, 0}, {32, true, 0}, {16, true, 1}, {8, true, 1}, {128, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    show(35.6f, 106.3f, c.range);
    drawCapGrid();
    // Quarters at 106.25 and 106.5 W, eighths at 106.125 and 106.375 W (either side of the
    // centre), and across: 35.5 N and 35.625 N. Lines crossing a column add a few pixels to it.
    for (const float lon : {106.25f, 106.5f}) EXPECT_EQ(inColumn(lonToX(lon), 13) >= 330, c.quarters);
    for (const float lon : {106.125f, 106.375f}) {
      const int dots = inColumn(lonToX(lon), 13);
      EXPECT_EQ(dots > 350 / 8 && dots < 350 / 2, c.eighths == 1) << lon << " " << dots;
      if (c.eighths == 0) {
        EXPECT_LT(dots, 350 / 8);
      }
    }
    EXPECT_EQ(inRow(latToY(35.5f), 13) >= 620, c.quarters);
    const int across = inRow(latToY(35.625f), 13);
    EXPECT_EQ(across > 640 / 8 && across < 640 / 2, c.eighths == 1) << across;
  }
}

TEST_F(GridOverlaysTest, SmallRangesStillGetTheLinesNearTheCentre) {
  // At an eighth of a mile an eighth of a degree is thousands of pixels: the line of the whole
  // degree lies far east, the one just west of the centre is on screen.
  writeCharts({"ALBTST 10.00 010.0 04 04"});
  show(35.6f, 106.877f, 0.125f);
  const float x = lonToX(106.875f);
  ASSERT_GT(x, 0);
  ASSERT_LT(x, 640);
  drawCapGrid();
  EXPECT_GT(inColumn(x, 13), 40);  // dotted
}

TEST_F(GridOverlaysTest, CellNumbersOfTheChartUnderTheCursor) {
  // A chart of 8 columns and 4 rows, 36 N to 35 N, 107 W to 105 W.
  writeCharts({"ALBTST 36.00 107.0 08 04", "OTHER  36.00 105.0 08 04"});
  show(35.5f, 106, 64);
  app.cursorLat = 35.6f;  // row 2
  app.cursorLon = 106.4f; // column 3
  drawCapGrid();
  EXPECT_EQ(capCellNumber(capChart(0), 2, 3), 11);
  // Cell 11's number stands left of its south-east corner (106.25 W, 35.5 N), one row up.
  const float x = lonToX(107 - 3 * 0.25f), y = latToY(36 - 2 * 0.25f);
  const int row = mapPixel(y / 14 - 1), column = mapPixel(x / 8 - 3);
  EXPECT_EQ(screenRow(row).substr(static_cast<size_t>(column - 1), 3), " 11");
  // Every cell is numbered, the last one 32 in the south-east corner.
  const float xl = lonToX(105), yl = latToY(35);
  EXPECT_EQ(screenRow(mapPixel(yl / 14 - 1)).substr(static_cast<size_t>(mapPixel(xl / 8 - 3) - 1), 3), " 32");
  // Both chart boxes are drawn; the names are not at this range.
  EXPECT_EQ(pixel(lonToX(107), latToY(35.8f)), 14);
  EXPECT_EQ(pixel(lonToX(104.5f), latToY(36)), 14);
}

TEST_F(GridOverlaysTest, ChartsAboveRange64AreNamedBoxesWithoutLines) {
  writeCharts({"ALBTST 36.00 107.0 08 04"});
  show(35.5f, 106, 128);
  app.cursorLat = 35.6f;
  app.cursorLon = 106.4f;
  drawCapGrid();
  const float x = lonToX(105), y = latToY(35);
  EXPECT_EQ(screenRow(mapPixel(y / 14 - 1)).substr(static_cast<size_t>(mapPixel(x / 8 - 6) - 1), 6), "ALBTST");
  EXPECT_EQ(pixel(lonToX(107), latToY(35.5f)), 14);
  EXPECT_EQ(inColumn(lonToX(106.25f), 13), 0);
  EXPECT_EQ(inColumn(lonToX(106.25f), 13), 0);
}

TEST_F(GridOverlaysTest, ChartUnderAPointUsesStrictEdgesAndTheLastChartWins) {
  writeCharts({"ALBTST 36.00 107.0 08 04", "OVERLP 36.00 106.0 08 04"});
  loadCapCharts();
  const struct {
    float lat, lon;
    int chart;
  } cases[] = {
      {35.5f, 106.5f, 0}, {35.5f, 105.5f, 1},  // the overlap belongs to the later chart
      {36, 106.5f, -1}, {35, 106.5f, -1}, {35.5f, 107, -1}, {35.5f, 104, -1},  // on the edges
      {37, 106.5f, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(capChartAt(c.lat, c.lon), c.chart) << c.lat << " " << c.lon;
}

TEST_F(GridOverlaysTest, OffTheMapScreenOnlyTheLinesAreDrawn) {
  writeCharts({"ALBTST 36.00 107.0 08 04"});
  show(35.5f, 106, 32);
  clearScreen();
  app.currentScreen = "POSITS";
  app.cursorLat = 35.6f;
  app.cursorLon = 106.4f;
  drawCapGrid();
  EXPECT_GE(inColumn(lonToX(106.25f), 13), 330);
  EXPECT_EQ(inRow(latToY(36), 14), 0);
  EXPECT_EQ(screenRow(10).find("11"), std::string::npos);
}

TEST_F(GridOverlaysTest, ChartTableComesFromTheShippedDataAndIsReadOnce) {
  // The station has no table: the shipped one is copied in, 37 charts from Albuquerque on.
  ASSERT_FALSE(fs::exists(dir + "/CAPGRID.dat"));
  show(40, 100, 512);
  drawCapGrid();
  ASSERT_TRUE(fs::exists(dir + "/CAPGRID.dat"));
  EXPECT_EQ(capChart(0).name, "ALBUQ");
  int charts = 0;
  for (int i = 0; i < kCapChartCount; ++i) charts += capChart(i).valid;
  EXPECT_EQ(charts, 37);
  // Every chart lies inside the contiguous United States and its edges are quarter degrees.
  for (int i = 0; i < kCapChartCount; ++i) {
    const CapChart chart = capChart(i);
    SCOPED_TRACE(chart.name);
    EXPECT_GT(chart.south, 23.5f);
    EXPECT_LE(chart.north, 49.25f);
    EXPECT_LE(chart.west, 125.5f);
    EXPECT_GE(chart.east, 60);
    EXPECT_FLOAT_EQ(chart.north * 4, std::round(chart.north * 4));
  }
  // Kansas City lies on one chart.
  EXPECT_EQ(capChart(capChartAt(39.1f, 94.6f)).name, "KCITY");
  // Loaded: a changed file is not read again.
  writeCharts({"ALBTST 36.00 107.0 08 04"});
  drawCapGrid();
  EXPECT_EQ(capChart(0).name, "ALBUQ");
}

TEST_F(GridOverlaysTest, ShortOrForeignTablesAreReportedAndReadAgain) {
  writeCharts({"ALBTST 36.00 107.0 08 04", "", "OTHER  36.00 105.0 08 04"});
  drawCapGrid();
  EXPECT_NE(screenRow(25).find("CAPGRID.dat holds 2 of 37 charts"), std::string::npos) << screenRow(25);
  EXPECT_EQ(capChart(1).name, "OTHER");
  // A table whose first chart is not ALB... counts as not loaded: the next use reads it again.
  writeCharts({"XYZ    36.00 107.0 08 04"});
  drawCapGrid();
  writeCharts({"ALBTST 36.00 107.0 08 04"});
  drawCapGrid();
  EXPECT_EQ(capChart(0).name, "ALBTST");
}

}  // namespace
