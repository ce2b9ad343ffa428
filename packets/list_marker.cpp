// The list marker: a small circle beside the records of the LATEST, heard-log, digipeater and
// positions screens, moved with Up and Down, naming the entry Enter opens. Writes app.markerX,
// app.markerY and app.markerPixel.
#include "packets/list_marker.h"

#include <algorithm>
#include <cmath>

#include "base/app_state.h"
#include "platform/console.h"

namespace {

int toPixel(double v) {
  if (!(v == v)) return -32768;
  return static_cast<int>(std::nearbyint(std::clamp(v, -32768.0, 32767.0)));
}

}  // namespace

void placeListMarker(int x) {
  app.markerX = static_cast<float>(x);
  app.markerY = 62 * app.verticalScale;
  moveListMarker(0);
}

void moveListMarker(int d) {
  if (app.markerPixel.set) drawCircle(app.markerPixel.x, app.markerPixel.y, 4, 0);
  app.markerY += static_cast<float>(d * app.rowHeight);
  app.markerPixel = PixelMark{toPixel(app.markerX), toPixel(app.markerY), true};
  drawCircle(app.markerPixel.x, app.markerPixel.y, 4, 14);
}

MarkerEntry entryAtMarker(int pageStart) {
  const int k = static_cast<int>(std::floor((app.markerY - 62 * app.verticalScale + 2) / app.rowHeight));
  const int row = k + 5;
  if (row < 6 || row > 22) return MarkerEntry{-2, row};
  return MarkerEntry{pageStart - 1 + k, row};
}
