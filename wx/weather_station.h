// Weather reports: the weather text a weather station carries from column 44 of its P-list record,
// built from a U-II weather station on the second port (with the rain history of the last hour and
// day) or from the operator's EnterWX answers; the same decoder serves weather-station strings
// relayed by other stations. Also the weather line at the top of the screen. Called by the main
// loop, the dispatcher, the WX menu, the N key and the station hooks; its state is in AppState
// under wx/.
#pragma once

#include <string>
#include <string_view>

#include "base/fixed_text.h"

constexpr int kWxStationLineLength = 15;  // the character before the data and 14 data characters
constexpr float kNoRainGauge = 99;        // the gauge setting of relayed strings: no rain history
constexpr std::string_view kAutoRemark = "/U-II(auto)        ";  // remark of a station's reading
constexpr std::string_view kOperatorRemark = "/WX rept";         // remark of an EnterWX report

// One reading of the weather station on the second port (the main loop, when the refresh period
// has passed): of the lines waiting, the last one is used. A 15-character line becomes the own
// record's weather text and time stamp in app.ownReading (the main loop stores it) and is shown on
// the top line; a change of the text from its temperature on, or a wind at the alarm threshold,
// brings the own report forward. A line of another length is shown in a magenta box and ignored.
void readWxStation();

// The weather text of a weather-station string: position 1 is the character before the data (the
// line feed of the previous line end, or the ":" of a relayed packet); then the speed unit ("#"
// km/h, else mph), the direction digit (16 points), the speed and temperature bytes and, at
// positions 12-15, the rain counter, all hexadecimal (other characters read 0). With a gauge
// setting of 100 or 10 (hundredths or tenths of an inch per count) the rain of the last hour
// ("/R") and of the last 24 hours ("/P", when not 0) come from the rain history, which it updates
// from the clock; 0 and 99 (kNoRainGauge) give no rain.
std::string decodeWxStationLine(std::string_view line, float rainGauge);

// After an own reading: the report goes out at once (positDue = now - 1) when the text from its
// position 10 on differs from app.lastWxReport or the wind reaches the alarm threshold, and the
// report is not due within auxTransmitPeriod anyway; then lastWxReport is the new text.
void bringWeatherForward(std::string_view weatherText);

// WX EnterWX: the operator's wind, temperature, dew point, rain, pressure and other conditions
// become the own record's weather text and the own beacon text, and both go out at once.
void enterWeather();

// The weather line at row 1, column 17 for P-list entry `index` (or for a record): the call and
// its wind, temperature and dew point or rain, or the name of an NWS site, in a light blue box.
void showWeather(int index);
void showWeatherRecord(const Record80& record);
// The N key: the next P-list entry from app.wxStationShown + 1 whose symbol is "_" is shown and
// becomes wxStationShown (true); after the last one the line is blanked and wxStationShown is -1.
bool showNextWxStation();
