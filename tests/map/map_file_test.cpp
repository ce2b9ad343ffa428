// Map files and the redraw: the reader (header, CGA scaling, control records, the label section,
// capacities, bad lines), the four slots and their replacement rule, the line-code filter and what
// a redraw puts on screen (dashed code 8, too coarse maps, labels, scale bar, features legend).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "map/map_draw.h"
#include "map/map_file.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "map/projection.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kHeader = {
    "35.5, origin latitude",  "107, origin longitude", "100, units per degree", "0 not used",
    "0 not used",             "0 not used",            "0 not used",            "line 8 is skipped whole"};

std::vector<std::string> withHeader(std::vector<std::string> body) {
  std::vector<std::string> lines = kHeader;
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

InputFile fileOf(const std::vector<std::string>& lines) {
  InputFile f;
  f.lines = lines;
  f.open = true;
  return f;
}

}  // namespace

class MapFileTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    fs::create_directories(dir + "/MAPS");
  }
  void writeMap(const std::string& name, const std::vector<std::string>& lines) {
    writeFileLines(dir + "/MAPS/" + name, lines);
  }
  MapSlot parse(const std::vector<std::string>& lines) {
    InputFile f = fileOf(lines);
    MapSlot slot;
    parseMapFile(f, slot);
    return slot;
  }
  // Sets the view and its scale as selectMap and redrawMap would.
  void view(float lat, float lon, float range) {
    app.mapView = MapView{lat, lon, range};
    setMapCosLat(lat);
    updateMapScale();
  }
  // Lit pixels of colour `colour` on row y between x1 and x2.
  int litPixels(int y, int x1, int x2, int colour) {
    int n = 0;
    for (int x = x1; x <= x2; ++x) n += getPoint(x, y) == colour;
    return n;
  }
};

TEST_F(MapFileTest, ReadsHeaderRecordsAndLabels) {
  const MapSlot slot = parse(withHeader({"0,1,6 state border", "10,20", "30,-40", "0,1,8 dashed",
                                         "-15,5", "0,-1,3 end of records",
                                         "Albuquerque,35.08,106.65,64", "$/5Home,35.2,106.7,16"}));
  EXPECT_FLOAT_EQ(slot.originLat, 35.5f);
  EXPECT_FLOAT_EQ(slot.originLon, 107);
  EXPECT_FLOAT_EQ(slot.unitsPerDegree, 100);
  ASSERT_EQ(slot.count, 6);
  const int expected[6][2] = {{0, 6}, {10, 20}, {30, -40}, {0, 8}, {-15, 5}, {0, 3}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(slot.records[i + 1].x, expected[i][0]) << "record " << i + 1;
    EXPECT_EQ(slot.records[i + 1].y, expected[i][1]) << "record " << i + 1;
  }
  ASSERT_EQ(slot.labelCount, 2);
  EXPECT_EQ(slot.labels[1].name.trimmed(), "Albuquerque");
  EXPECT_FLOAT_EQ(slot.labels[1].latitude, 35.08f);
  EXPECT_FLOAT_EQ(slot.labels[1].longitude, 106.65f);
  EXPECT_FLOAT_EQ(slot.labels[1].maxRange, 64);
  EXPECT_EQ(slot.labels[2].name.trimmed(), "$/5Home");
}

TEST_F(MapFileTest, RowsAreScaledOnCgaAndRoundedHalfToEven) {
  const struct {
    float verticalScale;
    const char* line;
    int x, y;
  } cases[] = {
      {0.571429f, "5,350", 5, 200},  // 350 x 0.571429 = 200.0
      {0.571429f, "5,-7", 5, -4},    // -4.000003
      {1, "2.5,2.5", 2, 2},          // halves go to the even neighbour
      {1, "3.5,-3.5", 4, -4},
      {0.571429f, "-9,100", -9, 57},  // x is never scaled
      {1, "99999,-99999", 32767, -32768},  // held at the 16-bit limits
  };
  for (const auto& c : cases) {
    app.verticalScale = c.verticalScale;
    const MapSlot slot = parse(withHeader({"0,1,15 start", c.line}));
    ASSERT_EQ(slot.count, 2) << c.line;
    EXPECT_EQ(slot.records[2].x, c.x) << c.line;
    EXPECT_EQ(slot.records[2].y, c.y) << c.line;
  }
}

TEST_F(MapFileTest, CapacitiesAndBadLinesNeverShiftWhatFollows) {
  std::vector<std::string> body = {"0,1,6 many points"};
  for (int i = 1; i <= 3005; ++i) body.push_back(std::to_string(i) + "," + std::to_string(-i));
  body.push_back("0,-1,0 end");
  for (int k = 1; k <= 120; ++k) body.push_back("Town" + std::to_string(k) + ",35,106,64");
  MapSlot slot = parse(withHeader(body));
  EXPECT_EQ(slot.count, kMapRecordLimit);
  EXPECT_EQ(slot.records[kMapRecordLimit].x, kMapRecordLimit - 1);
  ASSERT_EQ(slot.labelCount, kMapLabelLimit);
  EXPECT_EQ(slot.labels[99].name.trimmed(), "Town99");

  // A point with one number, a point with junk after it, blank lines and a label line cut short.
  slot = parse(withHeader({"0,1,6 border", "12", "", "40,50 junk", "0,1,3", "60,70", "0,-1,0",
                           "", "Short,35", "Whole name here,36.5,105.25,8"}));
  ASSERT_EQ(slot.count, 6);
  EXPECT_EQ(slot.records[2].x, 12);
  EXPECT_EQ(slot.records[2].y, 0);
  EXPECT_EQ(slot.records[3].x, 40);
  EXPECT_EQ(slot.records[3].y, 50);
  EXPECT_EQ(slot.records[4].y, 3);
  EXPECT_EQ(slot.records[5].x, 60);
  ASSERT_EQ(slot.labelCount, 2);
  EXPECT_FLOAT_EQ(slot.labels[1].latitude, 35);
  EXPECT_FLOAT_EQ(slot.labels[1].longitude, 0);
  EXPECT_EQ(slot.labels[2].name.trimmed(), "Whole name h");  // names keep 12 columns
  EXPECT_FLOAT_EQ(slot.labels[2].maxRange, 8);

  // A file cut inside its header holds nothing, and a reload forgets the old labels.
  slot = parse({"35", "106"});
  EXPECT_EQ(slot.count, 0);
  EXPECT_EQ(slot.labelCount, 0);
}

TEST_F(MapFileTest, FifthMapReplacesFirstOfTheLeastUsedSlots) {
  for (const char* name : {"A.MAP", "B.MAP", "C.MAP", "D.MAP", "E.MAP", "F.MAP"})
    writeMap(name, withHeader({"0,1,6", "1,1", "0,-1,0"}));
  for (const char* name : {"A.MAP", "B.MAP", "C.MAP", "D.MAP"}) loadMap(MapName(name));
  for (int s = 0; s < 4; ++s) EXPECT_EQ(mapSlot(s).name.trimmed(), std::string(1, 'A' + s) + ".MAP");
  const int counts[4] = {5, 2, 2, 7};
  for (int s = 0; s < 4; ++s) mutableMapSlot(s).useCount = counts[s];

  loadMap(MapName("E.MAP"));
  EXPECT_EQ(slotInUse(), 1);
  EXPECT_EQ(mapSlot(1).name.trimmed(), "E.MAP");
  for (int s = 0; s < 4; ++s) EXPECT_EQ(mapSlot(s).useCount, 1);
  EXPECT_EQ(nextMapSlot(), 2);

  loadMap(MapName("F.MAP"));  // no new pass: the next slot in order
  EXPECT_EQ(slotInUse(), 2);
  EXPECT_EQ(mapSlot(2).name.trimmed(), "F.MAP");
  EXPECT_EQ(findMapSlot(MapName("F.MAP")), 2);
  EXPECT_EQ(findMapSlot(MapName("C.MAP")), -1);
  EXPECT_EQ(findMapSlot(MapName("")), -1);  // a free slot never matches
}

TEST_F(MapFileTest, LockedSlotIsNeverReplaced) {
  for (const char* name : {"A.MAP", "B.MAP", "C.MAP", "D.MAP", "E.MAP"})
    writeMap(name, withHeader({"0,1,6", "1,1", "0,-1,0"}));
  for (const char* name : {"A.MAP", "B.MAP", "C.MAP", "D.MAP"}) loadMap(MapName(name));
  setLockedSlot(0);
  EXPECT_TRUE(app.mapLocked);
  loadMap(MapName("E.MAP"));  // all counts 0: slot 0 would be first of the smallest
  EXPECT_EQ(mapSlot(0).name.trimmed(), "A.MAP");
  EXPECT_EQ(slotInUse(), 1);
}

TEST_F(MapFileTest, MissingFileLeavesSlotZeroAndShowsTheBanner) {
  loadMap(MapName("NOPE.MAP"));
  EXPECT_EQ(slotInUse(), 0);
  EXPECT_EQ(app.lastErrorCode, 0);
  EXPECT_FALSE(everLoaded());
  EXPECT_EQ(app.currentFileName, "MAPS\\NOPE.MAP");
  EXPECT_EQ(screenRow(25),
            "   ******   LOADING  NEW  MAP  (NOPE.MAP)  INTO  ON-LINE  MEMORY   ******");

  // Names beginning "." or "\" or with a drive are used as written, not looked for in MAPS.
  writeFileLines(dir + "/ROOT.MAP", withHeader({"0,1,6", "1,1", "0,-1,0"}));
  loadMap(MapName(".\\ROOT.MAP"));
  EXPECT_TRUE(everLoaded());
  EXPECT_EQ(mapSlot(slotInUse()).name.trimmed(), ".\\ROOT.MAP");
  EXPECT_EQ(mapSlot(slotInUse()).count, 3);
}

TEST_F(MapFileTest, LineCodeFilterTestsTheCodeBeforeLoweringIt) {
  const struct {
    int code;
    bool dim, water, roads, borders, bordersShown;
    bool visible;
    int colour;
    bool dashed;
  } cases[] = {
      {11, true, false, true, true, false, true, 3, false},  // Water off does not hide 11 as 3
      {3, false, false, true, true, false, false, 3, false},
      {3, false, true, true, true, false, true, 3, false},
      {8, false, true, true, true, false, true, 8, true},
      {16, true, true, true, true, false, true, 8, true},     // lowered to 8: dashed
      {12, false, true, false, true, false, false, 12, false},
      {4, false, true, false, true, false, false, 4, false},
      {7, false, true, false, true, false, false, 7, false},
      {6, false, true, true, false, false, false, 6, false},
      {14, false, true, true, false, true, true, 6, false},   // borders shown lower it; still drawn
      {15, false, true, true, true, false, true, 15, false},
      {9, false, true, true, true, true, true, 1, false},
  };
  for (const auto& c : cases) {
    MapFeatures& f = app.mapFeatures;
    f.dim = c.dim;
    f.water = c.water;
    f.roads = c.roads;
    f.borders = c.borders;
    const LineStyle s = filterLineCode(c.code, c.bordersShown);
    EXPECT_EQ(s.visible, c.visible) << "code " << c.code;
    EXPECT_EQ(s.colour, c.colour) << "code " << c.code;
    EXPECT_EQ(s.dashed, c.dashed) << "code " << c.code;
  }
}

// A slot built in memory whose units make one map unit one pixel down and xFactor pixels across.
class MapRedrawTest : public MapFileTest {
 protected:
  void SetUp() override {
    MapFileTest::SetUp();
    view(0, 0, 64);
    MapSlot& slot = mutableMapSlot(0);
    slot.name = MapName("TEST.MAP");
    slot.originLat = 0;
    slot.originLon = 0;
    slot.unitsPerDegree = mapPixelsPerDegree();  // 156.25: 320 / 156.25 = 2.05
    slot.count = 0;
    add(0, 8);  // dashed
    add(10, -50);
    add(210, -50);
    add(0, 15);  // solid
    add(10, 50);
    add(210, 50);
    add(0, 3);  // water
    add(10, 100);
    add(210, 100);
    setSlotInUse(0);
  }
  void add(int x, int y) {
    MapSlot& slot = mutableMapSlot(0);
    slot.records[++slot.count] = MapRecord{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  }
  int xOf(int units) { return static_cast<int>(std::nearbyint(units * 1.3714286f + 320)); }
};

TEST_F(MapRedrawTest, DrawsSolidDashedAndFilteredLines) {
  redrawMap();
  const int left = xOf(10), right = xOf(210);
  const int span = right - left + 1;
  EXPECT_EQ(litPixels(175 + 50, left, right, 15), span);  // solid white
  const int dashed = litPixels(175 - 50, left, right, 8);
  EXPECT_NEAR(dashed, span / 2, 8);
  // The mask 00FF: the first eight pixels of the line are off, the next eight on.
  EXPECT_EQ(litPixels(175 - 50, left, left + 7, 8), 0);
  EXPECT_EQ(litPixels(175 - 50, left + 8, left + 15, 8), 8);
  EXPECT_EQ(litPixels(175 + 100, left, right, 3), span);
  EXPECT_EQ(mapSlot(0).useCount, 1);

  app.mapFeatures.water = false;
  redrawMap();
  EXPECT_EQ(litPixels(175 + 100, left, right, 3), 0);
  EXPECT_EQ(litPixels(175 + 50, left, right, 15), span);
  EXPECT_EQ(screenRow(1).substr(17), " Features OFF = W                    ReDrawing TEST.MAP");

  app.mapFeatures.all = false;
  redrawMap();
  EXPECT_EQ(litPixels(175 + 50, left, right, 15), 0);
}

TEST_F(MapRedrawTest, TooCoarseMapDrawsLabelsButNoVectors) {
  MapSlot& slot = mutableMapSlot(0);
  slot.unitsPerDegree = 100;  // 320 / 100 = 3.2
  slot.labels[1] = MapLabel{FixedText<12>("Springs"), 0, -0.01f, 64};
  slot.labelCount = 1;
  view(0, 0, 64);
  redrawMap();
  int lit = 0;
  for (int y = 30; y < 330; ++y) lit += litPixels(y, 0, 639, 15);
  EXPECT_GT(lit, 100);

  view(0, 0, 2);
  redrawMap();
  lit = 0;
  for (int y = 30; y < 330; ++y) lit += litPixels(y, 0, 639, 15) + litPixels(y, 0, 639, 8);
  // Only the label's letters are lit.
  const std::string row = screenRow(12);
  EXPECT_NE(row.find("Springs"), std::string::npos);
  EXPECT_LT(lit, 7 * 8 * 14);
}

TEST_F(MapRedrawTest, LabelsShowUpToTheirRangeLeftOfTheirPoint) {
  const float pxPerDegree = mapPixelsPerDegree() * 1.3714286f;
  // x = 400 and y = 175: row 12.5 -> 12, column 50 - 4 = 46.
  MapSlot& slot = mutableMapSlot(0);
  slot.labels[1] = MapLabel{FixedText<12>("Home"), 0, -80 / pxPerDegree, 32};
  slot.labels[2] = MapLabel{FixedText<12>("TopRow"), 150 / mapPixelsPerDegree(), -80 / pxPerDegree, 64};
  slot.labels[3] = MapLabel{FixedText<12>("LeftEdge"), 0, 260 / pxPerDegree, 64};
  slot.labelCount = 3;
  view(0, 0, 64);
  redrawMap();
  EXPECT_EQ(screenRow(12).find("Home"), std::string::npos);  // maximum range 32 < 64
  EXPECT_EQ(screenRow(2).find("TopRow"), std::string::npos);  // y = 25: in the top two rows
  EXPECT_EQ(screenRow(12).find("LeftEdge"), std::string::npos);  // x = 60 < 8 x 8 + 8

  view(0, 0, 32);
  slot.labels[1].longitude = -80 / (mapPixelsPerDegree() * 1.3714286f);
  redrawMap();
  EXPECT_EQ(screenRow(12).substr(45, 4), "Home");
}

TEST_F(MapRedrawTest, SymbolLabelDrawsTheSymbolAndPrintsTheRest) {
  drawMapLabel(400, 175, "$/5Home", 0);
  EXPECT_EQ(getPoint(400, 175), 5);
  EXPECT_EQ(screenRow(12).substr(45, 4), "Home");
  drawMapLabel(300, 100, "$", 0);  // too short to carry a code: nothing breaks
  drawMapLabel(300, 100, "$KA", 0);
  EXPECT_EQ(getPoint(300, 100), 10);
}

TEST_F(MapRedrawTest, ScaleBarAndTrackMemoryOnRow25) {
  app.trackCount = 51;
  redrawMap();
  EXPECT_EQ(screenRow(25).substr(15),
            "|<-- 64 Statute Mi -->  |             Track Memory is 25 % full.");
  EXPECT_EQ(getPoint(120, 348), 14);
  EXPECT_EQ(getPoint(320, 349), 14);
  EXPECT_EQ(getPoint(416, 340), 4);
  view(0, 0, 0.125f);
  redrawMap();
  EXPECT_EQ(screenRow(25).substr(15, 25), "|<-- .125 Statute Mi -->|");
}

TEST_F(MapRedrawTest, NoClearOnceKeepsTheScreenForOneRedraw) {
  setPoint(5, 200, 13);
  setNoClearOnce(true);
  redrawMap();
  EXPECT_EQ(getPoint(5, 200), 13);
  EXPECT_FALSE(noClearOnce());
  redrawMap();
  EXPECT_EQ(getPoint(5, 200), 0);
}
