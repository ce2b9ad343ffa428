// Call sites of the weather subsystem that do nothing yet.
#include "wx/weather_station.h"

void readWeatherStation() {}
