// The feed's default filter from the own position and the map range.
#include "nav/range_filter.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "nav/position_text.h"
#include "platform/console.h"

namespace {

constexpr double kKilometresPerMile = 1.609344;
constexpr double kCornerRanges = 1.5;  // the map's corners are about 1.5 ranges from its centre

// Degrees to two decimals, without the printed form's leading space.
std::string degreesText(double degrees) { return trimBoth(numberText(std::round(degrees * 100) / 100 + 0.0)); }

}  // namespace

std::string rangeFilterText(float latitude, float westLongitude, float range) {
  const long km = std::lround(std::ceil(kCornerRanges * range * kKilometresPerMile));
  return "r/" + degreesText(latitude) + "/" + degreesText(-westLongitude) + "/" + std::to_string(std::max(km, 1L));
}

std::string rangeFilterText() {
  const float range = app.mapView.range > 0 ? app.mapView.range : 64;
  if (positionKnown(app.plist[0])) {
    char type = 0, symbol = 0;
    float lat = 0, lon = 0;
    parsePosition(app.plist[0], type, lat, lon, symbol);
    return rangeFilterText(lat, lon, range);
  }
  if (app.mapView.latitude != 0 || app.mapView.longitude != 0)
    return rangeFilterText(app.mapView.latitude, app.mapView.longitude, range);
  return "";
}
