// Position to Maidenhead locator, with floors so that it holds south of the equator too.
#include "nav/locator_encode.h"

#include <cmath>

std::string locatorOf(float lat, float lon) {
  const double east = 180.0 - lon;  // degrees east of 180 W
  const double north = lat + 90.0;
  std::string loc(6, ' ');
  loc[0] = static_cast<char>(65 + static_cast<int>(std::floor(east / 20)));
  loc[1] = static_cast<char>(65 + static_cast<int>(std::floor(north / 10)));
  loc[2] = static_cast<char>(48 + static_cast<int>(std::floor((east - 20 * std::floor(east / 20)) / 2)));
  loc[3] = static_cast<char>(48 + static_cast<int>(std::floor(lat - 10 * std::floor(lat / 10))));
  // On a meridian of an even degree the subsquare count comes out 24: the first subsquare (a) of
  // the square to the east, not a letter past x.
  const int subsquare = static_cast<int>(std::floor((60 + 60 * (std::floor(lon / 2.0) - lon / 2.0)) / 2.5));
  loc[4] = static_cast<char>(97 + subsquare % 24);
  loc[5] = static_cast<char>(97 + static_cast<int>(std::floor(60 * (lat - std::floor(lat)) / 2.5)));
  return loc;
}
