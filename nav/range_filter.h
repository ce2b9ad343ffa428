// The feed's default filter: "r/LAT/LON/KM", the stations within KM kilometres of the own position
// (north and east positive, as the servers count), KM reaching the corners of the map at its range.
// Handed to the feed by the wiring at start-up; SETUP F shows it.
#pragma once

#include <string>

#include "base/app_state.h"

// The filter around the own position (P-list entry 0), else around the map's centre; "" when
// neither is known.
std::string rangeFilterText();
// The same for a position (north and west positive, degrees) and a map range (statute miles that
// 200 pixels stand for).
std::string rangeFilterText(float latitude, float westLongitude, float range);
