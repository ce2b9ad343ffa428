// Received stations on the map: a packet heard while the map is up is drawn at its projected
// pixel in the colour of its report type, and moves there when it moves.
#include <gtest/gtest.h>

#include "base/app_state.h"
#include "map/map_draw.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "map/projection.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "support/test_support.h"

class PlottingTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_GT(copyDefaultMapSet(defaultMapSetDirectory()).copied, 0);
    app.myCall = "N0CALL   ";
    app.plist[0].assign("N0CALL    151200 @151200/0000.00N/00000.00W-");
    app.mapView = MapView{35, 106, 64};
    app.cursorLat = 35;
    app.cursorLon = 106;
    readMapList();
    app.mapView = MapView{35, 106, 64};
    redrawMap();
    ASSERT_EQ(app.currentScreen, "MAP");
  }
  // How many pixels of a colour lie within a few pixels of a position.
  int pixelsNear(float lat, float lon, int colour) {
    const int x = mapPixel(lonToX(lon)), y = mapPixel(latToY(lat));
    int n = 0;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) n += getPoint(x + dx, y + dy) == colour;
    return n;
  }
};

TEST_F(PlottingTest, StationsAppearInTheirColoursWhereTheyAre) {
  const struct {
    const char* line;
    float lat, lon;
    int colour;
  } cases[] = {
      {"K1FIX>VEXA:!3510.00N/10620.00W-Fixed site", 35 + 10 / 60.0f, 106 + 20 / 60.0f, 15},
      {"K1OBJ>VEXA:HAZARD   *151200/3450.00N/10550.00W!road closed", 34 + 50 / 60.0f,
       105 + 50 / 60.0f, 13},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pixelsNear(c.lat, c.lon, c.colour), 0) << c.line;
    processMonitorLine(c.line);
    EXPECT_GT(pixelsNear(c.lat, c.lon, c.colour), 4) << c.line;
  }
}

TEST_F(PlottingTest, AMovedStationLeavesABlueMarkBehind) {
  processMonitorLine("K1MOV>VEXA:!3500.00N/10600.00W-first site");
  const float lat0 = 35, lon0 = 106;
  EXPECT_GT(pixelsNear(lat0, lon0, 15), 0);
  processMonitorLine("K1MOV>VEXA:!3505.00N/10550.00W-second site");
  EXPECT_GT(pixelsNear(lat0, lon0, 1), 0);  // the old position redrawn in blue
  EXPECT_GT(pixelsNear(35 + 5 / 60.0f, 105 + 50 / 60.0f, 15), 0);
}
