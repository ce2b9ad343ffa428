// Weather alarms: the test that colours a weather station light red when its report crosses one of
// the operator's limits (app.weatherAlarmLimits), and the WX Alarms menu that sets them. The map's
// plotting and the report decoder call the test.
#pragma once

#include <string_view>

constexpr int kWeatherAlarmColour = 12;
constexpr float kErrorTrapOffThreshold = 888;  // this wind threshold switches the error trap off

// A record laid out as a P-list record with its weather text at column 44: kWeatherAlarmColour
// when column 53 is "T" and the temperature in 54-56 is at or above the high limit or below the
// low one, when column 48 is "/" and the wind in 49-51 reaches a threshold that is not 0, or when
// the rain alarm is on and the first "R" beyond column 57 is followed by rain above 0; otherwise
// `colour` unchanged.
int checkWeatherAlarm(std::string_view record, int colour);

// WX Alarms: the settings on row 24, one of them changed (HighTEMP, LowTEMP, Rain, Wind), row 24
// drawn again. A wind threshold of 888 switches the error trap off for the rest of the run.
void weatherAlarmsMenu();
// The row-24 line of the settings (" WEATHER ALARMS:   " and the four numbers at their columns).
std::string weatherAlarmsLine();
