// The projection from degrees to pixels: the centre lands on the screen centre, 200 pixels across
// stand for the range in statute miles, the CGA screen squeezes rows, and the inverses undo it.
#include <gtest/gtest.h>

#include <cmath>

#include "base/app_state.h"
#include "map/projection.h"
#include "support/test_support.h"

class ProjectionTest : public HeadlessTest {
 protected:
  void view(float lat, float lon, float range) {
    app.mapView = MapView{lat, lon, range};
    setMapCosLat(lat);
    updateMapScale();
  }
};

TEST_F(ProjectionTest, CentreAndScaleValues) {
  view(35, 106, 64);
  EXPECT_FLOAT_EQ(lonToX(106), 320);
  EXPECT_FLOAT_EQ(latToY(35), 175);
  EXPECT_FLOAT_EQ(mapPixelsPerDegree(), 156.25f);
  EXPECT_NEAR(mapCosLat(), std::cos(35 / 57.296), 1e-6);
  EXPECT_NEAR(mapXFactor(), 1.3714286 * std::cos(35 / 57.296), 1e-6);
  EXPECT_FLOAT_EQ(verticalPixelsPerDegree(), 156.25f);
  // West is positive: a place east of the centre (smaller longitude) is right of it, and one
  // north of the centre is above it.
  EXPECT_NEAR(lonToX(105), 320 + 156.25 * 1.3714286 * std::cos(35 / 57.296), 1e-3);
  EXPECT_FLOAT_EQ(latToY(36), 175 - 156.25f);
}

TEST_F(ProjectionTest, TwoHundredPixelsAcrossAreTheRangeInStatuteMiles) {
  for (float lat : {0.0f, 35.0f, 60.0f}) {
    for (float range : {0.125f, 16.0f, 8192.0f}) {
      view(lat, 90, range);
      const float degrees = xToLon(320) - xToLon(520);
      const float statuteMiles = degrees * 60 * std::cos(lat / 57.296f) * 1.15078f;
      EXPECT_NEAR(statuteMiles / range, 1.0, 0.01) << "lat " << lat << " range " << range;
    }
  }
}

TEST_F(ProjectionTest, CgaScreenSqueezesRowsOnly) {
  app.verticalScale = 0.571429f;
  app.screenCentreY = 100;
  view(40, 75, 16);
  EXPECT_FLOAT_EQ(latToY(40), 100);
  EXPECT_NEAR(latToY(39), 100 + 625 * 0.571429, 1e-3);
  EXPECT_NEAR(verticalPixelsPerDegree(), 625 * 0.571429, 1e-3);
  EXPECT_NEAR(lonToX(74), 320 + 625 * 1.3714286 * std::cos(40 / 57.296), 1e-2);
}

TEST_F(ProjectionTest, InversesUndoTheProjection) {
  view(-33.9f, -151.2f, 2);
  for (float lat : {-34.0f, -33.85f}) {
    EXPECT_NEAR(yToLat(latToY(lat)), lat, 1e-4);
  }
  for (float lon : {-151.3f, -151.0f}) {
    EXPECT_NEAR(xToLon(lonToX(lon)), lon, 1e-4);
  }
}
