// Range rings around the screen centre and the bearing/distance read-out to the cursor.
#include "map/range_rings.h"

#include <cmath>
#include <cstdio>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "map/projection.h"
#include "platform/console.h"

namespace {

constexpr float kMilesPerDegree = 73;
constexpr float kDegreesPerRadian = 57.3f;
constexpr int kRingColour = 7;
constexpr int kReadoutColour = 9;
// Eight clear bits followed by eight set ones make the line pattern half gap, half stroke.
constexpr uint16_t kDashed = 0x00FF;

}  // namespace

BearingDistance cursorBearing() {
  const float dLat = app.cursorLat - app.mapView.latitude;
  // Shortening the longitude offset by the cosine lets both offsets share one figure of miles per
  // degree.
  const float dLon = (app.cursorLon - app.mapView.longitude) * mapCosLat();
  const int miles = static_cast<int>(std::floor(kMilesPerDegree * std::sqrt(dLon * dLon + dLat * dLat)));
  int bearing = 0;
  // Handled apart because the ratio below would divide by zero; a cursor on the centre itself also
  // comes here and gets 0.
  if (dLon == 0) {
    bearing = dLat >= 0 ? 0 : 180;
  } else {
    // With both offsets at +1 the arctangent is about 45 degrees, so t is 45 and the bearing 315,
    // north-west.
    const int t = static_cast<int>(std::floor(std::atan(dLat / dLon) * kDegreesPerRadian));
    bearing = dLon > 0 ? t + 270 : t + 90;  // dLon > 0: the cursor lies west of the centre
  }
  return {bearing, miles};
}

void rangeRings() {
  const int cx = 320, cy = mapPixel(app.screenCentreY);
  const float scale = mapPixelsPerDegree() * app.mapView.range;
  // Dividing by 51 here and by 102 next makes this ring twice the radius of the other.
  drawCircle(cx, cy, mapPixel(scale / 51), kRingColour);
  drawCircle(cx, cy, mapPixel(scale / 102), kRingColour);
  if (app.mapView.range >= 512) return;

  const BearingDistance to = cursorBearing();
  char degrees[8];
  std::snprintf(degrees, sizeof degrees, "%03d", to.bearing);
  printAt(4, 1, std::string(" B/R ") + degrees + formatNumber(to.miles) + "mi");
  drawLine(0, 0, 126, mapPixel(56 * app.verticalScale), kReadoutColour, LineShape::Box);
  drawLine(cx, cy, mapPixel(lonToX(app.cursorLon)), mapPixel(latToY(app.cursorLat)), kRingColour,
           LineShape::Line, kDashed);
}
