// The weather station on the second port: its 15-character lines decoded into the weather text
// (with the rain history kept in AppState under wx/), the own record's copy that the main loop
// stores, and the own report brought forward when the weather changed. The same decoder serves
// weather-station strings relayed by other stations (the dispatcher).
#include "wx/weather_station.h"

#include <cmath>
#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/serial.h"

namespace {

constexpr long kLinesWaiting = 19;  // lines are read while more than this many bytes wait
constexpr float kReadSeconds = 3;   // a device that never stops sending is left after this long
constexpr int kShownLineWidth = 34; // the top-line box: columns 17-50
constexpr int kSlotEntry = 7;       // rainSlots entry: the slot last seen
constexpr int kHourEntry = 26;      // rainHours entry: the hour last seen
constexpr int kHoursKept = 25;      // rainHours entries 0-24 hold readings

// Upper-case hexadecimal digits; any other character reads 0.
int hexValue(std::string_view digits) {
  int value = 0;
  for (char ch : digits) {
    int digit = 0;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
    value = value * 16 + digit;
  }
  return value;
}

std::string threeDigits(int value) { return zeroPadded(value, 3); }

// Three characters: digits with leading zeros, or a minus sign and two digits.
std::string temperatureText(int degrees) {
  if (degrees < 0) return "-" + zeroPadded(-degrees, 2);
  return threeDigits(degrees);
}

// The history starts over from the present rain: every slot and hour holds it.
void startRainHistory(int rain, int slot, int hour) {
  for (int i = 0; i < 6; ++i) app.rainSlots[static_cast<size_t>(i)] = rain;
  app.rainSlots[kSlotEntry] = slot;
  for (int i = 0; i < kHoursKept; ++i) app.rainHours[static_cast<size_t>(i)] = rain;
  app.rainHours[kHourEntry] = hour;
}

// "/R" + the rain of the last hour, and "/P" + that of the last 24 hours when not 0, in tenths of
// an inch; each slot and hour keeps the rain as it stood when that slot or hour ended.
std::string rainText(int rain) {
  const int seconds = static_cast<int>(clockSeconds());
  const int slot = seconds / 60 % 60 / 10;
  const int hour = seconds / 3600 % 24;
  auto& slots = app.rainSlots;
  auto& hours = app.rainHours;
  const bool known = slots[kSlotEntry] >= 0 && slots[kSlotEntry] < 6 && hours[kHourEntry] >= 0 &&
                     hours[kHourEntry] < kHoursKept;
  if (!known) startRainHistory(rain, slot, hour);
  int lastHour = rain - slots[static_cast<size_t>(slot)];
  int lastDay = rain - hours[static_cast<size_t>(hour)];
  if (lastHour < 0 || lastDay < 0) {
    // The counter went back (the station was reset or its counter wrapped): a new history.
    startRainHistory(rain, slot, hour);
    lastHour = lastDay = 0;
  }
  std::string text = "/R" + zeroPadded(lastHour, 2);
  if (lastDay != 0) text += "/P" + zeroPadded(lastDay, 2);
  if (slots[kSlotEntry] != slot) {
    slots[static_cast<size_t>(slots[kSlotEntry])] = rain;
    slots[kSlotEntry] = slot;
  }
  if (hours[kHourEntry] != hour) {
    hours[static_cast<size_t>(hours[kHourEntry])] = rain;
    hours[kHourEntry] = hour;
  }
  return text;
}

// A line that is not a reading, as the top line shows it: control characters as spaces.
std::string shownLine(std::string_view line) {
  std::string text(line.substr(0, kShownLineWidth));
  for (char& ch : text)
    if (static_cast<unsigned char>(ch) < 32) ch = ' ';
  return text;
}

}  // namespace

std::string decodeWxStationLine(std::string_view line, float rainGauge) {
  // Direction in 16 points of 22.5 degrees; a speed in km/h ("#") becomes mph.
  int direction = hexValue(midText(line, 3, 1)) * 45 / 2;
  if (direction == 0) direction = 360;
  int speed = hexValue(midText(line, 4, 2));
  if (charAt(line, 2) == '#') speed = speed * 5 / 8;
  const int temperature = hexValue(midText(line, 6, 2)) - 56;
  std::string text = "_" + threeDigits(direction) + "/" + threeDigits(speed) + "/T" +
                     temperatureText(temperature);
  if (rainGauge > 0 && rainGauge != kNoRainGauge) {
    const int counter = hexValue(midText(line, 12, 4));
    text += rainText(static_cast<int>(10 / rainGauge * static_cast<float>(counter)));
  }
  return text + std::string(kAutoRemark);
}

void bringWeatherForward(std::string_view weatherText) {
  const float now = clockSeconds();
  const bool changed = textFrom(weatherText, 10) != textFrom(app.lastWxReport, 10);
  const float threshold = app.weatherAlarmLimits[kWindAlarmThreshold];
  const bool windy = threshold != 0 && leadingNumber(midText(weatherText, 6, 3)) > threshold;
  if ((changed || windy) && std::fabs(app.positDue - now) > app.auxTransmitPeriod)
    app.positDue = now - 1;
  app.lastWxReport = std::string(weatherText);
}

void readWxStation() {
  // Of the lines waiting, the last one read is the reading. Too few bytes for a line leave the top
  // line as it is (the last reading stays on it).
  if (bytesWaiting(kAuxChannel) <= kLinesWaiting) return;
  printAt(1, 17, "     Getting WX station data      ");
  std::string line;
  const float start = clockSeconds();
  while (bytesWaiting(kAuxChannel) > kLinesWaiting) {
    line = readAuxLine();
    if (std::fabs(clockSeconds() - start) > kReadSeconds) break;
  }

  if (static_cast<int>(line.size()) == kWxStationLineLength) {
    Record80 own = app.plist[0];
    const std::string weather = decodeWxStationLine(line, app.rainGaugeUnits);
    setPlistWeatherText(own, weather);
    if (!app.gridReportMode) setField(own, 19, 24, app.stampDigits);
    showWeatherRecord(own);
    app.ownReading = own.str();
    bringWeatherForward(weather);
  } else if (!line.empty()) {
    printAt(1, 17, fitted(shownLine(line), kShownLineWidth));
    drawLine(132, 0, 402, static_cast<int>(14 * app.verticalScale), 13, LineShape::Box);
  }
}
