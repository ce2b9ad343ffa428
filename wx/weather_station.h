// The weather station on the second port. Called by the main loop.
#pragma once

#include <string>
#include <string_view>

void readWeatherStation();  // one weather line from the second port

// A 15-character weather-station string (position 1 is the character before the data) with the
// rain-gauge setting (99 = none); gives the WeatherText (starting with the symbol "_").
std::string decodeWxStationLine(std::string_view line, float rainGauge);
// The alarm test of a record with a WeatherText at column 44: the colour, or 12 on an alarm.
int checkWeatherAlarm(std::string_view record, int colour);
// P-list index of the weather station on the top line (-1 none), and its refresh.
int wxStationShown();
void showWeather(int index);
