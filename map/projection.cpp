// The projection from degrees to pixels and the scale values behind it (app.mapCosLat,
// mapPixelsPerDegree, mapXFactor). Written by selectMap (the cosine) and redrawMap (the rest);
// read by everything that draws on the map.
#include "map/projection.h"

#include <algorithm>
#include <cmath>

#include "base/app_state.h"


float lonToX(float lon) {
  return (app.mapView.longitude - lon) * app.mapPixelsPerDegree * app.mapXFactor + 320;
}

float latToY(float lat) {
  return (app.mapView.latitude - lat) * app.mapPixelsPerDegree * app.verticalScale + app.screenCentreY;
}

float xToLon(float x) {
  return app.mapView.longitude - (x - 320) / (app.mapPixelsPerDegree * app.mapXFactor);
}

float yToLat(float y) {
  return app.mapView.latitude - (y - app.screenCentreY) / (app.mapPixelsPerDegree * app.verticalScale);
}

int mapPixel(float v) {
  if (!(v == v)) return -32768;
  // Rounded to the nearest whole number, halves to even, as nearbyint does: adding and taking
  // away 1.5 * 2^23 leaves no fraction to a float of this size (and costs no library call).
  constexpr float kRounder = 12582912.0f;
  const float shifted = std::clamp(v, -32768.0f, 32767.0f) + kRounder;
  return static_cast<int>(shifted - kRounder);
}

float mapCosLat() { return app.mapCosLat; }
void setMapCosLat(float centreLatitude) { app.mapCosLat = std::cos(centreLatitude / 57.296f); }
float mapPixelsPerDegree() { return app.mapPixelsPerDegree; }
float mapXFactor() { return app.mapXFactor; }
float verticalPixelsPerDegree() { return app.pixelsPerDegreeY; }

void updateMapScale() {
  app.mapPixelsPerDegree = 10000 / app.mapView.range;
  app.mapXFactor = 1.3714286f * app.mapCosLat;
  app.pixelsPerDegreeY = app.mapPixelsPerDegree * app.verticalScale;
}
