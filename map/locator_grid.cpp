// The grid-square lines and the cursor's locator read-out. Lines come in pairs, one on each side
// of the map centre, through the projection; the graphics layer clips those off the screen.
#include "map/locator_grid.h"

#include <cmath>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "map/projection.h"
#include "nav/locator_encode.h"
#include "platform/console.h"

namespace {

constexpr float kFarPixel = 9999;  // lines are placed until they lie this far out
constexpr int kGridColour = 1;
constexpr int kReadoutColour = 10;

void meridian(float lon) {
  if (std::fabs(lon) > 180) return;
  const int x = mapPixel(lonToX(lon));
  drawLine(x, 0, x, mapPixel(350 * app.verticalScale), kGridColour);
}

void parallel(float lat) {
  if (std::fabs(lat) > 90) return;
  const int y = mapPixel(latToY(lat));
  drawLine(0, y, 640, y, kGridColour);
}

}  // namespace

void drawLocatorGrid() {
  const bool squares = app.mapView.range < 600;
  const float lonStep = squares ? 2 : 20;
  const float latStep = squares ? 1 : 10;

  // The meridian at or east of the centre, then pairs outward; west longitudes are positive.
  const float eastLon = std::floor(app.mapView.longitude / lonStep) * lonStep;
  for (int k = 0; k <= 360 / lonStep; ++k) {
    const float east = eastLon - static_cast<float>(k) * lonStep;
    const float west = eastLon + static_cast<float>(k + 1) * lonStep;
    if (lonToX(east) > kFarPixel && lonToX(west) < -kFarPixel) break;
    meridian(east);
    meridian(west);
  }
  // The parallel at or south of the centre, then pairs outward.
  const float southLat = std::floor(app.mapView.latitude / latStep) * latStep;
  for (int k = 0; k <= 180 / latStep; ++k) {
    const float south = southLat - static_cast<float>(k) * latStep;
    const float north = southLat + static_cast<float>(k + 1) * latStep;
    if (latToY(south) > kFarPixel && latToY(north) < -kFarPixel) break;
    parallel(south);
    parallel(north);
  }
}

std::string cursorLocator() {
  drawLocatorGrid();
  const std::string locator = locatorOf(app.cursorLat, app.cursorLon);
  printAt(4, 1, " Grid-SQ " + locator);
  drawLine(0, 0, 126, mapPixel(56 * app.verticalScale), kReadoutColour, LineShape::Box);
  return locator;
}
