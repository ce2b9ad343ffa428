// The projection from degrees to pixels and the scale values behind it (cosLat, pixelsPerDegree,
// xFactor), kept here as the map's own state. Written by selectMap (cosLat) and redrawMap (the rest);
// read by everything that draws on the map.
#include "map/projection.h"

#include <algorithm>
#include <cmath>

#include "base/app_state.h"

namespace {
float cosLat = 1;             // cos of the centre latitude
float pixelsPerDegree = 1;    // 10000 / range
float xFactor = 1.3714286f;   // 1.3714286 x cosLat
}  // namespace

float lonToX(float lon) {
  return (app.mapView.longitude - lon) * pixelsPerDegree * xFactor + 320;
}

float latToY(float lat) {
  return (app.mapView.latitude - lat) * pixelsPerDegree * app.verticalScale + app.screenCentreY;
}

float xToLon(float x) {
  return app.mapView.longitude - (x - 320) / (pixelsPerDegree * xFactor);
}

float yToLat(float y) {
  return app.mapView.latitude - (y - app.screenCentreY) / (pixelsPerDegree * app.verticalScale);
}

int mapPixel(float v) {
  if (!(v == v)) return -32768;
  return static_cast<int>(std::nearbyint(std::clamp(v, -32768.0f, 32767.0f)));
}

float mapCosLat() { return cosLat; }
void setMapCosLat(float centreLatitude) { cosLat = std::cos(centreLatitude / 57.296f); }
float mapPixelsPerDegree() { return pixelsPerDegree; }
float mapXFactor() { return xFactor; }
float verticalPixelsPerDegree() { return app.pixelsPerDegreeY; }

void updateMapScale() {
  pixelsPerDegree = 10000 / app.mapView.range;
  xFactor = 1.3714286f * cosLat;
  app.pixelsPerDegreeY = pixelsPerDegree * app.verticalScale;
}
