// The feed's default filter: a range around the own position that reaches the map's corners, in
// the servers' signs (east positive), else around the map's centre, else none.
#include "nav/range_filter.h"

#include <gtest/gtest.h>

#include "base/app_state.h"
#include "support/test_support.h"

TEST(RangeFilterTest, APositionAndARangeGiveTheFilter) {
  const struct {
    float lat, westLon, range;
    const char* filter;
  } cases[] = {
      {35, 106, 64, "r/35/-106/155"},               // 1.5 ranges of 64 miles: 154.5 km
      {38.9583f, 95.2625f, 16, "r/38.96/-95.26/39"},
      {-33.8688f, -151.209f, 0.125f, "r/-33.87/151.21/1"},
      {51.5f, 0.001f, 8192, "r/51.5/0/19776"},     // no "-0"
  };
  for (const auto& c : cases) EXPECT_EQ(rangeFilterText(c.lat, c.westLon, c.range), c.filter) << c.filter;
}

class OwnRangeFilterTest : public HeadlessTest {};

TEST_F(OwnRangeFilterTest, TheOwnPositionElseTheMapCentre) {
  app.mapView = MapView{40, 75, 32};
  app.plist[0].assign("N0CALL    151200 @151200/3500.00N/10600.00W-Home");
  EXPECT_EQ(rangeFilterText(), "r/35/-106/78");
  app.plist[0].assign("N0CALL    151200 @151200/0000.00N/00000.00W-Home");
  EXPECT_EQ(rangeFilterText(), "r/40/-75/78");
  app.mapView = MapView{0, 0, 32};
  EXPECT_EQ(rangeFilterText(), "");
}
