// Call sites of the weather subsystem that do nothing yet.
#include "wx/weather_station.h"

void readWeatherStation() {}
std::string decodeWxStationLine(std::string_view, float) { return "_"; }
int checkWeatherAlarm(std::string_view, int colour) { return colour; }
int wxStationShown() { return -1; }
void showWeather(int) {}
