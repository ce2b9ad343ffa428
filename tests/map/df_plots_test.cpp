// The DF drawings on the map: bearing lines in the style of their range and quality, range
// circles in each plot mode (centred toward the best direction), the DFS plot's filled circles in
// the order of the signal strengths, and the fade-point geometry. Pixels are read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "df/phg.h"
#include "map/df_plots.h"
#include "map/plot_station.h"
#include "map/projection.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

class DfPlotsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    app.mapView = MapView{35, 106, 64};
    setMapCosLat(35);
    updateMapScale();
    app.currentScreen = "MAP";
    app.receiveStamp = "151200 ";
    app.stampDigits = "151200";
    app.mapFeatures.calls = false;
    clearScreen();
  }
  static Record80 station(const std::string& call, const std::string& fromType) {
    Record80 r;
    setRecordKey(r, stationKey(call));
    setReceiveStamp(r, "151200 ");
    setCol(r, 18, fromType);
    return r;
  }
  static int px(float v) { return mapPixel(v); }
  // Pixels of a colour on the row y from x1 to x2.
  static int countOnRow(int y, int x1, int x2, int colour) {
    int n = 0;
    for (int x = x1; x <= x2; ++x) n += getPoint(x, y) == colour;
    return n;
  }
  static void plot(const Record80& r) { plotStation(r, false, false, 0, 0, 0); }
};

TEST_F(DfPlotsTest, BearingLinesShowTheirRangeAndQuality) {
  const int x = px(lonToX(106)), y = px(latToY(35));
  const struct {
    const char* report;  // from column 45
    bool headings;
    int pixels;  // colour 14 on the 160 pixels from x + 20 eastward
  } cases[] = {
      {"000/000/090/908/DF-BRG/QAL", true, 160},  // quality 8: solid
      {"000/000/090/999/DF-BRG/QAL", true, 160},
      {"000/000/090/905/DF-BRG/QAL", true, 100},  // 4^5 - 1: 10 of every 16
      {"000/000/090/902/DF-BRG/QAL", true, 40},
      {"000/000/090/901/DF-BRG/QAL", true, 20},
      {"000/000/090/900/DF-BRG/QAL", true, 0},    // an empty pattern
      {"000/000/090/000/DF-BRG/QAL", true, 0},    // no hits, range or quality
      {"000/000/000/908/DF-BRG/QAL", true, 0},    // no bearing
      {"000/000/090/908/DF-BRG/QAL", false, 0},   // Headings off
  };
  for (const auto& c : cases) {
    clearScreen();
    app.mapFeatures.headings = c.headings;
    plot(station("K1ABC", std::string("@151200/3500.00N/10600.00W\\") + c.report));
    EXPECT_EQ(countOnRow(y, x + 20, x + 179, 14), c.pixels) << c.report;
  }
  // Toward the south-west, 4 x 64 miles: off the screen, but it starts at the station.
  clearScreen();
  app.mapFeatures.headings = true;
  plot(station("K1ABC", "@151200/3500.00N/10600.00W\\000/000/225/908/DF-BRG/QAL"));
  int southWest = 0;
  for (int d = 20; d < 100; ++d) southWest += countOnRow(y + d, x - 200, x - 1, 14) > 0;
  EXPECT_EQ(southWest, 80);
  // A station that is no DF station draws no bearing line.
  clearScreen();
  plot(station("K1ABC", "@151200/3500.00N/10600.00W-000/000/090/908/DF-BRG/QAL"));
  EXPECT_EQ(countOnRow(y, x + 20, x + 179, 14), 0);
}

TEST_F(DfPlotsTest, RangeCirclesOfThePlotModes) {
  const int x = px(lonToX(106)), y = px(latToY(35));
  const float pixelsPerMile = mapPixelsPerDegree() / 51;
  const struct {
    const char* fromType;
    int mode;
    float miles;      // radius
    float eastMiles;  // centre moved east
    int colour;       // the station's colour
    bool drawn;
  } cases[] = {
      {"@151200/3500.00N/10600.00W-PHG5230/club", kPlotPhg, 11.24f, 0, 15, true},
      {"@151200/3500.00N/10600.00W-Home", kPlotPhg, 6.16f, 0, 15, true},  // default PHG3130
      // Default PHG3020; dead reckoning shows it in 11.
      {"@151200/3500.00N/10600.00W>090/030/mobile", kPlotPhg, 4.11f, 0, 11, true},
      {"+151200/3500.00N/10600.00W-PHG5232/", kPlotPhg, 11.24f, 3.75f, 14, true},  // toward the east
      {"@151200/3500.00N/10600.00W\\DFS3130/000/000/", kPlotPhg, 6.32f, 0, 15, true},  // DFS: 10 W
      {"@151200/3500.00N/10600.00W\\DFS3130/000/000/", kPlotAfterDfs, 6.32f, 0, 15, false},
      {"@151200/3500.00N/10600.00W-PHG5230/club", kPlotAfterDfs, 11.24f, 0, 15, true},
      {"@151200/3500.00N/10600.00W-PHG5230/club", kPlotOff, 11.24f, 0, 15, false},
  };
  for (const auto& c : cases) {
    clearScreen();
    app.phgPlotMode = c.mode;
    plot(station("K1ABC", c.fromType));
    const int cx = px(lonToX(106 - c.eastMiles / (60 * mapCosLat())));
    const int r = px(c.miles * pixelsPerMile);
    EXPECT_EQ(getPoint(cx + r, y) == c.colour && getPoint(cx - r, y) == c.colour, c.drawn)
        << c.fromType << " mode " << c.mode << " r " << r << " " << getPoint(cx + r, y) << " "
        << getPoint(cx - r, y);
  }
  // The DFS pass leaves out the figures; a DFS station's circle is filled in its strength colour.
  clearScreen();
  app.phgPlotMode = kPlotDfsPass;
  plot(station("K1ABC", "@151200/3500.00N/10600.00W\\DFS7130/000/000/"));
  EXPECT_EQ(getPoint(x, y), 13);
  EXPECT_EQ(getPoint(x + 3, y - 2), 13);
}

TEST_F(DfPlotsTest, DfsPlotLaysStrongerSignalsOverWeakerAndNotHeardLast) {
  // A hears the signal at 1, B (the same place) at 9, C well east did not hear it.
  app.plistCount = 3;
  app.plist[1] = station("DF1", "@151200/3500.00N/10600.00W\\DFS1130/000/000/");
  app.plist[2] = station("DF2", "@151200/3500.00N/10600.00W\\DFS9130/000/000/");
  app.plist[3] = station("DF3", "@151200/3500.00N/10530.00W\\DFS0130/000/000/");
  const int x = px(lonToX(106)), y = px(latToY(35)), xc = px(lonToX(105.5f));
  const struct {
    char item;
    int centre, ring, notHeard;  // colours at A/B's centre, 12 pixels east of it, C's centre
  } cases[] = {
      {'D', 12, 1, 8},  // strength 9 over 1; the not-heard circle too
      {'O', 12, 1, 8},
      {'H', 12, 1, 0},  // heard only
      {'N', 0, 0, 8},   // not heard only
  };
  for (const auto& c : cases) {
    clearScreen();
    plotDfsStations(c.item);
    EXPECT_EQ(getPoint(x, y), c.centre) << c.item;
    EXPECT_EQ(getPoint(x + 12, y), c.ring) << c.item;
    EXPECT_EQ(getPoint(xc, y), c.notHeard) << c.item;
    EXPECT_EQ(app.phgPlotMode, kPlotAfterDfs);
  }
}

TEST_F(DfPlotsTest, FadePointsShowTheLineTheMiddleAndTheBisector) {
  app.plistCount = 4;
  app.plist[1] = station("(ALL)A1", "+151200/3500.00N/10600.00WoFade point");
  app.plist[2] = station("K1ABC", "@151200/3510.00N/10610.00W-");
  app.plist[3] = station("(ALL)A2", "+151200/3500.00N/10540.00WoFade point");
  app.plist[4] = station("(ALL)B1", "+151200/3520.00N/10600.00WoFade point");  // another pass
  plotFadePoints();
  const int x1 = px(lonToX(106)), x2 = px(lonToX(105 + 40 / 60.0f)), y = px(latToY(35));
  const int mx = (x1 + x2) / 2;
  EXPECT_EQ(getPoint(x1 - 8, y), 15);  // a white circle on each point
  EXPECT_EQ(getPoint(x2 + 8, y), 15);
  const int yB = px(latToY(35 + 20 / 60.0f));
  EXPECT_EQ(getPoint(x1 + 8, yB), 15);
  EXPECT_EQ(countOnRow(y, x1 + 9, mx - 5, 9), mx - 5 - x1 - 9 + 1);  // the line between A1 and A2
  EXPECT_EQ(getPoint(mx + 4, y), 10);     // the middle
  // The bisector is vertical through the middle, dashed 0FF0: 8 of every 16 pixels.
  int on = 0;
  for (int yy = y + 20; yy < y + 52; ++yy) on += getPoint(mx, yy) == 15;
  EXPECT_EQ(on, 16);
  // The point of pass B is not joined to pass A: nothing between A1 and B1.
  EXPECT_EQ(getPoint(x1, (y + yB) / 2 + 3), 0);
}

}  // namespace
