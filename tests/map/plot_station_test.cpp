// Plotting P-list entries: the colour rules in their order, the projected pixel, the display
// restriction, dead reckoning and its 4 x range limit, the course line, the callsign label and
// when it is skipped, area objects from their course and speed fields, and the two calls of the
// position store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/app_state.h"
#include "base/records.h"
#include "base/text.h"
#include "map/map_draw.h"
#include "map/map_list.h"
#include "map/plot_station.h"
#include "map/projection.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

class PlotStationTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    view(35, 106, 64);
    app.stampDigits = "151200";
    app.receiveStamp = "151200 ";
    app.currentScreen = "MAP";
  }
  void view(float lat, float lon, float range) {
    app.mapView = MapView{lat, lon, range};
    setMapCosLat(lat);
    updateMapScale();
  }
  // key + receive stamp + the record from column 18 on.
  static Record80 station(const std::string& key, const std::string& fromType,
                          const std::string& received = "151200 ") {
    Record80 r;
    setRecordKey(r, key);
    setReceiveStamp(r, received);
    setCol(r, 18, fromType);
    return r;
  }
  static int px(float v) { return static_cast<int>(std::nearbyint(v)); }
};

TEST_F(PlotStationTest, ColourRulesApplyInOrder) {
  struct Case {
    const char* fromType;
    const char* received;
    bool replay;
    int variant;
    bool dx;
    bool fade;
    int colour;
  };
  const Case cases[] = {
      {"=151200/3500.00N/10600.00W/", "151200 ", false, 0, false, true, 12},
      {"@151200/3500.00N/10600.00W/", "151200 ", false, 0, false, true, 15},
      {"!******/3500.00N/10600.00W/", "151200 ", false, 0, false, true, 15},
      {"z151200z3500.00N/10600.00W/", "151200 ", false, 0, false, true, 15},
      {"*151200/3500.00N/10600.00W/", "151200 ", false, 0, false, true, 13},
      {"[DM65]  3500.00N/10600.00W/", "151200 ", false, 0, false, true, 7},
      {"/151200/3500.00N/10600.00W/", "151200 ", false, 0, false, true, 7},
      {"_151200/3500.00N/10600.00W/", "151200 ", false, 0, false, true, 6},
      {"@151200/3500.00N/10600.00W/", "151200 ", false, 1, true, true, 12},   // new, DX mode
      {"@151200/3500.00N/10600.00W/", "151200 ", false, 1, false, true, 15},  // new
      {"@151200/3500.00N/10600.00W/", "151200 ", false, 2, false, true, 1},   // old position
      {"@151200/3500.00N/10600.00W_090/010g015t070", "151200 ", false, 0, false, true, 9},
      {"@151200/3500.00N/10600.00W#WIDE digi", "151200 ", false, 0, false, true, 10},
      {"@151200/3500.00N/10600.00W#090/000 wide2", "151200 ", false, 0, false, true, 10},
      {"@151200/3500.00N/10600.00W/", "151000 ", false, 0, false, true, 15},  // 2 h: not old
      {"@151200/3500.00N/10600.00W/", "150900 ", false, 0, false, true, 8},   // 3 h: faded
      {"@151200/3500.00N/10600.00W/", "150900 ", false, 0, false, false, 15}, // no fading
      {"#151200/3500.00N/10600.00W#WIDE", "150900 ", false, 2, false, true, 8},
      {"+151200/3500.00N/10600.00W/", "150900 ", false, 2, false, true, 14},  // own object
      {"+151200/3500.00N/10600.00W/", "151200 ", true, 0, false, true, 11},   // replay wins
  };
  for (const Case& c : cases) {
    app.dxClusterMode = c.dx;
    app.fadeEnabled = c.fade;
    const Record80 r = station("N0CALL", c.fromType, c.received);
    EXPECT_EQ(stationColour(r, c.replay, c.variant), c.colour) << c.fromType << " " << c.received;
  }
}

TEST_F(PlotStationTest, StationsLandOnTheirProjectedPixelsInTheirColours) {
  app.drEnabled = false;
  struct Case {
    const char* fromType;
    float lat, lon;
    int colour;
  };
  const Case cases[] = {
      {"@151200/3500.00N/10600.00W/", 35, 106, 15},
      {"*151200/3510.00N/10550.00W/", 35 + 10 / 60.0f, 105 + 50 / 60.0f, 13},
      {"+151200/3450.00S/10630.00W/", -(34 + 50 / 60.0f), 106.5f, 14},
  };
  view(35, 106, 64);
  for (const Case& c : cases) {
    clearScreen();
    if (c.lat < 0) view(-35, 106, 64);
    plotStation(station("K1ABC", c.fromType), false, false, 0, 0, 0);
    EXPECT_EQ(getPoint(px(lonToX(c.lon)), px(latToY(c.lat))), c.colour) << c.fromType;
    EXPECT_EQ(getPoint(px(lonToX(c.lon)) + 3, px(latToY(c.lat))), c.colour) << "the dot's radius";
  }
}

TEST_F(PlotStationTest, UnknownPositionIsNeverDrawnOrLabelled) {
  plotStation(station("K1ABC", "@151200/0000.00N/00000.00W/090/020"), false, true, 0, 0, 0);
  for (int y = 0; y < screenHeight(); ++y)
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(getPoint(x, y), 0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screenRow(row), "");
}

TEST_F(PlotStationTest, DisplayRestrictionKeepsOtherSymbolsOff) {
  app.drEnabled = false;
  const Record80 dot = station("K1ABC", "@151200/3500.00N/10600.00W/");
  const Record80 old = station("K1ABC", "@151200/3500.00N/10600.00W/", "150900 ");
  struct Case {
    const Record80* record;
    bool marked;
    char filter;
    const char* lastKey;
    bool drawn;
  };
  const Case cases[] = {
      {&dot, false, 0, "", true},     {&dot, false, '>', "", false}, {&dot, false, '/', "", true},
      {&dot, true, '>', "", true},    {&dot, false, '>', "*", true}, {&dot, false, 'L', "", true},
      {&old, false, 'L', "", false},  {&old, true, 'L', "", true},
  };
  for (const Case& c : cases) {
    clearScreen();
    app.lastKey = c.lastKey;
    plotStation(*c.record, false, c.marked, c.filter, 0, 0);
    EXPECT_EQ(getPoint(320, 175) != 0, c.drawn) << c.filter << c.marked << c.lastKey;
  }
}

TEST_F(PlotStationTest, DeadReckoningMovesAStationAlongItsCourse) {
  // 10 knots east, reported 30 minutes ago: 5 miles on, about 17.9 pixels at range 64.
  plotStation(station("K1ABC", "@151130/3500.00N/10600.00W/090/010"), false, false, 0, 0, 0);
  const int x = px(320 + 5.0f / 60 * 156.25f * 1.3714286f);
  EXPECT_EQ(getPoint(x, 177), 11);       // the moved figure turns light cyan
  EXPECT_EQ(getPoint(x - 3, 175), 11);
  EXPECT_EQ(getPoint(320, 173), 15);     // a white ring where it was reported
  EXPECT_EQ(getPoint(330, 175), 7);      // joined by a grey line
  const int end = px(x + 9 * std::log(12.0f) / mapCosLat());
  EXPECT_EQ(getPoint(end, 175), 15);     // the course line from the moved figure
  EXPECT_EQ(getPoint(end + 2, 175), 0);
}

TEST_F(PlotStationTest, DeadReckoningGoesAtMostFourTimesTheRange) {
  // 60 knots north for 2 hours is 120 miles; at range 16 it stops at 64 (1.0667 degrees), so a
  // station 1 degree south of the centre ends 0.0667 degrees north of it.
  view(35, 106, 16);
  plotStation(station("K1ABC", "@151000/3400.00N/10600.00W/360/060"), false, false, 0, 0, 0);
  const int y = px(175 - (64 / 60.0f - 1) * 625);
  EXPECT_EQ(getPoint(322, y), 11);
  EXPECT_EQ(getPoint(320, 300), 7);  // the grey line up from the reported point below the screen
  EXPECT_EQ(getPoint(320, y + 2), 11);
}

TEST_F(PlotStationTest, CourseLineAndCallLabel) {
  app.drEnabled = false;
  plotStation(station("QW3ABC-9", "@151200/3500.00N/10600.00W/090/010"), false, false, 0, 0, 0);
  const int end = px(320 + 9 * std::log(12.0f) / mapCosLat());
  EXPECT_EQ(getPoint(end, 175), 15);
  EXPECT_EQ(getPoint(end + 2, 175), 0);
  // Row nearest 175 / 14 = 12.5 (a half to even: 12), column 320 / 8 + 3 = 43.
  EXPECT_EQ(screenRow(12).substr(42), "QW3ABC-9");

  // Headings and Calls off: the figure alone.
  clearScreen();
  app.mapFeatures.headings = false;
  app.mapFeatures.calls = false;
  plotStation(station("QW3ABC-9", "@151200/3500.00N/10600.00W/090/010"), false, false, 0, 0, 0);
  EXPECT_EQ(getPoint(end, 175), 0);
  EXPECT_EQ(screenRow(12), "");
}

TEST_F(PlotStationTest, CallLabelIsSkippedWhereTheRulesSaySo) {
  app.drEnabled = false;
  struct Case {
    const char* fromType;
    float range;
    const char* lastKey;
    bool marked;
    bool labelled;
  };
  const Case cases[] = {
      {"@151200/3500.00N/10600.00W/", 64, "", false, true},
      {"@151200/3500.00N/10600.00Wq", 64, "", false, false},   // "q" below 128
      {"@151200/3500.00N/10600.00Wq", 128, "", false, true},
      {"@151200/3500.00N/10600.00W?", 4, "", false, false},    // "?" below 8
      {"@151200/3500.00N/10600.00Wc", 256, "", false, false},  // "c" below 512
      {"-151200/3500.00N/10600.00W/", 64, "", false, false},   // killed: blank symbol
      {"@151200/3500.00N/10600.00W/", 64, "*", false, false},  // "*" key: only marked ones
      {"@151200/3500.00N/10600.00W/", 64, "*", true, true},
      {"@150900/3500.00N/10600.00W/", 64, "J", false, false},  // J: older than 2 hours
      {"@151100/3500.00N/10600.00W/", 64, "J", false, true},
  };
  for (const Case& c : cases) {
    clearScreen();
    view(35, 106, c.range);
    app.lastKey = c.lastKey;
    plotStation(station("K1ABC", c.fromType), false, c.marked, 0, 0, 0);
    EXPECT_EQ(screenRow(12).find("K1ABC") != std::string::npos, c.labelled)
        << c.fromType << " range " << c.range << " key " << c.lastKey;
  }
  // Near the edges nothing is printed; a long call is cut at the right.
  clearScreen();
  drawCallLabel(4, 175, '/', 0, false, station("K1ABC", ""));
  drawCallLabel(620, 175, '/', 0, false, station("K1ABC", ""));
  drawCallLabel(320, 10, '/', 0, false, station("K1ABC", ""));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screenRow(row), "") << row;
  drawCallLabel(584, 175, '/', 0, false, station("VERYLONG9", ""));
  EXPECT_EQ(screenRow(12).substr(75), "VERY");  // (616 - 584) / 8 = 4 characters
}

TEST_F(PlotStationTest, AreaObjectCornersComeFromCourseAndSpeed) {
  // Course 412, speed 325: type 4 (outline) in colour 3; the second corner 12^2 / 6000 = 0.024
  // degrees north and 25^2 / 6000 = 0.104 degrees west of the object's point.
  plotStation(station("AREA1", "*151200/3500.00N/10600.00Wl412/325"), false, false, 0, 0, 0);
  const int x2 = px(lonToX(106 + 625.0f / 6000)), y2 = px(latToY(35 + 144.0f / 6000));
  EXPECT_EQ(getPoint(320, 175), 3);
  EXPECT_EQ(getPoint(x2, y2), 3);
  EXPECT_EQ(getPoint((x2 + 320) / 2, y2), 3);
  EXPECT_EQ(getPoint(x2, 175), 3);
  EXPECT_EQ(getPoint((x2 + 320) / 2, (y2 + 175) / 2), 0);  // an outline, no course line
  // Type 6 puts the second corner east.
  clearScreen();
  plotStation(station("AREA2", "*151200/3500.00N/10600.00Wl606/325"), false, false, 0, 0, 0);
  EXPECT_EQ(getPoint(px(lonToX(106 - 625.0f / 6000)), px(latToY(35 + 36.0f / 6000))), 3);
}

TEST_F(PlotStationTest, CourseAndSpeedFields) {
  struct Case {
    const char* fromType;
    float course, speed;
    int comment;
  };
  const Case cases[] = {
      {"@151200/3500.00N/10600.00W>090/010rest", 90, 10, 53},
      {"@151200/3500.00N/10600.00W>270@045", 270, 45, 53},
      {"@151200/3500.00N/10600.00W>1801200", 180, 1200, 53},  // "1": plus 1000
      {"@151200/3500.00N/10600.00W>%%%/%%%", 0, 0, 53},
      {"@151200/3500.00N/10600.00W>just text", 0, 0, 45},
      {"@151200/3500.00N/10600.00W#PHG5360/", 0, 0, 53},
      {"@151200/3500.00N/10600.00W\\DFS2360/", 0, 0, 53},
  };
  for (const Case& c : cases) {
    const CourseSpeed cs = readCourseSpeed(station("K1ABC", c.fromType));
    EXPECT_EQ(cs.course, c.course) << c.fromType;
    EXPECT_EQ(cs.speed, c.speed) << c.fromType;
    EXPECT_EQ(cs.commentColumn, c.comment) << c.fromType;
  }
}

// Course and speed digits are read at once; every field must read as the lenient reader reads it
// ("%" anywhere: unknown, 0), or a course line would turn by a degree.
TEST_F(PlotStationTest, CourseAndSpeedReadAsTheLenientReaderReadsThem) {
  std::vector<std::string> fields;
  for (int value = 0; value < 1000; ++value) fields.push_back(zeroPadded(value, 3));
  for (const char* odd : {" 45", "45 ", "4 5", "-45", "+45", "4.5", ".5 ", "%45", "4%5", "   ", "1e2", "0x1",
                          "abc", "09.", "-.5"})
    fields.push_back(odd);
  const auto leniently = [](std::string_view field) {
    return field.find('%') != std::string_view::npos ? 0.0f : static_cast<float>(leadingNumber(field));
  };
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string& course = fields[i];
    const std::string& speed = fields[(i * 7 + 3) % fields.size()];
    SCOPED_TRACE(course + "/" + speed);
    const CourseSpeed cs = readCourseSpeed(station("K1ABC", "@151200/3500.00N/10600.00W>" + course + "/" + speed));
    ASSERT_EQ(cs.course, leniently(course));
    ASSERT_EQ(cs.speed, leniently(speed));
  }
}

TEST_F(PlotStationTest, PositionStoreCallsPlotOnlyOnTheMap) {
  app.plist[1] = station("K1ABC", "@151200/3500.00N/10600.00W/");
  app.plistCount = 1;
  plotOldPosition(1, station("K1ABC", "@151200/3501.00N/10600.00W/"));
  EXPECT_EQ(getPoint(320, px(latToY(35 + 1 / 60.0f))), 1);  // the old position in blue
  plotPositionChange(1);
  EXPECT_EQ(getPoint(320, 175), 15);
  app.currentScreen = "POSITS";
  clearScreen();
  plotPositionChange(1);
  plotOldPosition(1, app.plist[1]);
  EXPECT_EQ(getPoint(320, 175), 0);
}

TEST_F(PlotStationTest, GarbageRecordsNeverCrash) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> printable(32, 126), digit('0', '9');
  for (int n = 0; n < 3000; ++n) {
    std::string text(80, ' ');
    for (char& c : text) c = static_cast<char>(printable(random));
    if (n % 2 == 0) {
      // Mostly a plausible position near the view, so the figure code runs on screen.
      text.replace(25, 18, "3500.00N/10600.00W");
      text[26] = static_cast<char>(digit(random));
      text[37] = static_cast<char>(digit(random));
    }
    Record80 r(text);
    plotStation(r, n % 5 == 0, n % 3 == 0, n % 7 == 0 ? 'L' : 0, 0, n % 3);
  }
  SUCCEED();
}

// A screenful of stations of every kind: set VEXA_PLOT_PNG to a PNG path to look at it.
TEST_F(PlotStationTest, AScreenfulOfStations) {
  const char* records[] = {
      "@151200/3500.00N/10600.00W-090/000Home",  "*151200/3510.00N/10615.00W'045/120",
      "@151130/3450.00N/10610.00W>090/045",      "@151200/3505.00N/10545.00W_180/010g015",
      "*151200/3520.00N/10530.00WT",             "!******/3440.00N/10540.00W#WIDE digi",
      "+151200/3530.00N/10645.00WU270/030",      "@150800/3445.00N/10645.00Wk",
      "*151200/3525.00N/10600.00Wl412/325",      "@151200/3435.00N/10620.00WY315/008",
      "*151200/3515.00N/10545.00W:",             "@151200/3455.00N/10630.00WO",
  };
  int n = 0;
  for (const char* r : records) {
    const Record80 rec = station("STN" + std::to_string(++n), r);
    plotStation(rec, false, false, 0, 0, 0);
  }
  EXPECT_NE(getPoint(320, 175), 0);
  if (const char* path = std::getenv("VEXA_PLOT_PNG")) {
    EXPECT_EQ(savePng(path), 0);
  }
}

}  // namespace
